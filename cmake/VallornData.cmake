# Packs the sample data of data/ (its manifest data/archives.txt and the sources it lists)
# into the build tree's data folder, the folder the program runs in. Re-packs when the
# packer or any file under data/ changes; the program depends on it.
set(VALLORN_DATA_DIR ${PROJECT_BINARY_DIR}/data)
file(GLOB_RECURSE vallorn_data_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
add_custom_command(
  OUTPUT ${VALLORN_DATA_DIR}/packed.stamp
  COMMAND vallorn-pack ${PROJECT_SOURCE_DIR}/data/archives.txt ${VALLORN_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${VALLORN_DATA_DIR}/packed.stamp
  DEPENDS vallorn-pack ${vallorn_data_sources}
  COMMENT "Packing the sample data into ${VALLORN_DATA_DIR}"
  VERBATIM)
add_custom_target(vallorn_data ALL DEPENDS ${VALLORN_DATA_DIR}/packed.stamp)
if(TARGET vallorn)
  add_dependencies(vallorn vallorn_data)
endif()
