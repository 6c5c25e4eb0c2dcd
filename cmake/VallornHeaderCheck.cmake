# The include check (-DVALLORN_CHECK_HEADERS=ON, CI's test tree): every header of the
# project compiled alone, once, in a translation unit of its own, so that each includes what
# it uses. Unity batches would hide a missing include that an earlier file of the batch
# brought in; this costs one short compile per header instead of one per source file.
option(VALLORN_CHECK_HEADERS "Compile each header alone in a unit of its own" OFF)

# The folders whose headers are checked: the program's and its tools', and the tests' in a
# tree that builds them. (The benchmarks' few headers need each benchmark's own baseline.)
set(VALLORN_HEADER_CHECK_FOLDERS platform engine game bfx net online tools)

function(vallorn_header_check)
  set(checked ${VALLORN_HEADER_CHECK_FOLDERS})
  if(VALLORN_BUILD_TESTS)
    list(APPEND checked tests)
  endif()
  set(folders "")
  foreach(folder IN LISTS checked)
    list(APPEND folders ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${folders})
  set(units "")
  foreach(header IN LISTS headers)
    set(unit ${PROJECT_BINARY_DIR}/header-check/${header}.cpp)
    # Rewritten only when its text changes, so an unchanged header is not compiled again.
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  add_library(vallorn_header_check OBJECT ${units})
  set_target_properties(vallorn_header_check PROPERTIES UNITY_BUILD OFF)
  # The libraries bring their include folders and definitions; nothing here is linked.
  get_property(libraries GLOBAL PROPERTY VALLORN_LIBRARIES)
  target_link_libraries(vallorn_header_check PRIVATE ${libraries})
  if(VALLORN_BUILD_TESTS)
    target_link_libraries(vallorn_header_check PRIVATE GTest::gtest GTest::gmock)
  endif()
  # Nothing of these units is run: no optimisation, no debug information, no sanitizer
  # (which alone costs a third of a header's compile).
  target_compile_options(vallorn_header_check PRIVATE -O0 -g0 -fno-sanitize=all)
endfunction()
