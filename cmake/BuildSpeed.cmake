# How fast the project builds, never what it builds: every option here leaves
# the programs' code as it is.
#
#   MERAK_LINKER (empty)     the linker the compiler uses (-fuse-ld=NAME, e.g.
#       lld or gold); empty: the compiler's default (GNU ld). The test
#       command (scripts/test.sh) links with lld, many times faster on the
#       tests' debug information.
#   MERAK_DEBUG_INFO (full)  "full": -g as CMake's build types give it;
#       "lines": -g1, line tables and function names only (backtraces and
#       sanitizer reports keep file and line, a debugger shows no local
#       variables). The generated code is the same (gcc and clang do not let
#       -g change it); the test command builds so, as its builds are only
#       tested, never debugged.
#   MERAK_TEST_CODE_OPT (empty)  compiler options appended to the tests' own
#       code (the sources under tests/, never a library or program the tests
#       link), e.g. -O0: the tests' code compiles in three quarters of the
#       time and runs as fast (it mostly calls the code under test), and the
#       code under test stays as the build type makes it.
# scripts/run.sh builds build/ with the defaults; the test command builds in
# directories of its own (build-asan/, build-full/).
#
# The test command builds the target merak_tested instead of everything:
# what a plain build builds but the benchmarks, which no test runs (a plain
# `cmake --build build` still builds them). A benchmark says so with
# merak_benchmark(target).

set(MERAK_LINKER "" CACHE STRING "Linker for -fuse-ld= (lld, gold); empty: the compiler's default")
set(MERAK_DEBUG_INFO "full" CACHE STRING "Debug information of the Debug and RelWithDebInfo builds: full or lines")
set_property(CACHE MERAK_DEBUG_INFO PROPERTY STRINGS full lines)
set(MERAK_TEST_CODE_OPT "" CACHE STRING "Compiler options appended to the tests' own code (e.g. -O0)")

if(MERAK_DEBUG_INFO STREQUAL "lines")
  foreach(lang C CXX)
    foreach(config DEBUG RELWITHDEBINFO)
      string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_${config} "${CMAKE_${lang}_FLAGS_${config}}")
    endforeach()
  endforeach()
elseif(NOT MERAK_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "MERAK_DEBUG_INFO must be full or lines, not '${MERAK_DEBUG_INFO}'")
endif()

if(MERAK_LINKER)
  include(CheckLinkerFlag)
  string(MAKE_C_IDENTIFIER "MERAK_HAVE_LINKER_${MERAK_LINKER}" have_linker)
  check_linker_flag(CXX "-fuse-ld=${MERAK_LINKER}" ${have_linker})
  if(NOT ${have_linker})
    unset(${have_linker} CACHE) # checked again once the linker is installed
    message(FATAL_ERROR "MERAK_LINKER=${MERAK_LINKER}: the compiler cannot link with -fuse-ld=${MERAK_LINKER}")
  endif()
  add_link_options(-fuse-ld=${MERAK_LINKER})
endif()

# merak_benchmark(target): a benchmark, left out of merak_tested.
function(merak_benchmark target)
  set_property(TARGET ${target} PROPERTY MERAK_BENCHMARK ON)
endfunction()

# merak_tested_target(): defines merak_tested, once every directory is added:
# every target a plain build builds (not excluded from "all"), of every
# directory, but the benchmarks.
function(merak_tested_target)
  add_custom_target(merak_tested)
  _merak_collect_targets(${CMAKE_SOURCE_DIR} targets)  # cmake/LayerCheck.cmake
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    get_target_property(benchmark ${target} MERAK_BENCHMARK)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT excluded AND NOT benchmark AND NOT target STREQUAL "merak_tested")
      add_dependencies(merak_tested ${target})
    endif()
  endforeach()
endfunction()
