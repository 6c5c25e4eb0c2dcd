#pragma once
// Turns what a material pass record asks of the vertex streams (the shared stream request
// both back ends read) into the Direct3D 9 shader-input description the declaration cache
// fits formats to. Each request is converted once and kept for the cache's life.
//
//   zyn::MaterialShaderInputs inputs;
//   const zyn::PCShaderInputs* shader = inputs.Get(record.inputs[variant].Get());
//   zyn::PCStreamDecl* decl = declarations.GetForShader(format, *shader);

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/dx9/PCShaderInputs.h"

namespace zyn {

class StreamRequestDecl;

/// The usage code (1-16) of a vertex semantic: the named ones by their table, any other one
/// TEXCOORD 4 and on by `extraIndex` (capped at TEXCOORD 7).
uint16_t ShaderUsageCodeOf(uint32_t semantic, uint32_t extraIndex);

class MaterialShaderInputs {
 public:
  /// The description of `request` (key: its low hash word), or null for none.
  const PCShaderInputs* Get(const StreamRequestDecl* request);
  void Clear() { converted_.clear(); }
  size_t GetCount() const { return converted_.size(); }

 private:
  std::unordered_map<const StreamRequestDecl*, std::unique_ptr<uint32_t[]>> converted_;
};

}  // namespace zyn
