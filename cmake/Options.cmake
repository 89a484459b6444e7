# Compiler options shared by every target of ours.
add_library(checkpoint_options INTERFACE)
target_compile_options(checkpoint_options INTERFACE -Wall -Wextra)
if(CHECKPOINT_WERROR)
  target_compile_options(checkpoint_options INTERFACE -Werror)
endif()
# The sanitizers. With the fuzz targets too (one clang build for both, the
# sanitize preset), the code is also instrumented for libFuzzer's coverage:
# the unit tests link without libFuzzer (the sanitizer runtime answers the
# coverage calls) and run the same code the fuzz targets run. An undefined
# behaviour stops the program in every such build, a fuzz target too:
# printed and carried on, it would pass.
if(CHECKPOINT_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (CXX=clang++)")
endif()
if(CHECKPOINT_SANITIZE AND CHECKPOINT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(CHECKPOINT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(CHECKPOINT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The linker: lld where it is installed (tools/install-deps.sh installs
# it). The programs link the whole game with its debug information, and
# GNU ld spent 7.2 s of processor time on the game's executable where lld
# spends 2.7 s; a build links a dozen such programs, the sanitizer build
# thirty (the fuzz targets), one after another at the end of the build.
option(CHECKPOINT_LLD "Link with lld when it is installed" ON)
if(CHECKPOINT_LLD)
  find_program(CHECKPOINT_LLD_PROGRAM ld.lld)
  if(CHECKPOINT_LLD_PROGRAM)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld CHECKPOINT_HAVE_LLD)
    if(CHECKPOINT_HAVE_LLD)
      add_link_options(-fuse-ld=lld)
    endif()
  endif()
endif()

# Build settings that must reach the code without appearing on a command line.
# The key texts become C string literals: escape backslashes and quotes.
foreach(key CHECKPOINT_ART_KEY CHECKPOINT_SAVE_KEY CHECKPOINT_VERSION CHECKPOINT_UPDATE_URL
    CHECKPOINT_LEADERBOARDS_URL)
  string(REPLACE "\\" "\\\\" ${key}_LITERAL "${${key}}")
  string(REPLACE "\"" "\\\"" ${key}_LITERAL "${${key}_LITERAL}")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildKeys.h.in ${CMAKE_BINARY_DIR}/generated/BuildKeys.h @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildInfo.h.in ${CMAKE_BINARY_DIR}/generated/BuildInfo.h @ONLY)
target_include_directories(checkpoint_options INTERFACE ${CMAKE_BINARY_DIR}/generated)

# Unity builds: a target's sources are compiled in batches, one compiler run
# a batch, so the headers they share are read and compiled once a batch
# instead of once a file; most of a build's time went there. Names in one
# .cpp file's anonymous namespace must therefore differ from those of the
# other files of its target. -DCHECKPOINT_UNITY=OFF compiles file by file
# (quicker when rebuilding after a change to one file).
#
# The batch files are written here rather than by CMake's UNITY_BUILD, whose
# batches include their sources by absolute path: ours include them by a
# path relative to the batch file, so that a batch reads the same in every
# clone and ccache finds what another clone compiled. A source with
# properties of its own (definitions, options, include folders) or with
# SKIP_UNITY_BUILD_INCLUSION is compiled by itself, as CMake would. The
# batches are made when the folder's CMakeLists.txt has been read, so that
# properties set after the call count.
#
# The unit tests go in batches twice as large: what a test batch costs is
# mostly the code generated for the templates and inline functions its
# tests use (the containers of the game's types, gtest's comparisons and
# printers), which a batch compiles once for all its files. In batches of
# 32 instead of 16 the test objects compiled cold in 15 % less processor
# time under GCC.
option(CHECKPOINT_UNITY "Compile each target's sources in batches (unity builds)" ON)
set(CHECKPOINT_UNITY_BATCH 16 CACHE STRING "Source files in one unity batch")
set(CHECKPOINT_TEST_UNITY_BATCH 32 CACHE STRING "Test source files in one unity batch")
# checkpoint_unity_build(target [files in a batch])
function(checkpoint_unity_build target)
  set(size ${CHECKPOINT_UNITY_BATCH})
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  if(CHECKPOINT_UNITY)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL checkpoint_write_unity_batches [[${target}]] ${size})")
  endif()
endfunction()
function(checkpoint_write_unity_batches target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(batched)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    set(own)
    foreach(property SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
                     INCLUDE_DIRECTORIES)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(own ON)
      endif()
    endforeach()
    if(NOT own)
      list(APPEND batched ${source})
    endif()
  endforeach()
  list(LENGTH batched count)
  set(index 0)
  set(batch 0)
  set(content "")
  set(batch_files)
  foreach(source ${batched})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE absolute)
    file(RELATIVE_PATH relative ${batch_dir} ${absolute})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR left "${count} - ${index}")
    math(EXPR in_batch "${index} % ${size}")
    if(in_batch EQUAL 0 OR left EQUAL 0)
      set(file ${batch_dir}/${target}_${batch}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "// A batch of ${target}'s sources (unity build).\n${content}")
      list(APPEND batch_files ${file})
      set(content "")
      math(EXPR batch "${batch} + 1")
    endif()
  endforeach()
  if(batch_files)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
  endif()
endfunction()

# With GCC the C++ library's headers that most of our files include, and
# pugixml's, are compiled once a build into a precompiled header that every
# file of a target reads first: GCC spent a third of a batch of the game
# parsing them (the batch's own code is a tenth of what it reads), and a
# batch compiled in 13 % less processor time. A target of the same
# compiler options may take another's (checkpoint_precompile(target
# other)); one whose definitions change what the headers say cannot (SDL's
# _REENTRANT: kit_sdl has none). Not with clang: see checkpoint_test_build.
set(CHECKPOINT_PCH_HEADERS <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <deque> <exception> <functional> <limits> <map> <memory> <optional> <set> <span> <stdexcept>
    <string> <string_view> <unordered_map> <utility> <vector> <pugixml.hpp>)
function(checkpoint_precompile target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  if(ARGC GREATER 1)
    target_precompile_headers(${target} REUSE_FROM ${ARGV1})
  else()
    target_precompile_headers(${target} PRIVATE ${CHECKPOINT_PCH_HEADERS})
  endif()
endfunction()

# The unit tests are compiled lighter than the game they test: in the
# optimised builds at -O0 with line tables only (-g1), with the same
# warnings. The tests' own code is a small part of any test's run (2 % of
# the processor samples of the slowest tests under the sanitizers): what
# they run is the game, compiled as optimised as ever, which the
# executable takes from the game's objects (tests/CMakeLists.txt links
# them first, so that the game's optimised copies of inline functions and
# templates are the ones kept). Test objects are most of a cold build:
# at -O0 they compile in about half the processor time under the
# sanitizers and three quarters in the optimised build. With GCC, gtest's
# headers and the C++ library's, more than half of what each batch of
# tests reads, are compiled once into a precompiled header (gmock's are
# not: no test uses it).
function(checkpoint_test_build target)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:-O0;-g1>")
  # The tests' own code is never fuzzed: in the build shared with the fuzz
  # targets only the game they test carries libFuzzer's coverage.
  if(CHECKPOINT_SANITIZE AND CHECKPOINT_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  # Only with GCC: clang writes the path of the build folder into a
  # precompiled header, so each clone's differed and ccache reused none of
  # the compiles that included it. CI builds a new clone every run, and its
  # sanitizer build (clang) compiled every test again, about 1,000 s of
  # processor time, where reading gtest's headers in each batch costs a few
  # seconds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <filesystem> ${CHECKPOINT_PCH_HEADERS})
  endif()
  # A batch of 32 tests peaks at 1.7 GB under GCC (its heap collected past
  # 1 GB, below): at most half the processors compile test batches at
  # once (at least two), so that a build on eight processors, whose ten
  # batches would otherwise run side by side, stays well inside the
  # machine's memory. On two processors nothing changes.
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR depth "${cores} / 2")
  if(depth LESS 2)
    set(depth 2)
  endif()
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS checkpoint_test_batches=${depth})
  set_property(TARGET ${target} PROPERTY JOB_POOL_COMPILE checkpoint_test_batches)
endfunction()

# The compilers' memory. GCC keeps what it compiles in a heap of its own,
# which it collects as it grows past a size it sets from the machine's
# memory (128 MB here): a batch's compiler, which reaches 400 MB to 1 GB,
# collected several times, and the collections were a tenth of a test
# batch's processor time. Collected past 1 GB only, a test batch compiled
# in 10 % less processor time, for a sixth more memory at its peak. clang
# takes its memory from the C library's allocator, in pages of 4 KB: a
# batch's compiler walks hundreds of megabytes, and the misses of the
# address translation over so many small pages cost it dearly on a virtual
# machine. With the C library's large pages (glibc.malloc.hugetlb=1: its
# allocator asks for transparent huge pages where the system leaves them
# to the program, as Debian's does) a batch compiled in a fifth less
# processor time. GCC's own heap does not come from that allocator, and
# the setting did nothing measurable for it.
add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,GNU>:--param=ggc-min-heapsize=1048576>"
                    "$<$<COMPILE_LANG_AND_ID:C,GNU>:--param=ggc-min-heapsize=1048576>")
