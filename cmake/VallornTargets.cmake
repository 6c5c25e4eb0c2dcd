# Helpers that give every subsystem, test and benchmark the same shape.
#
#   vallorn_library(engine_core SOURCES a.cpp b.cpp DEPS platform_threads)
#   vallorn_library(tools_packer SOURCES ... DEPS engine_core HEADER_DEPS game_shell)
#   vallorn_test(engine_core_tests SOURCES x_test.cpp LIBS engine_core)
#   vallorn_bench(bench_heap SOURCES heap_bench.cpp LIBS engine_core)
#
# Subsystem libraries are static archives that executables link whole, so the
# self-registering statics inside them (node types, factories, component names)
# are never dropped by the linker.

set_property(GLOBAL PROPERTY VALLORN_LIBRARIES "")

# HEADER_DEPS names libraries whose headers (record layouts, constants) are read but whose
# code is never called: their include folders without a link.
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

function(vallorn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  vallorn_link_whole(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_link_options(${name} PRIVATE ${VALLORN_NO_LTO_LINK_OPTIONS})
  # A hung test ends at the time-out instead of holding the whole run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "VALLORN_TEST=1" TIMEOUT 300)
endfunction()

function(vallorn_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  vallorn_link_whole(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  target_link_options(${name} PRIVATE ${VALLORN_NO_LTO_LINK_OPTIONS})
endfunction()
