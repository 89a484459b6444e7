# Compiler options shared by every target of ours.
add_library(checkpoint_options INTERFACE)
target_compile_options(checkpoint_options INTERFACE -Wall -Wextra)
if(CHECKPOINT_WERROR)
  target_compile_options(checkpoint_options INTERFACE -Werror)
endif()
if(CHECKPOINT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(CHECKPOINT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Build settings that must reach the code without appearing on a command line.
# The key texts become C string literals: escape backslashes and quotes.
foreach(key CHECKPOINT_ART_KEY CHECKPOINT_SAVE_KEY CHECKPOINT_VERSION CHECKPOINT_UPDATE_URL)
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
option(CHECKPOINT_UNITY "Compile each target's sources in batches (unity builds)" ON)
set(CHECKPOINT_UNITY_BATCH 16 CACHE STRING "Source files in one unity batch")
function(checkpoint_unity_build target)
  if(CHECKPOINT_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CHECKPOINT_UNITY_BATCH})
  endif()
endfunction()
