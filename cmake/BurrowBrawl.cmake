# Helpers that keep every folder's CMakeLists.txt short and alike.

set(BB_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)

configure_file(${CMAKE_CURRENT_LIST_DIR}/SourceDir.h.in ${PROJECT_BINARY_DIR}/generated/SourceDir.h @ONLY)

function(bb_apply_options target)
  target_compile_options(${target} PRIVATE ${BB_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated)
endfunction()

# bb_library(NAME DIRS <folders>... [DEPS <targets>...])
# A static library of every .cpp under the folders (recursively); headers are included from src/, as
# "engine/core/GameObject.h". Folders without sources yet give an interface library, so dependents still link.
function(bb_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    bb_apply_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# bb_executable(NAME SOURCES <files>... DEPS <targets>...)
function(bb_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  bb_apply_options(${name})
endfunction()

# bb_tests(NAME DIR <folder> DEPS <targets>...)
# One GoogleTest program of every .cpp in the folder. Every test runs as its own process under ctest with
# a fresh data folder (tests/support/TestMain.cpp), so tests may run in parallel.
function(bb_tests name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE bb_test_support ${ARG_DEPS})
  bb_apply_options(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# bb_benchmark(NAME SOURCES <files>... DEPS <targets>...)
function(bb_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
  bb_apply_options(${name})
endfunction()
