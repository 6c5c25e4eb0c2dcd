#pragma once
// Writes the shader container (platform/d3d/ShaderContainer.h) from a shader's description:
// stage, model, signatures, bound resources and constant-buffer layouts, and a trivial code
// body.
//
//   packer::ShaderContainerSource source{.stage = platform::d3d::ShaderStage::Vertex, .modelMajor = 4};
//   source.inputs.push_back({"POSITION", 0, 0});
//   std::vector<uint8_t> blob = packer::WriteShaderContainer(source);

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d/ShaderContainer.h"

namespace packer {

struct ShaderSignatureSource {
  std::string semantic;  // at most 31 characters
  uint32_t semanticIndex;
  uint32_t registerIndex;
};

struct ShaderResourceSource {
  std::string name;
  platform::d3d::ShaderResourceKind kind;
  uint32_t registerIndex;
};

struct ShaderVariableSource {
  std::string name;
  uint32_t byteOffset;
  uint32_t byteSize;
};

struct ShaderConstantBufferSource {
  std::string name;
  uint32_t registerIndex;
  uint32_t byteSize;
  std::vector<ShaderVariableSource> variables;
};

struct ShaderContainerSource {
  platform::d3d::ShaderStage stage = platform::d3d::ShaderStage::Vertex;
  uint8_t modelMajor = 4;
  uint8_t modelMinor = 0;
  std::vector<ShaderSignatureSource> inputs;
  std::vector<ShaderSignatureSource> outputs;
  std::vector<ShaderResourceSource> resources;
  std::vector<ShaderConstantBufferSource> constantBuffers;
};

/// The container's bytes (a whole number of words). Names longer than the container holds
/// are cut.
std::vector<uint8_t> WriteShaderContainer(const ShaderContainerSource& source);

}  // namespace packer
