# Third-party libraries. Only the platform files that wrap a library include its headers.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)         # target: SQLite::SQLite3
find_package(CLI11 REQUIRED)           # target: CLI11::CLI11
find_package(nlohmann_json REQUIRED)   # target: nlohmann_json::nlohmann_json
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
# libyaml: the YAML parser under content reading (about 60 MB/s of events here, four times
# yaml-cpp and ahead of libfyaml on the same scene file).
pkg_check_modules(LIBYAML REQUIRED IMPORTED_TARGET yaml-0.1)
# Recast/Detour ship neither pkg-config nor a CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(l Recast Detour DetourCrowd)
  find_library(${l}_LIB ${l} REQUIRED)
  add_library(recast::${l} UNKNOWN IMPORTED)
  set_target_properties(recast::${l} PROPERTIES IMPORTED_LOCATION ${${l}_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()
# The window frontend: SDL2, OpenGL through GLEW, Dear ImGui (its Debian library holds the SDL2
# and OpenGL3 backends and needs stb), stb_image_write for screenshots.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# sdl2.pc adds -D_REENTRANT, which glibc ignores and which would keep the frontend from the shared
# precompiled header.
set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_COMPILE_OPTIONS "")
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(OpenGL REQUIRED)
