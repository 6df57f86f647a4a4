# One library target per source folder. Sources are picked up from the folder itself, so adding a
# component is adding its .h/.cpp pair.
#   wr_library(<target> DEPS <targets...>)
function(wr_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY WR_LIBRARIES ${target})
endfunction()

# wr_all: every library, for tests, benchmarks and the executable. Linked whole: components
# register themselves from static initialisers that nothing else references.
function(wr_define_all)
  get_property(libs GLOBAL PROPERTY WR_LIBRARIES)
  add_library(wr_all INTERFACE)
  set(archives "")
  foreach(lib ${libs})
    list(APPEND archives "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_options(wr_all INTERFACE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  target_link_libraries(wr_all INTERFACE ${libs})
endfunction()

# One GoogleTest executable per test folder, registered with CTest case by case.
#   wr_test(<name> DEPS <targets...>)
function(wr_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()  # a folder being started
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "WR_SOURCE_DIR=${PROJECT_SOURCE_DIR};WR_BINARY_DIR=${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
