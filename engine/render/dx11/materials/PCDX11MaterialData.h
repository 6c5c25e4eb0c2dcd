#pragma once
// The stored layout of a material's data as the Direct3D 11 back end reads it: a 112-byte
// header, then the pass records, their secondary (tessellation) records, texture bindings
// and constant registers that the header's words point into. Offsets inside the data are
// 32-bit address words, fixed up in place by the section loader; shader-library and texture
// words are resource addresses (or -1 for a shader the loader could not resolve).
//
//   const auto* header = reinterpret_cast<const zyn::MaterialDataHeader*>(data);
//   if (header->version == zyn::kMaterialDataVersion && header->magic == zyn::kMaterialDataMagic) ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class ShaderLibrary;
class RenderResource;
class StreamRequestDecl;

constexpr uint16_t kMaterialDataVersion = 19;
/// Bytes "DtaM".
constexpr uint32_t kMaterialDataMagic = 0x4D617444;
/// Pass kinds 0-9, one pass-record word each.
constexpr uint32_t kMaterialPassCount = 10;
/// A shader word the loader could not resolve.
constexpr uint32_t kUnresolvedShader = 0xFFFFFFFFu;
/// Tessellation modes: bits 16-17 of a pass record's mode word.
constexpr uint32_t kTessellationModeMask = 0x30000;
constexpr uint32_t kTessellationModeSize = 0x10000;
constexpr uint32_t kTessellationModeDistance = 0x20000;
constexpr uint32_t kTessellationModeAlways = 0x30000;
/// Flags A bit: the material is tessellated.
constexpr uint32_t kMaterialTessellated = 0x8000;

/// One texture a pass stage binds (16 bytes).
struct MaterialTextureBinding {
  Ptr32<RenderResource> texture;  ///< the texture resource, or null
  float mipBias;
  uint32_t reserved;
  uint8_t kind;  ///< texture kind 1-32 in the low 5 bits (0: none)
  uint8_t slot;  ///< the stage's sampler slot
  uint16_t filter;
};
static_assert(sizeof(MaterialTextureBinding) == 16);

/// The tessellation stages of a pass record and their distances (40 bytes).
struct MaterialSecondaryRecord {
  Ptr32<const ShaderLibrary> hull;    ///< 0 none, -1 unresolved
  Ptr32<const ShaderLibrary> domain;  ///< 0 none, -1 unresolved
  float startDistance;          ///< full tessellation up to here
  float fadeLength;             ///< fading to none over this length
  float sizeValue;              ///< modes 1 and 2: the distance is 16 times this
  float distance;               ///< mode 2: the distance when positive
  uint32_t hullRegisters;
  Ptr32<const uint8_t> hullConstants;  ///< 16 bytes a register
  uint32_t domainRegisters;
  Ptr32<const uint8_t> domainConstants;
};
static_assert(sizeof(MaterialSecondaryRecord) == 40);

/// One stage's textures: `ownCount` own ones, scene targets up to `sceneEnd`, then
/// `instanceCount` per-instance ones.
struct MaterialStageTextures {
  uint8_t reserved;
  uint8_t instanceCount;
  uint8_t ownCount;
  uint8_t sceneEnd;
  /// Entries of the binding array.
  uint32_t BindingCount() const { return uint32_t{sceneEnd} + instanceCount; }
};

/// One pass kind's shaders, textures and constants (68 bytes).
struct MaterialPassRecord {
  static constexpr uint32_t kInputListCount = 3;

  Ptr32<const ShaderLibrary> vertex;  ///< 0 none, -1 unresolved
  Ptr32<const ShaderLibrary> pixel;   ///< 0 none, -1 unresolved
  uint32_t mode;                ///< bits 16-17: tessellation mode
  MaterialStageTextures pixelTextures;
  Ptr32<const MaterialTextureBinding> pixelBindings;
  uint32_t pixelRegisters;
  Ptr32<const uint8_t> pixelConstants;
  MaterialStageTextures vertexTextures;
  Ptr32<const MaterialTextureBinding> vertexBindings;
  uint32_t vertexRegisters;
  Ptr32<const uint8_t> vertexConstants;
  /// Instance-constant ranges (first register, count): pixel A, vertex A, pixel B, vertex B.
  uint8_t instanceRanges[8];
  Ptr32<const MaterialSecondaryRecord> secondary;
  /// What the vertex shader variants (rigid, skinned, skinned with two sets) ask of the streams.
  Ptr32<const StreamRequestDecl> inputs[kInputListCount];
};
static_assert(sizeof(MaterialPassRecord) == 68);
static_assert(offsetof(MaterialPassRecord, mode) == 8 && offsetof(MaterialPassRecord, secondary) == 52);

/// The header of a material's data (112 bytes).
struct MaterialDataHeader {
  uint16_t version;  ///< 19
  uint16_t reserved0;
  uint32_t id;
  uint32_t word2;
  uint32_t blendWord;
  uint32_t blendFactor;
  uint16_t reserved1;
  uint16_t translucency;  ///< kind 0-5
  uint32_t flagsA;
  uint32_t flagsB;
  uint32_t colour;
  uint32_t secondBlendWord;
  uint8_t level;
  uint8_t alphaReference;
  uint8_t reserved2[2];
  uint32_t blendStates[4];
  Ptr32<const char> name;
  uint32_t reserved3;
  uint32_t magic;  ///< "DtaM"
  Ptr32<const MaterialPassRecord> passes[kMaterialPassCount];
};
static_assert(sizeof(MaterialDataHeader) == 112);
static_assert(offsetof(MaterialDataHeader, blendWord) == 12 && offsetof(MaterialDataHeader, translucency) == 22 &&
              offsetof(MaterialDataHeader, flagsA) == 24 && offsetof(MaterialDataHeader, colour) == 32 &&
              offsetof(MaterialDataHeader, level) == 40 && offsetof(MaterialDataHeader, blendStates) == 44 &&
              offsetof(MaterialDataHeader, name) == 60 && offsetof(MaterialDataHeader, magic) == 68 &&
              offsetof(MaterialDataHeader, passes) == 72);

}  // namespace zyn
