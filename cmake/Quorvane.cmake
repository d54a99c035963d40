# Helpers shared by every folder's CMakeLists.

# A program of the product: written into the run folder.
function(quorvane_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORVANE_RUN_DIR})
endfunction()

# A GoogleTest suite. LABELS: "gl" needs a display (run under Xvfb), "data" needs the generated
# run folder, "threads" is also run under ThreadSanitizer. FILTER: the cases that are tests (a
# GoogleTest filter; the others are run only by the suite's own cases).
#   quorvane_test(NAME name SOURCES ... LIBS ... [LABELS ...] [FILTER expr])
function(quorvane_test)
  cmake_parse_arguments(T "" "NAME;FILTER" "SOURCES;LIBS;LABELS" ${ARGN})
  set(skip OFF)
  if(QUORVANE_SANITIZE STREQUAL "thread" AND NOT "threads" IN_LIST T_LABELS)
    set(skip ON)
  endif()
  if(QUORVANE_SANITIZE AND "data" IN_LIST T_LABELS)
    set(skip ON)
  endif()
  if(skip)
    # Still a target, so a fragment may add to it, but neither built nor run in this build.
    add_executable(${T_NAME} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tests_support GTest::gtest GTest::gmock GTest::gtest_main)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tests_support GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORVANE_TEST_BIN_DIR})
  target_compile_definitions(${T_NAME} PRIVATE
    QUORVANE_RUN_DIR="${QUORVANE_RUN_DIR}"
    QUORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(labels ${T_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  set(filter)
  if(T_FILTER)
    set(filter TEST_FILTER "${T_FILTER}")
  endif()
  # A parameterised case is named by its suite's name generator: the printed parameter, which
  # CMake would put in its place or after it, may hold raw bytes and pointers.
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ${filter}
    PROPERTIES LABELS "${labels}"
      ENVIRONMENT "QUORVANE_TEST=1;QUORVANE_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry")
  add_dependencies(all_tests ${T_NAME})
endfunction()

# A fuzz target of tests/fuzz: SOURCE defines LLVMFuzzerTestOneInput. NAME_replay runs it over
# every file of corpus/NAME, a test in every build (label fuzz); with clang, NAME_fuzz is the
# libFuzzer program, in the build's fuzz folder (not under ThreadSanitizer, which libFuzzer's
# address sanitizer excludes).
#   quorvane_fuzz(NAME name SOURCE file LIBS ...)
function(quorvane_fuzz)
  cmake_parse_arguments(F "" "NAME;SOURCE" "LIBS" ${ARGN})
  set(libs ${F_LIBS} tests_support GTest::gtest)
  add_executable(${F_NAME}_replay ${F_SOURCE} FuzzReplay.cpp)
  target_link_libraries(${F_NAME}_replay PRIVATE ${libs})
  set_target_properties(${F_NAME}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORVANE_TEST_BIN_DIR})
  add_test(NAME ${F_NAME}_replay COMMAND ${F_NAME}_replay ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  set_tests_properties(${F_NAME}_replay PROPERTIES LABELS fuzz
    ENVIRONMENT "QUORVANE_TEST=1;QUORVANE_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry")
  add_dependencies(all_tests ${F_NAME}_replay)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT QUORVANE_SANITIZE STREQUAL "thread")
    add_executable(${F_NAME}_fuzz ${F_SOURCE})
    target_link_libraries(${F_NAME}_fuzz PRIVATE ${libs})
    target_compile_options(${F_NAME}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    target_link_options(${F_NAME}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(${F_NAME}_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endif()
endfunction()

# A Google Benchmark program in bench/.
function(quorvane_bench target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE benchmark::benchmark)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# A library made of the .cpp files of the current folder (RECURSE: and of its subfolders,
# the backends), with PUBLIC include directory INCLUDE (default: the folder above, so that its
# headers are included with their folder's name: "core/CError.h", "rules/Board.h").
# Without sources yet it is an interface library, so a folder can stand before its code.
#   quorvane_library(target [RECURSE] [INCLUDE dir] [EXCLUDE file...] [LIBS ...])
function(quorvane_library target)
  cmake_parse_arguments(L "RECURSE" "INCLUDE" "EXCLUDE;LIBS" ${ARGN})
  if(L_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  foreach(ex ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT L_INCLUDE)
    get_filename_component(L_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${L_INCLUDE})
    target_link_libraries(${target} PUBLIC ${L_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${L_INCLUDE})
    target_link_libraries(${target} INTERFACE ${L_LIBS})
  endif()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(quorvane_add_subdirectories)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
