# The program's built-in shader section, packed from its readable source at build time and
# compiled in read-only. The written source is left untouched when it did not change, so a
# change of the packer alone rebuilds nothing.
set(builtin_shaders_source ${PROJECT_SOURCE_DIR}/data/shaders/builtin.shaders.txt)
set(builtin_shaders_cpp ${PROJECT_BINARY_DIR}/engine/render/BuiltInShaderSectionData.cpp)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/engine/render/builtin_shaders.stamp
  BYPRODUCTS ${builtin_shaders_cpp}
  COMMAND vallorn-pack --shader-section ${builtin_shaders_source} ${builtin_shaders_cpp}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/engine/render/builtin_shaders.stamp
  DEPENDS vallorn-pack ${builtin_shaders_source}
  COMMENT "Packing the built-in shader section"
  VERBATIM)
vallorn_library(engine_render_builtin_shaders SOURCES ${builtin_shaders_cpp} ${PROJECT_BINARY_DIR}/engine/render/builtin_shaders.stamp DEPS engine_render)
