# Compiler and linker flags shared by every target.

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

# Whole-program type checks: linked with LTO, GCC compares every type and declaration that
# two units share by name, so a class laid out two ways, or a function or variable declared
# with two types, fails the program's link. (Two classes of one name with the same layout,
# or without data, pass; scripts/check-one-definition.py finds those in the debug
# information.) The objects are fat, so every other executable links their ordinary code
# without LTO's cost (-fno-lto per target: on any link line it turns the linker plugin off
# for the whole link).
if(VALLORN_LTO)
  add_compile_options(-flto=auto -ffat-lto-objects)
  set(VALLORN_LTO_PROGRAM_LINK_OPTIONS -flto=auto -Werror=odr -Werror=lto-type-mismatch)
  set(VALLORN_NO_LTO_LINK_OPTIONS -fno-lto)
endif()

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
