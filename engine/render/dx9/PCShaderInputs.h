#pragma once
// The input description a vertex shader's data carries: which vertex semantics it reads,
// with an alternative to try when a format lacks one, the usage it binds to, and the value
// it reads when neither is there.

#include <cstddef>
#include <cstdint>

namespace zyn {

struct PCShaderInput {
  /// Flag bit: the input is not part of the declaration.
  static constexpr uint8_t kFlagNotDeclared = 0x4;
  /// No alternative input.
  static constexpr int32_t kNoAlternative = -1;

  uint32_t semantic;     ///< VertexDecl::SemanticId of the semantic's name
  int32_t alternative;   ///< the index of the input to try instead, or kNoAlternative
  uint16_t usageCode;    ///< 1 to 16 (see the stream declarations)
  uint8_t flags;
  uint8_t unused;
  float defaultValue[4];
};
static_assert(sizeof(PCShaderInput) == 28 && offsetof(PCShaderInput, defaultValue) == 12);

/// The description's head; `count` inputs follow it.
struct PCShaderInputs {
  uint32_t key;
  uint32_t count;

  const PCShaderInput* Inputs() const { return reinterpret_cast<const PCShaderInput*>(this + 1); }
};
static_assert(sizeof(PCShaderInputs) == 8);

}  // namespace zyn
