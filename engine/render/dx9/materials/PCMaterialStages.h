#pragma once
// Binds one stage of a material pass record: its own constants and textures, the scene's
// textures, the instance textures and the instance constants. Every index and count comes
// from the record's bytes, so each is checked against what it indexes: samplers outside the
// stage's range are skipped, uploads are clipped to the register file and parameter vectors
// past the block read as zeros.
//
//   zyn::BindMaterialStage(zyn::MaterialStage::Vertex, record, &instanceTextures, block, true, states);

#include <cstdint>

#include "engine/render/dx11/materials/PCDX11MaterialData.h"

namespace zyn {

class PCMaterialStates;
class RenderResource;
struct MaterialParamBlock;

enum class MaterialStage : uint8_t { Pixel, Vertex };

/// Samplers a stage can bind.
constexpr uint32_t kMaterialPixelSamplers = 16;
constexpr uint32_t kMaterialVertexSamplers = 4;
/// The device sampler of vertex sampler 0.
constexpr uint32_t kMaterialVertexSamplerBase = 257;
/// Constant registers of the two files.
constexpr uint32_t kMaterialPixelRegisters = 224;
constexpr uint32_t kMaterialVertexRegisters = 256;
/// Where a stage's own constants start.
constexpr uint32_t kMaterialPixelConstantBase = 100;
constexpr uint32_t kMaterialVertexConstantBase = 25;
/// Where instance constants A and B start, and the parameter vector B reads from.
constexpr uint32_t kMaterialPixelInstanceBaseA = 132;
constexpr uint32_t kMaterialPixelInstanceBaseB = 116;
constexpr uint32_t kMaterialVertexInstanceBaseA = 57;
constexpr uint32_t kMaterialVertexInstanceBaseB = 41;
constexpr uint32_t kMaterialInstanceVectorB = 8;
/// The scene-texture category whose filter word swaps between the stages.
constexpr uint32_t kMaterialSwappedFilterCategory = 11;
/// Instance texture overrides, one per category 1-5.
constexpr uint32_t kMaterialInstanceTextures = 5;

/// The instance's texture overrides (null where it sets none).
struct MaterialInstanceTextures {
  RenderResource* overrides[kMaterialInstanceTextures] = {};
};

/// Binds the stage of `record`; the own constants, own and scene textures only with
/// `includeOwnAndScene`. A null `block` uploads zeros for the instance constants.
void BindMaterialStage(MaterialStage stage, const MaterialPassRecord& record, const MaterialInstanceTextures* instance,
                       const MaterialParamBlock* block, bool includeOwnAndScene, PCMaterialStates& states);

}  // namespace zyn
