#pragma once
// The shader container: the blob every shader of both back ends is made from. The packer's
// shader writer (tools/packer/shaders) writes it; the recording device reads it back to know
// a shader's stage, model, signature, bound resources and constant-buffer layouts. The code
// body is trivial: nothing executes it.
//
//   ShaderContainerView view;
//   if (!ReadShaderContainer(bytes, size, &view)) ...   // refused: a broken blob
//   view.header->stage, view.inputs[i].semantic, view.constantBuffers[c].byteSize ...
//
// Layout (little-endian words): an 80-byte header; then the tables the header places (input
// and output signature elements, resource bindings, constant buffers, their variables), then
// the code body. The shader model sits at bytes 76 (minor) and 77 (major), where the back
// ends read it from the code they are handed.

#include <cstddef>
#include <cstdint>

namespace platform::d3d {

constexpr uint32_t kShaderContainerMagic = 0x43485356u;  // "VSHC"
constexpr size_t kShaderNameBytes = 32;                  // names NUL-terminated within
/// Bytes of a blob up to and including the model's major byte.
constexpr size_t kShaderModelBytes = 78;

enum class ShaderStage : uint32_t { Vertex = 0, Pixel = 1, Geometry = 2, Hull = 3, Domain = 4, Compute = 5 };
constexpr uint32_t kShaderStageCount = 6;

enum class ShaderResourceKind : uint32_t { Texture = 0, Sampler = 1, ConstantBuffer = 2, UnorderedAccess = 3 };
constexpr uint32_t kShaderResourceKindCount = 4;

/// A table's place in the blob.
struct ShaderTableSpan {
  uint32_t count;
  uint32_t offset;  // from the blob's start
};
static_assert(sizeof(ShaderTableSpan) == 8);

struct ShaderContainerHeader {
  uint32_t magic;
  uint32_t totalBytes;
  uint32_t stage;                 // ShaderStage
  ShaderTableSpan inputs;         // ShaderSignatureElement
  ShaderTableSpan outputs;        // ShaderSignatureElement
  ShaderTableSpan resources;      // ShaderResourceBinding
  ShaderTableSpan constantBuffers;  // ShaderConstantBufferLayout
  ShaderTableSpan variables;      // ShaderConstantVariable, indexed by the buffers
  ShaderTableSpan code;           // count = bytes
  uint8_t reserved[16];
  uint8_t modelMinor;  // byte 76
  uint8_t modelMajor;  // byte 77
  uint8_t reserved2[2];
};
static_assert(sizeof(ShaderContainerHeader) == 80);
static_assert(offsetof(ShaderContainerHeader, modelMinor) == 76);
static_assert(offsetof(ShaderContainerHeader, modelMajor) == 77);

/// One element of an input or output signature.
struct ShaderSignatureElement {
  char semantic[kShaderNameBytes];  // "POSITION", "TEXCOORD" ...
  uint32_t semanticIndex;
  uint32_t registerIndex;
};
static_assert(sizeof(ShaderSignatureElement) == 40);

/// One resource the shader binds.
struct ShaderResourceBinding {
  char name[kShaderNameBytes];
  uint32_t kind;  // ShaderResourceKind
  uint32_t registerIndex;
};
static_assert(sizeof(ShaderResourceBinding) == 40);

struct ShaderConstantBufferLayout {
  char name[kShaderNameBytes];
  uint32_t registerIndex;
  uint32_t byteSize;
  uint32_t firstVariable;  // into the variable table
  uint32_t variableCount;
};
static_assert(sizeof(ShaderConstantBufferLayout) == 48);

struct ShaderConstantVariable {
  char name[kShaderNameBytes];
  uint32_t byteOffset;  // within its buffer
  uint32_t byteSize;
};
static_assert(sizeof(ShaderConstantVariable) == 40);

/// A checked blob's tables, pointing into the caller's bytes (4-byte aligned or not: read
/// through memcpy-safe types only).
struct ShaderContainerView {
  const ShaderContainerHeader* header = nullptr;
  const ShaderSignatureElement* inputs = nullptr;
  const ShaderSignatureElement* outputs = nullptr;
  const ShaderResourceBinding* resources = nullptr;
  const ShaderConstantBufferLayout* constantBuffers = nullptr;
  const ShaderConstantVariable* variables = nullptr;
  const uint8_t* code = nullptr;
  /// Model as major x 10 + minor (50 for 5.0).
  uint32_t Model() const { return header->modelMajor * 10u + header->modelMinor; }
};

/// Checks a blob and fills the view: false (view untouched) when the blob is shorter than
/// its header or its total, the magic or stage is wrong, a table lies outside the blob or
/// overlaps the header, a name is not terminated, a resource kind is unknown, a buffer's
/// variables lie outside the variable table or a variable outside its buffer. `bytes` must
/// be 4-byte aligned.
bool ReadShaderContainer(const uint8_t* bytes, size_t size, ShaderContainerView* view);

}  // namespace platform::d3d
