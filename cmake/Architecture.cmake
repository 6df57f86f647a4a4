# The rules the source folders keep, each checked on a library's DEPS (cmake/Targets.cmake runs
# them at configure time, and each library re-runs the dependency check as its first build step):
#
# - Layers: engine libraries depend on engine libraries only; game libraries on engine and game
#   ones; the frontend reads both, and nothing below the app reads the frontend or the app.
# - Ranks: an engine library depends only on engine libraries of a lower rank (the table below).
# - Dependencies: a library's engine, game and frontend DEPS are exactly the folders its own .h and
#   .cpp files include ("engine/<folder>/...", "game/<folder>/...", "frontend/..."), itself aside.
#   Reaching a header through some other library's DEPS is not enough: a library names every
#   folder it reads, and nothing more.
#
# The same file runs as a script, for a build step or a test, on one library:
#   cmake -DWR_CHECK_TARGET=game_ui -DWR_CHECK_FOLDER=src/game/ui -DWR_CHECK_DEPS=game_hub,engine_core
#         [-DWR_CHECK_DECLARED_IN=src/game/ui/CMakeLists.txt] -P cmake/Architecture.cmake
# Relative paths are taken from the source root. It prints what is wrong and fails, or prints
# nothing.

cmake_policy(VERSION 3.25)

# The engine's ranks, lowest first: a library's rank is the number of its row, counting from 0.
# Drawn from the dependency graph as it stands: each row depends only on rows above it. A new
# engine folder takes the lowest row above everything it includes.
set(WR_ENGINE_RANKS
  "foundation: math content files input"        # nothing of ours
  "core: core"                                  # the object model
  "services: random prefs settings platform" # what a World is given, beside the object model
  "reflect: reflect"
  "assets: assets"
  "scene: scene"
  "runtime: runtime"
  "facilities: anim audio camera ik net physics render trace ui"
  "compound facilities: nav inputscript"        # navigation over physics; input scripts over trace and ui
  "sequencing: timeline"                        # cutscenes drive cameras and agents
  "systems: systems")

