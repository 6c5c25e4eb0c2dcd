#pragma once
// Writes material data (version 19, "DtaM") exactly as the Direct3D 11 back end reads it
// (engine/render/dx11/materials/PCDX11MaterialData.h): the 112-byte header, the pass records,
// their tessellation records, texture bindings, constant registers and the name, with the
// relocations that turn their offsets into addresses and their shader-library and texture
// ids into resource addresses. A material file holds the shader libraries it names and its
// materials, one section each.
//
//   packer::MaterialSource ground{.id = 9600, .name = "ground"};
//   ground.passes.push_back({.kind = 0, .vertex = 9500, .pixel = 9501});
//   std::vector<uint8_t> drm = packer::WriteMaterialFile({.libraries = {...}, .materials = {ground}});

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

/// Section types of the loader: shader libraries, materials, textures.
constexpr uint8_t kShaderLibSectionType = 9;
constexpr uint8_t kMaterialDataSectionType = 10;
constexpr uint8_t kTextureResourceSectionType = 5;
/// Floats of one constant register.
constexpr uint32_t kMaterialFloatsPerRegister = 4;
/// A shader word the loader could not resolve (-1), written as it stands.
constexpr uint32_t kUnresolvedLibrary = 0xFFFFFFFFu;

struct MaterialTextureSource {
  uint32_t texture = 0;  ///< texture resource id; 0 none
  float mipBias = 0.0f;
  uint8_t kind = 0;  ///< 1-31; 0 none
  uint8_t slot = 0;
  uint16_t filter = 0;
};

/// One stage of a pass: its own textures and its constant registers (four floats each).
struct MaterialStageSource {
  std::vector<MaterialTextureSource> textures;
  std::vector<float> constants;
};

struct MaterialTessellationSource {
  uint32_t hull = 0;  ///< shader-library ids; 0 none
  uint32_t domain = 0;
  float startDistance = 0.0f;
  float fadeLength = 0.0f;
  float sizeValue = 0.0f;
  float distance = 0.0f;
  std::vector<float> hullConstants;
  std::vector<float> domainConstants;
};

struct MaterialPassSource {
  uint32_t kind = 0;    ///< pass kind 0-9
  uint32_t vertex = 0;  ///< shader-library ids; 0 none, kUnresolvedLibrary
  uint32_t pixel = 0;
  uint32_t mode = 0;  ///< the pass flags: bits 16-17 tessellation mode; slot 2 says how drawables are lit
  MaterialStageSource pixelStage;
  MaterialStageSource vertexStage;
  std::optional<MaterialTessellationSource> tessellation;
};

struct MaterialSource {
  uint32_t id = 0;
  std::string name;
  uint32_t word2 = 15;
  uint32_t blendWord = 0x07010010;
  uint32_t blendFactor = 0;
  uint16_t translucency = 0;
  uint32_t flagsA = 0;
  uint32_t flagsB = 0;
  uint32_t colour = 0xFF808080;
  uint32_t secondBlendWord = 0x06540541;
  uint8_t level = 127;
  uint8_t alphaReference = 127;
  std::array<uint32_t, 4> blendStates = {0xFF00000E, 0xFF00000E, 0xFFFF, 0};
  std::vector<MaterialPassSource> passes;
};

/// A streamed shader library whose entries each hold a trivial shader of the kind.
struct MaterialLibrarySource {
  uint32_t id = 0;
  uint32_t kindWord = 0;  ///< 1 pixel, 2 vertex, 3 hull, 4 domain
  uint32_t entries = 1;
};

struct MaterialFileSource {
  std::vector<MaterialLibrarySource> libraries;
  std::vector<MaterialSource> materials;
};

/// The material's section (type 10): its data and relocations.
SectionFileSection WriteMaterialSection(const MaterialSource& material);
/// The library's section (type 9): the kind word and a blob of `entries` shaders.
SectionFileSection WriteMaterialLibrarySection(const MaterialLibrarySource& library);
/// A section file of the libraries, then the materials (the first material is primary).
std::vector<uint8_t> WriteMaterialFile(const MaterialFileSource& file);

}  // namespace packer
