# Sources compiled on their own rather than in their target's batches: their
# file-local names clash with a neighbour's (cmake/UnitatsApart.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/UnitatsApart.cmake)
function(morv_unitat_apart)
  foreach(font ${ARGN})
    file(RELATIVE_PATH relatiu ${PROJECT_SOURCE_DIR} ${font})
    if(relatiu IN_LIST MORV_UNITATS_APART)
      set_source_files_properties(${font} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# morv_library(<name> [DEPS <targets...>])
# One library per folder: every .cpp of the folder (not of its subfolders),
# headers included by folder name ("data/TConnexioBD.h").
function(morv_library name)
  cmake_parse_arguments(ML "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources} ${headers} ${forms})
    morv_unitat_apart(${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ML_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ML_DEPS})
  endif()
endfunction()

# morv_test(<folder> [DEPS <targets...>])
# One test program per tests/<folder>, from every .cpp in it; none for the
# folders listed in MORV_TESTS_SKIP, nor for those missing from a non-empty
# MORV_TESTS_INCLUDE (a tree whose tests another tree runs).
function(morv_test folder)
  cmake_parse_arguments(MT "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  # Other test programs may take sources of this folder: they stay apart
  # there too, whether or not this folder's program is built.
  morv_unitat_apart(${sources})
  if(NOT sources OR folder IN_LIST MORV_TESTS_SKIP)
    return()
  endif()
  if(MORV_TESTS_INCLUDE AND NOT folder IN_LIST MORV_TESTS_INCLUDE)
    return()
  endif()
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE testsupport ${MT_DEPS} GTest::gtest GTest::gmock)
  if(MORV_TEST_SHARDS GREATER 0)
    # The program's tests split over a few processes that ctest runs side by
    # side: starting a process per test cost more than most tests.
    math(EXPR last "${MORV_TEST_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME test_${folder}/${i} COMMAND test_${folder})
      set_tests_properties(test_${folder}/${i} PROPERTIES LABELS ${folder} ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${MORV_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
    endforeach()
  else()
    gtest_discover_tests(test_${folder} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${folder})
  endif()
endfunction()
