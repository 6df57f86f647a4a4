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
# Recast/Detour ship neither pkg-config nor a CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(l Recast Detour DetourCrowd)
  find_library(${l}_LIB ${l} REQUIRED)
  add_library(recast::${l} UNKNOWN IMPORTED)
  set_target_properties(recast::${l} PROPERTIES IMPORTED_LOCATION ${${l}_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
