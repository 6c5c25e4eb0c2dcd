# Compiler and linker flags shared by every target.

# "Check": the build type of CI's test trees. Optimised enough for the sanitizers to run the
# tests quickly (-Og compiles as fast as -O0), and assertions on (no NDEBUG), so that the
# containers' bounds checks and the 32-bit pointer checks run. Debug information is the line
# tables and function names the sanitizers' reports need, compressed: every test and benchmark
# links most of the code, and with full debug information the tree's two hundred executables
# outgrow a CI machine's disk. VALLORN_CHECK_DEBUG_INFO=-g gives a tree for the debugger.
# Plain variables: project() has already made empty cache entries for the build type named on
# the command line.
set(VALLORN_CHECK_DEBUG_INFO "-g1" CACHE STRING "Debug information of the Check build (-g1: line tables)")
set(CMAKE_C_FLAGS_CHECK "-Og ${VALLORN_CHECK_DEBUG_INFO} -gz -fno-var-tracking")
set(CMAKE_CXX_FLAGS_CHECK "-Og ${VALLORN_CHECK_DEBUG_INFO} -gz -fno-var-tracking")
set(CMAKE_EXE_LINKER_FLAGS_CHECK "-gz")

# Unity builds (-DCMAKE_UNITY_BUILD=ON, CI's test trees) compile a target's files in batches
# of this many. Most of a batch's time goes to the headers it reads: batches of 64 cost a
# quarter less than batches of 16. The files of
# one target must then not repeat a name at file scope (anonymous namespaces included), and
# tests name the global support namespace as ::test. A plain variable, so that a tree
# configured with another size follows.
set(CMAKE_UNITY_BUILD_BATCH_SIZE 64)

# The linker: lld links the test trees' many executables several times faster than ld.bfd.
set(VALLORN_LINKER "" CACHE STRING "Linker for -fuse-ld (empty: the compiler's default)")
if(VALLORN_LINKER)
  add_link_options(-fuse-ld=${VALLORN_LINKER})
endif()

# Results must not depend on the build machine: no fused multiply-add contraction,
# no -march=native, no fast-math.
add_compile_options(-ffp-contract=off -fno-strict-aliasing)
add_compile_options(-Wall -Wextra)
if(VALLORN_WERROR)
  add_compile_options(-Werror)
endif()

# Loaded data keeps 32-bit address words: code and static data must sit low,
# so executables are linked without PIE.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
add_compile_options(-fno-pie)
add_link_options(-no-pie)

find_package(Threads REQUIRED)
link_libraries(Threads::Threads)

# Replacing global new/delete is skipped under ThreadSanitizer, which brings its own.
set(VALLORN_REPLACE_GLOBAL_NEW ON)
if(VALLORN_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(VALLORN_ASAN=1)
elseif(VALLORN_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(VALLORN_TSAN=1)
  set(VALLORN_REPLACE_GLOBAL_NEW OFF)
elseif(NOT VALLORN_SANITIZE STREQUAL "")
  message(FATAL_ERROR "Unknown VALLORN_SANITIZE value '${VALLORN_SANITIZE}'")
endif()
if(VALLORN_REPLACE_GLOBAL_NEW)
  add_compile_definitions(VALLORN_REPLACE_GLOBAL_NEW=1)
endif()