set(CHECKPOINT_COMPILER_ENV)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND CHECKPOINT_COMPILER_ENV GLIBC_TUNABLES=glibc.malloc.hugetlb=1)
endif()

# ccache, where it is installed, keeps what the compiler made in its own
# folder outside the checkout (~/.cache/ccache unless CCACHE_DIR says
# otherwise), so a build of a commit already compiled on this machine, in
# this clone or another, takes what it needs from there. Paths below the
# source folder count relative to the build folder, and the working folder
# is left out of the key, so that a clone at another path still finds them.
# The compilers' environment above is no part of the key.
option(CHECKPOINT_CCACHE "Compile through ccache when it is installed" ON)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CHECKPOINT_LAUNCHER_PROGRAM)
  if(CHECKPOINT_CCACHE)
    find_program(CHECKPOINT_CCACHE_PROGRAM ccache)
    if(CHECKPOINT_CCACHE_PROGRAM)
      list(APPEND CHECKPOINT_COMPILER_ENV CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
           CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
      set(CHECKPOINT_LAUNCHER_PROGRAM ${CHECKPOINT_CCACHE_PROGRAM})
    endif()
  endif()
  if(CHECKPOINT_COMPILER_ENV OR CHECKPOINT_LAUNCHER_PROGRAM)
    set(CHECKPOINT_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${CHECKPOINT_COMPILER_ENV} ${CHECKPOINT_LAUNCHER_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${CHECKPOINT_COMPILER_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CHECKPOINT_COMPILER_LAUNCHER})
  endif()
endif()
