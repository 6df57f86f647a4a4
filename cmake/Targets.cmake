# One library target per source folder, named after its layer and folder (engine_core, game_hub).
# Sources are picked up from the folder itself, so adding a component is adding its .h/.cpp pair.
#
# The layers are kept by the include path, not by a list: each library publishes an include root
# of its own that holds one link, "<layer>/<folder>", to its folder and nothing else. A file can
# include "engine/core/Log.h" only if its target links engine_core, directly or through a library
# it declares; a header of an undeclared folder is not found and the build fails. Engine
# libraries may declare engine libraries only; game libraries engine and game ones; the frontend
# may read both, and nothing below the app reads it.
# STANDALONE: a library that registers nothing, so executables link only what they call of it
# (the frontend: its SDL and OpenGL stay out of every test that does not open a window).
#   wr_library(<target> [STANDALONE] DEPS <targets...>)
function(wr_library target)
  cmake_parse_arguments(ARG "STANDALONE" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  wr_publish_folder(${target} ${CMAKE_CURRENT_SOURCE_DIR})
  wr_check_layer(${target} "${ARG_DEPS}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${target} REUSE_FROM wr_library_pch)
  if(ARG_STANDALONE)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY WR_LIBRARIES ${target})
  if(target MATCHES "^engine_")
    set_property(GLOBAL APPEND PROPERTY WR_ENGINE_LIBRARIES ${target})
  endif()
endfunction()

# The standard library and GLM, parsed once for every library: a precompiled header of
# third-party headers only, so the layer rule still sees every include of ours. It holds parsed
# declarations, not code, so a library's own code-generation options (engine_random's) still
# apply to everything it compiles.
function(wr_define_library_pch)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wr_library_pch.cpp CONTENT "// The precompiled header's own unit.\n")
  add_library(wr_library_pch OBJECT ${CMAKE_BINARY_DIR}/wr_library_pch.cpp)
  target_link_libraries(wr_library_pch PRIVATE glm::glm)
  target_precompile_headers(wr_library_pch PRIVATE <algorithm> <cstdint> <functional> <memory> <string>
                            <string_view> <vector> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
endfunction()

# Gives `target` an include root in which `folder` appears under its path below src/ or tests/.
function(wr_publish_folder target folder)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${folder})
  if(rel MATCHES "^\\.\\.")
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${folder})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${rel})
    file(CREATE_LINK ${folder} ${root}/${rel} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

function(wr_check_layer target deps)
  if(target MATCHES "^engine_")
    set(forbidden "^(game_|app_|frontend)")
  elseif(target MATCHES "^game_")
    set(forbidden "^(app_|frontend)")
  else()
    return()
  endif()
  foreach(dep ${deps})
    if(dep MATCHES "${forbidden}")
      message(FATAL_ERROR "${target}: cannot depend on ${dep}")
    endif()
  endforeach()
endfunction()

# Components register themselves from static initialisers that nothing else references, so the
# executables link every library whole. These two targets carry the archives only (no include
# directories): what a file may include still follows from what its target declares.
#   wr_engine_archives   every engine library
#   wr_all_archives      every library
function(wr_define_archive_sets)
  get_property(engine GLOBAL PROPERTY WR_ENGINE_LIBRARIES)
  get_property(all GLOBAL PROPERTY WR_LIBRARIES)
  wr_whole_archive(wr_engine_archives "${engine}")
  wr_whole_archive(wr_all_archives "${all}")
endfunction()

function(wr_whole_archive name libs)
  add_library(${name} INTERFACE)
  set(archives "")
  set(linkOnly "")
  foreach(lib ${libs})
    list(APPEND archives "$<TARGET_FILE:${lib}>")
    list(APPEND linkOnly "$<LINK_ONLY:${lib}>")
  endforeach()
  target_link_options(${name} INTERFACE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  target_link_libraries(${name} INTERFACE ${linkOnly})
endfunction()

# One GoogleTest executable per test folder, registered with CTest case by case. DEPS are the
# libraries whose headers the tests include; the test links every library of its layer whole
# (engine tests: the engine; game and app tests: everything).
#   wr_test(<name> DEPS <targets...>)
function(wr_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()  # a folder being started
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(name MATCHES "^engine_")
    set(archives wr_engine_archives)
  else()
    set(archives wr_all_archives)
  endif()
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} test_support ${archives} GTest::gmock GTest::gtest_main)
  wr_test_compile_options(test_${name})
  # No test sees the desktop's display: a play run in a test is headless wherever it runs, and a
  # window test brings its own X server.
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT_MODIFICATION "DISPLAY=unset:"
               ENVIRONMENT "WR_SOURCE_DIR=${PROJECT_SOURCE_DIR};WR_BINARY_DIR=${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Test code is thin (the engine it drives stays optimised), and most of its compile time is
# GoogleTest and the standard library: test sources compile unoptimised, from one precompiled
# header of those third-party headers only (never ours, so the layer rule still sees every
# include), built once by wr_test_pch and reused by every test.
function(wr_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  target_precompile_headers(${target} REUSE_FROM wr_test_pch)
endfunction()

function(wr_define_test_pch)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wr_test_pch.cpp CONTENT "// The precompiled header's own unit.\n")
  add_library(wr_test_pch OBJECT ${CMAKE_BINARY_DIR}/wr_test_pch.cpp)
  target_link_libraries(wr_test_pch PRIVATE GTest::gmock GTest::gtest glm::glm)
  target_compile_options(wr_test_pch PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  target_precompile_headers(wr_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <functional> <memory> <string>
                            <string_view> <vector> <filesystem> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
endfunction()
