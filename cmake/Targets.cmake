# One library target per source folder, named after its layer and folder (engine_core, game_hub).
# Sources are picked up from the folder itself, so adding a component is adding its .h/.cpp pair.
#
# The layers are kept by the include path, not by a list: each library publishes an include root
# of its own that holds one link, "<layer>/<folder>", to its folder and nothing else. A file can
# include "engine/core/Log.h" only if its target links engine_core, directly or through a library
# it declares; a header of an undeclared folder is not found and the build fails. On top of that,
# cmake/Architecture.cmake holds the rules DEPS keep: the layers, the engine's ranks, and DEPS
# naming exactly the folders the library's files include. They are checked here at configure
# time, and the dependency rule again as each library's first build step whenever one of its
# files changes, so an include added or dropped fails the next build with the file and line.
# JOB: what the folder is for, in one line; docs/folders.md is the table of them (build/folders.md).
# STANDALONE: a library that registers nothing, so executables link only what they call of it
# (the frontend: its SDL and OpenGL stay out of every test that does not open a window).
# EXCEPT: files of the folder that are not the library's (the app's main.cpp).
#   wr_library(<target> [STANDALONE] JOB "<job>" [EXCEPT <files...>] DEPS <targets...>)
include(${CMAKE_CURRENT_LIST_DIR}/Architecture.cmake)

function(wr_library target)
  cmake_parse_arguments(ARG "STANDALONE" "JOB" "DEPS;EXCEPT" ${ARGN})
  file(RELATIVE_PATH declaredIn ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
  if(NOT ARG_JOB)
    message(SEND_ERROR " ${target}: wr_library needs JOB \"<what the folder is for, in one line>\" (${declaredIn})")
  elseif(ARG_JOB MATCHES "[;|]")
    message(SEND_ERROR " ${target}: its JOB is a cell of docs/folders.md: write it without ';' and '|' (${declaredIn})")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(except IN LISTS ARG_EXCEPT)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${except})
  endforeach()
  add_library(${target} STATIC ${sources})
  wr_publish_folder(${target} ${CMAKE_CURRENT_SOURCE_DIR})
  wr_check_layer(${target} "${ARG_DEPS}")
  wr_check_dependencies(${target} ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE} "${ARG_DEPS}")
  wr_recheck_dependencies(${target} "${ARG_DEPS}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${target} REUSE_FROM wr_library_pch)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY WR_FOLDER_LIBRARIES ${target})
  set_property(GLOBAL PROPERTY WR_FOLDER_OF_${target} ${folder})
  set_property(GLOBAL PROPERTY WR_JOB_OF_${target} "${ARG_JOB}")
  set_property(GLOBAL PROPERTY WR_DEPS_OF_${target} "${ARG_DEPS}")
  if(ARG_STANDALONE)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY WR_LIBRARIES ${target})
endfunction()

# The dependency rule as a build step of `target`, before its sources compile: it runs again when
# a file of the folder changes, so a changed include meets the rule without a new configure.
function(wr_recheck_dependencies target deps)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  string(REPLACE ";" "," depList "${deps}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.dependencies-checked)
  set(script ${PROJECT_SOURCE_DIR}/cmake/Architecture.cmake)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DWR_CHECK_TARGET=${target} -DWR_CHECK_FOLDER=${CMAKE_CURRENT_SOURCE_DIR}
            -DWR_CHECK_DEPS=${depList} -DWR_CHECK_DECLARED_IN=${CMAKE_CURRENT_LIST_FILE} -P ${script}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${script}
    COMMENT "Checking the folders ${target} includes against its DEPS"
    VERBATIM)
  add_custom_target(${target}_dependency_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_dependency_check)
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

# Components register themselves from static initialisers that nothing else references, so an
# executable links the libraries whose components it may meet whole. wr_all_archives carries every
# library's archive (no include directories: what a file may include still follows from what its
# target declares), for the game, the fuzzers and whatever loads the shipped scenes.
function(wr_define_archive_sets)
  get_property(all GLOBAL PROPERTY WR_LIBRARIES)
  add_library(wr_all_archives INTERFACE)
  wr_link_whole(wr_all_archives INTERFACE "${all}")
endfunction()

