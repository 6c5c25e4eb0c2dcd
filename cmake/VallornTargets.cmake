# Helpers that give every subsystem, test and benchmark the same shape.
#
#   vallorn_library(engine_core SOURCES a.cpp b.cpp DEPS platform_threads)
#   vallorn_test(engine_core_tests SOURCES x_test.cpp LIBS engine_core)
#   vallorn_bench(bench_heap SOURCES heap_bench.cpp LIBS engine_core)
#   vallorn_library(tools_packer SOURCES ... DEPS engine_core HEADER_DEPS game_shell)
# HEADER_DEPS names libraries whose headers (record layouts, constants) are read but whose
# code is never called: their include folders without a link.
#
# Subsystem libraries are static archives that executables link whole, so the
# self-registering statics inside them (node types, factories, component names)
# are never dropped by the linker.

set_property(GLOBAL PROPERTY VALLORN_LIBRARIES "")

function(vallorn_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS;HEADER_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  foreach(dep IN LISTS ARG_HEADER_DEPS)
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VALLORN_LIBRARIES ${name})
endfunction()

#   vallorn_registrations(bfx_runtime SOURCES debug/DebugSettings.cpp ...)
# Self-registering statics (settings, timers, node types) of a library, as an object library
# whose objects every executable that links the library takes directly: an archive member
# that nothing names is left out of the link, and its registrations with it. The objects
# must hold the registries they fill, since they may come before the archive on a link line.
function(vallorn_registrations library)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${library}_registrations OBJECT ${ARG_SOURCES})
  target_include_directories(${library}_registrations PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${library} INTERFACE $<TARGET_OBJECTS:${library}_registrations>)
endfunction()

# Every executable's global new and delete go to the game heap (engine/core/memory/GlobalNew.cpp,
# a no-op under ThreadSanitizer, which brings its own), so that what it builds sits low as in
# the program and records that hold address words can hold its addresses.
function(vallorn_link_global_new target)
  target_link_libraries(${target} PRIVATE engine_core_global_new engine_core)
endfunction()

# Links each named library whole (its dependencies follow normally). The archive is
# loaded whole ahead of the objects; its later appearance among the libraries then adds
# nothing, so no member is ever linked twice.
function(vallorn_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE ${lib})
    target_link_options(${target} PRIVATE
      "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
  endforeach()
endfunction()

# The tests of one tree (target vallorn_tests builds them all): every test, or (VALLORN_TESTS_LABEL set) only the executables that
# carry that label, as the ThreadSanitizer tree builds only the threaded ones.
set(VALLORN_TESTS_LABEL "" CACHE STRING "Build only the test executables with this label (empty: all)")

# Every test executable compiles against one precompiled header of GoogleTest and the
# standard headers the tests use; its object library carries the tests' shared options.
function(vallorn_test_options target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  # In the Check build the code under test is optimised and carries both sanitizers; the
  # test bodies, whose gtest macros make most of the tree's compile time, are compiled
  # unoptimised, without debug information (their line tables alone cost a third more) and
  # with AddressSanitizer alone (a third of the time).
  target_compile_options(${target} PRIVATE "$<$<CONFIG:Check>:-O0;-g0>")
  if(VALLORN_SANITIZE STREQUAL "address")
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

function(vallorn_test_pch)
  add_custom_target(vallorn_tests)
  add_library(vallorn_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/support/PrecompiledHeader.cpp)
  vallorn_test_options(vallorn_test_pch)
  target_precompile_headers(vallorn_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PrecompiledHeader.h)
endfunction()

#   vallorn_test(name SOURCES ... LIBS ... [LABELS threads ...])
# CTest runs the program once, whole and in shuffled order in one process, so that no test
# depends on the state another leaves; when that fails, the same test runs each case on its
# own to name the failing ones (scripts/run-test-program.sh).
function(vallorn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(VALLORN_TESTS_LABEL AND NOT VALLORN_TESTS_LABEL IN_LIST ARG_LABELS)
    return()
  endif()
  # Compiled on its own, not in the test's unity batches: it only marks the process.
  set(mark ${PROJECT_SOURCE_DIR}/tests/support/TestRunMark.cpp)
  set_source_files_properties(${mark} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  add_executable(${name} ${ARG_SOURCES} ${mark})
  vallorn_test_options(${name})
  target_precompile_headers(${name} REUSE_FROM vallorn_test_pch)
  vallorn_link_whole(${name} ${ARG_LIBS})
  vallorn_link_global_new(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  add_dependencies(vallorn_tests ${name})
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-test-program.sh $<TARGET_FILE:${name}>)
  # The script ends a hung run itself and goes on case by case; this only bounds the whole.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "VALLORN_TEST=1" TIMEOUT 3600 LABELS "${ARG_LABELS}")
endfunction()

#   vallorn_bench(name SOURCES ... LIBS ... [SMOKE_FILTER regex])
# CTest runs each benchmark once for a moment (label "bench"), so a broken one is caught;
# figures come from running it by hand. A benchmark whose cases each run a whole scene a
# fixed number of times (at every worker count) names in SMOKE_FILTER the few cases that
# run for the moment: every case still runs when the benchmark is run by hand.
function(vallorn_bench name)
  cmake_parse_arguments(ARG "" "SMOKE_FILTER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  vallorn_link_whole(${name} ${ARG_LIBS})
  vallorn_link_global_new(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  set(smoke --benchmark_min_time=0.001)
  if(ARG_SMOKE_FILTER)
    list(APPEND smoke "--benchmark_filter=${ARG_SMOKE_FILTER}")
  endif()
  add_test(NAME ${name} COMMAND ${name} ${smoke})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS bench)
endfunction()
