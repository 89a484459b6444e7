# Every outside library comes from Debian's -dev packages (see ./test).
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# OGG Vorbis songs are decoded with the reference decoder (libvorbis-dev).
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
if(CHECKPOINT_GAME)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
if(CHECKPOINT_CONTENT)
  pkg_check_modules(VORBISENC IMPORTED_TARGET vorbisenc vorbis ogg)
endif()
if(CHECKPOINT_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(CHECKPOINT_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(Threads REQUIRED)

# The libraries only the game uses are linked from their static archives
# where Debian ships them: every shared library costs the program's start
# its mapping, relocations and page faults.
option(CHECKPOINT_STATIC_DEPS "Link PCRE2, pugixml, zlib and Vorbis statically" ON)
if(CHECKPOINT_STATIC_DEPS)
  foreach(dep PCRE2 PUGIXML ZLIB VORBISFILE)
    set(archives)
    foreach(lib ${${dep}_STATIC_LIBRARIES})
      if(lib MATCHES "^(m|c|dl|pthread|rt)$")
        list(APPEND archives ${lib})
        continue()
      endif()
      find_library(CHECKPOINT_ARCHIVE_${lib} NAMES lib${lib}.a HINTS ${${dep}_STATIC_LIBRARY_DIRS})
      if(NOT CHECKPOINT_ARCHIVE_${lib})
        set(archives)
        break()
      endif()
      list(APPEND archives ${CHECKPOINT_ARCHIVE_${lib}})
    endforeach()
    if(archives)
      set_property(TARGET PkgConfig::${dep} PROPERTY INTERFACE_LINK_LIBRARIES ${archives})
    endif()
  endforeach()
endif()

# Call stacks name file and line through GCC's libbacktrace (libgcc-12-dev,
# which build-essential brings) when it is there; otherwise they name the
# module. Its header sits among GCC's own, which clang must not search, so
# the one header is copied out.
find_program(CHECKPOINT_GCC NAMES gcc)
set(CHECKPOINT_LIBBACKTRACE "")
if(CHECKPOINT_GCC)
  execute_process(COMMAND ${CHECKPOINT_GCC} -print-file-name=libbacktrace.a
                  OUTPUT_VARIABLE backtrace_lib OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${CHECKPOINT_GCC} -print-file-name=include/backtrace.h
                  OUTPUT_VARIABLE backtrace_header OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(IS_ABSOLUTE "${backtrace_lib}" AND EXISTS "${backtrace_lib}" AND IS_ABSOLUTE "${backtrace_header}"
     AND EXISTS "${backtrace_header}")
    configure_file(${backtrace_header} ${CMAKE_BINARY_DIR}/generated/libbacktrace/backtrace.h COPYONLY)
    set(CHECKPOINT_LIBBACKTRACE ${backtrace_lib})
  endif()
endif()
if(NOT CHECKPOINT_LIBBACKTRACE)
  message(STATUS "libbacktrace not found: call stacks name modules, not lines")
endif()
