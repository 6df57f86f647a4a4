# Third-party libraries. Only the platform files that wrap a library include its headers.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(yaml-cpp REQUIRED)        # target: yaml-cpp
find_package(SQLite3 REQUIRED)         # target: SQLite::SQLite3
find_package(CLI11 REQUIRED)           # target: CLI11::CLI11
find_package(nlohmann_json REQUIRED)   # target: nlohmann_json::nlohmann_json
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