# Links `libs` whole into `target` (archives only, in the given scope).
function(wr_link_whole target scope libs)
  set(archives "")
  set(linkOnly "")
  foreach(lib IN LISTS libs)
    list(APPEND archives "$<TARGET_FILE:${lib}>")
    list(APPEND linkOnly "$<LINK_ONLY:${lib}>")
  endforeach()
  target_link_options(${target} ${scope} "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  target_link_libraries(${target} ${scope} ${linkOnly})
endfunction()

# Sets <out> to the libraries of ours (those wr_all_archives holds) that `targets` stand on, they
# included: everything reachable through their link dependencies.
function(wr_library_closure out)
  get_property(ours GLOBAL PROPERTY WR_LIBRARIES)
  set(todo ${ARGN})
  set(seen "")
  while(todo)
    list(POP_FRONT todo lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(imported ${lib} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
    if(links)
      foreach(link IN LISTS links)
        if(link MATCHES "^\\$<LINK_ONLY:(.+)>$")  # a static library's PRIVATE dependency
          list(APPEND todo ${CMAKE_MATCH_1})
        elseif(NOT link MATCHES "^\\$<")
          list(APPEND todo ${link})
        endif()
      endforeach()
    endif()
  endwhile()
  set(closure "")
  foreach(lib IN LISTS ours)
    if(lib IN_LIST seen)
      list(APPEND closure ${lib})
    endif()
  endforeach()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per test folder, registered with CTest case by case. DEPS are the
# libraries whose headers the tests include. The test links whole the libraries those stand on,
# and no others: it relinks only when one of them changes, and only their components are
# registered, so a scene naming another library's component fails to load ("unknown component
# type"). COMPONENTS: libraries whose components the tests' scenes place without including a
# header of theirs. EVERY_COMPONENT: for tests that load the shipped scenes or list the registry;
# they link every library whole.
#   wr_test(<name> [EVERY_COMPONENT] DEPS <targets...> [COMPONENTS <targets...>])
function(wr_test name)
  cmake_parse_arguments(ARG "EVERY_COMPONENT" "" "DEPS;COMPONENTS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()  # a folder being started
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} test_support GTest::gmock GTest::gtest_main)
  if(ARG_EVERY_COMPONENT)
    target_link_libraries(test_${name} PRIVATE wr_all_archives)
  else()
    wr_library_closure(closure ${ARG_DEPS} ${ARG_COMPONENTS} test_support)
    wr_link_whole(test_${name} PRIVATE "${closure}")
  endif()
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

# docs/folders.md: each library's folder, job (JOB) and the folders it depends on (DEPS), written
# to <build>/folders.md at configure time. The engine's rows go by rank (cmake/Architecture.cmake).
# The test Architecture.CommittedFolderTableIsCurrent compares it with the committed copy.
function(wr_write_folder_table path)
  get_property(libraries GLOBAL PROPERTY WR_FOLDER_LIBRARIES)
  set(engineRows "")
  set(otherRows "")
  foreach(lib IN LISTS libraries)
    get_property(folder GLOBAL PROPERTY WR_FOLDER_OF_${lib})
    get_property(job GLOBAL PROPERTY WR_JOB_OF_${lib})
    get_property(deps GLOBAL PROPERTY WR_DEPS_OF_${lib})
    set(ourDeps "")
    foreach(dep IN LISTS deps)
      if(dep MATCHES "^(engine|game)_(.+)$")
        list(APPEND ourDeps "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
      elseif(dep STREQUAL "frontend")
        list(APPEND ourDeps "frontend")
      endif()
    endforeach()
    # Above the engine, a row names the folders of its own layer first.
    list(SORT ourDeps)
    set(front "")
    set(back "")
    foreach(dep IN LISTS ourDeps)
      if(dep MATCHES "^engine/")
        list(APPEND back ${dep})
      else()
        list(APPEND front ${dep})
      endif()
    endforeach()
    list(APPEND front ${back})
    list(JOIN front ", " depText)
    if(depText STREQUAL "")
      set(depText "-")
    endif()
    if(lib MATCHES "^engine_")
      wr_engine_rank(${lib} rank)
      # Sorted as text below: the rank is padded so that 10 follows 9.
      string(LENGTH "${rank}" digits)
      set(key "${rank}")
      if(digits EQUAL 1)
        set(key "0${rank}")
      endif()
      list(APPEND engineRows "${key} ${folder}|| ${folder} | ${rank} ${rank_NAME} | ${job} | ${depText} |")
    else()
      # game/ before frontend before app
      set(key 2)
      if(folder STREQUAL "frontend")
        set(key 3)
      elseif(folder STREQUAL "app")
        set(key 4)
      endif()
      list(APPEND otherRows "${key} ${folder}|| ${folder} | ${job} | ${depText} |")
    endif()
  endforeach()
  list(SORT engineRows)
  list(SORT otherRows)
  set(text "# Source folders\n\n")
  string(APPEND text "<!-- Generated from each folder's wr_library(... JOB ... DEPS ...) by CMake into build/folders.md: do not edit. "
                     "Regenerate with `cmake --preset release && cp build/folders.md docs/folders.md`. -->\n\n")
  string(APPEND text "Each folder under src/ is one library. Its DEPS name exactly the folders its files include, and an "
                     "engine library depends only on engine libraries of a lower rank (cmake/Architecture.cmake); "
                     "game libraries depend on the engine and on each other, the frontend on both, the app on all.\n\n")
  string(APPEND text "## Engine\n\n| folder | rank | job | dependencies |\n|---|---|---|---|\n")
  foreach(row IN LISTS engineRows)
    string(REGEX REPLACE "^[^|]*\\|\\|" "|" row "${row}")
    string(APPEND text "${row}\n")
  endforeach()
  string(APPEND text "\n## Game, frontend and app\n\n| folder | job | dependencies |\n|---|---|---|\n")
  foreach(row IN LISTS otherRows)
    string(REGEX REPLACE "^[^|]*\\|\\|" "|" row "${row}")
    string(APPEND text "${row}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${path} CONTENT "${text}" @ONLY)
endfunction()