get_filename_component(WR_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# Sets <out> to the rank of an engine library (its row in WR_ENGINE_RANKS) and <out>_NAME to the
# row's name; <out> is -1 for a library the table does not list.
function(wr_engine_rank target out)
  string(REGEX REPLACE "^engine_" "" folder "${target}")
  set(rank 0)
  foreach(row IN LISTS WR_ENGINE_RANKS)
    string(REGEX MATCH "^([^:]+): (.*)$" _ "${row}")
    set(name "${CMAKE_MATCH_1}")
    string(REPLACE " " ";" members "${CMAKE_MATCH_2}")
    if(folder IN_LIST members)
      set(${out} ${rank} PARENT_SCOPE)
      set(${out}_NAME "${name}" PARENT_SCOPE)
      return()
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# The layer and rank rules on `target`'s DEPS.
function(wr_check_layer target deps)
  if(target MATCHES "^engine_")
    set(forbidden "^(game_|app_|frontend)")
    set(rule "an engine library depends on engine libraries only")
  elseif(target MATCHES "^game_")
    set(forbidden "^(app_|frontend)")
    set(rule "a game library depends on engine and game libraries only")
  else()
    return()
  endif()
  foreach(dep IN LISTS deps)
    if(dep MATCHES "${forbidden}")
      message(SEND_ERROR " ${target} cannot depend on ${dep}: ${rule}")
    endif()
  endforeach()
  if(NOT target MATCHES "^engine_")
    return()
  endif()
  wr_engine_rank(${target} rank)
  if(rank EQUAL -1)
    message(SEND_ERROR " ${target} has no rank: add its folder to a row of WR_ENGINE_RANKS in cmake/Architecture.cmake")
    return()
  endif()
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^engine_")
      wr_engine_rank(${dep} depRank)
      if(NOT depRank LESS rank)
        message(SEND_ERROR " ${target} (rank ${rank}, ${rank_NAME}) cannot depend on ${dep} (rank ${depRank}, "
                           "${depRank_NAME}): an engine library depends only on lower ranks (WR_ENGINE_RANKS in "
                           "cmake/Architecture.cmake)")
      endif()
    endif()
  endforeach()
endfunction()

# The library an include names: "engine/core/Log.h" -> engine_core, "frontend/Window.h" ->
# frontend, "app/Autopilot.h" -> app_commands; empty for any other header.
function(wr_included_library header out)
  if(header MATCHES "^(engine|game)/([A-Za-z0-9_]+)/")
    set(${out} "${CMAKE_MATCH_1}_${CMAKE_MATCH_2}" PARENT_SCOPE)
  elseif(header MATCHES "^frontend/")
    set(${out} frontend PARENT_SCOPE)
  elseif(header MATCHES "^app/")
    set(${out} app_commands PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(wr_relative_path path out)
  file(RELATIVE_PATH rel "${WR_SOURCE_ROOT}" "${path}")
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# The dependency rule: the libraries named by the includes of `folder`'s .h and .cpp files,
# against the libraries of ours in `deps`. `declaredIn` is the file the DEPS are written in, for
# the message.
function(wr_check_dependencies target folder declaredIn deps)
  file(GLOB files "${folder}/*.h" "${folder}/*.cpp")
  list(SORT files)
  set(included "")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(engine|game|frontend|app)/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
      set(header "${CMAKE_MATCH_1}")
      wr_included_library("${header}" lib)
      if(lib STREQUAL "" OR lib STREQUAL target OR lib IN_LIST included)
        continue()
      endif()
      list(APPEND included ${lib})
      set(firstFile_${lib} "${file}")
      set(firstLine_${lib} "${line}")
      set(firstHeader_${lib} "${header}")
    endforeach()
  endforeach()

  set(declared "")
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^(engine_|game_)" OR dep STREQUAL "frontend" OR dep STREQUAL "app_commands")
      list(APPEND declared ${dep})
    endif()
  endforeach()

  set(problems "")
  foreach(lib IN LISTS included)
    if(NOT lib IN_LIST declared)
      # The line number, found only for the message: the first line holding this include.
      file(READ "${firstFile_${lib}}" text)
      string(FIND "\n${text}" "\n${firstLine_${lib}}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX REPLACE "[^\n]" "" newlines "${before}")
      string(LENGTH "${newlines}" lineNumber)
      math(EXPR lineNumber "${lineNumber} + 1")
      wr_relative_path("${firstFile_${lib}}" rel)
      string(APPEND problems "\n ${rel}:${lineNumber} includes \"${firstHeader_${lib}}\": add ${lib} to DEPS")
    endif()
  endforeach()
  foreach(lib IN LISTS declared)
    if(NOT lib IN_LIST included)
      wr_relative_path("${folder}" rel)
      if(lib MATCHES "^(engine|game)_(.*)$")
        set(pattern "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}/...")
      elseif(lib STREQUAL "frontend")
        set(pattern "frontend/...")
      else()
        set(pattern "app/...")
      endif()
      string(APPEND problems "\n ${lib} is in DEPS, but no file of ${rel} includes \"${pattern}\": remove it")
    endif()
  endforeach()
  if(problems)
    wr_relative_path("${declaredIn}" declaredRel)
    message(SEND_ERROR " ${target}: its DEPS (${declaredRel}) are not the folders its files include:${problems}")
  endif()
endfunction()

# Script mode: check one library (see the top of this file).
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(var WR_CHECK_TARGET WR_CHECK_FOLDER)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "cmake/Architecture.cmake: set ${var} (see the top of the file)")
    endif()
  endforeach()
  get_filename_component(folder "${WR_CHECK_FOLDER}" ABSOLUTE BASE_DIR "${WR_SOURCE_ROOT}")
  if(DEFINED WR_CHECK_DECLARED_IN)
    get_filename_component(declaredIn "${WR_CHECK_DECLARED_IN}" ABSOLUTE BASE_DIR "${WR_SOURCE_ROOT}")
  else()
    set(declaredIn "${folder}/CMakeLists.txt")
  endif()
  string(REPLACE "," ";" deps "${WR_CHECK_DEPS}")
  wr_check_layer(${WR_CHECK_TARGET} "${deps}")
  wr_check_dependencies(${WR_CHECK_TARGET} "${folder}" "${declaredIn}" "${deps}")
endif()
