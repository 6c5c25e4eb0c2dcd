/*
 * Binds one shader stage of a material pass record through the PCMaterialStates interface.
 * BindMaterialStage takes a view of the stage's half of the record, then walks its binding array
 * in three consecutive groups: own textures, scene textures and instance textures. The record's
 * own constants go up before the textures and the instance constants come last, so where registers
 * overlap the instance's values stay. Slots and registers beyond the stage's limits are dropped,
 * not reported.
 */
#include "engine/render/dx9/materials/PCMaterialStages.h"

#include <algorithm>
#include <array>

#include "engine/render/dx9/materials/PCMaterialStates.h"
#include "engine/render/immediate/MaterialParamBlock.h"

namespace zyn {

namespace {

constexpr uint32_t kFloatsPerRegister = 4;
constexpr uint32_t kCategoryMask = 0x1F;
constexpr uint32_t kVertexRegisterCountMask = 0xFFFF;
/// Instance-range bytes: first register, then count, for pixel A, vertex A, pixel B, vertex B.
constexpr uint32_t kPixelRangeA = 0;
constexpr uint32_t kVertexRangeA = 2;
constexpr uint32_t kPixelRangeB = 4;
constexpr uint32_t kVertexRangeB = 6;

// One stage's half of a pass record. It refers to the record's data without owning it, so it must
// not outlive the record.
struct StageView {
  const MaterialStageTextures& textures;
  const MaterialTextureBinding* bindings;
  uint32_t registers;
  const uint8_t* constants;
};

StageView ViewOf(MaterialStage stage, const MaterialPassRecord& record) {
  if (stage == MaterialStage::Pixel) {
    return {record.pixelTextures, record.pixelBindings.Get(), record.pixelRegisters, record.pixelConstants.Get()};
  }
  // Only the low 16 bits of the vertex word are the register count; the pixel count is used whole.
  return {record.vertexTextures, record.vertexBindings.Get(), record.vertexRegisters & kVertexRegisterCountMask,
          record.vertexConstants.Get()};
}

/// Uploads `count` registers at `first`, clipped to the stage's register file.
void Upload(MaterialStage stage, uint32_t first, const float* data, uint32_t count, PCMaterialStates& states) {
  const uint32_t file = stage == MaterialStage::Pixel ? kMaterialPixelRegisters : kMaterialVertexRegisters;
  // Rejecting `first` at or past the end also keeps the subtraction below from wrapping. A range
  // of 5 that starts 2 registers before the end uploads 2.
  if (first >= file || count == 0) return;
  count = std::min(count, file - first);
  if (stage == MaterialStage::Pixel) {
    states.SetPixelConstants(first, data, count);
  } else {
    states.SetVertexConstants(first, data, count);
  }
}

/// The device sampler of a binding's slot; false past the stage's samplers.
bool DeviceSamplerOf(MaterialStage stage, const MaterialTextureBinding& binding, uint32_t* sampler) {
  const uint32_t limit = stage == MaterialStage::Pixel ? kMaterialPixelSamplers : kMaterialVertexSamplers;
  if (binding.slot >= limit) return false;
  *sampler = stage == MaterialStage::Pixel ? binding.slot : kMaterialVertexSamplerBase + binding.slot;
  return true;
}

void Bind(MaterialStage stage, const MaterialTextureBinding& binding, RenderResource* texture, uint32_t filter,
          float mipBias, PCMaterialStates& states) {
  uint32_t sampler = 0;
  // A slot past the stage's samplers makes this a no-op.
  if (DeviceSamplerOf(stage, binding, &sampler)) states.BindTexture(sampler, texture, filter, mipBias);
}

/// Instance constants: `count` registers at `base + first` from parameter vectors
/// `vectorBase + first` on; vectors past the block (or without one) are zeros.
void UploadInstance(MaterialStage stage, uint32_t base, uint32_t vectorBase, const uint8_t* range,
                    const MaterialParamBlock* block, PCMaterialStates& states) {
  const uint32_t first = range[0];
  const uint32_t count = range[1];
  if (count == 0) return;
  // Zero-filled up front, so a vector skipped in the loop still uploads as zeros instead of
  // leaving an earlier draw's values in the register.
  std::array<float, kMaterialVertexRegisters * kFloatsPerRegister> values{};
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t vector = vectorBase + first + i;
    if (block == nullptr || vector >= MaterialParamBlock::kVectorCount) continue;
    const Vector4& v = block->vectors[vector];
    values[i * kFloatsPerRegister + 0] = v.x;
    values[i * kFloatsPerRegister + 1] = v.y;
    values[i * kFloatsPerRegister + 2] = v.z;
    values[i * kFloatsPerRegister + 3] = v.w;
  }
  // The range's first register shifts source and destination alike: first 3 and count 2 read
  // vectors vectorBase + 3 and + 4 into registers base + 3 and + 4.
  Upload(stage, base + first, values.data(), count, states);
}

}  // namespace

// With `includeOwnAndScene` false only the instance textures and instance constants are bound, and
// the own and scene groups keep whatever was bound before. `instance` and `block` may both be
// null: textures then come from the bindings, and the instance ranges are filled with zeros.
void BindMaterialStage(MaterialStage stage, const MaterialPassRecord& record, const MaterialInstanceTextures* instance,
                       const MaterialParamBlock* block, bool includeOwnAndScene, PCMaterialStates& states) {
  const StageView view = ViewOf(stage, record);
  const bool pixel = stage == MaterialStage::Pixel;
  // The array holds the scene end plus the instance count; the own group cannot reach past it.
  const uint32_t total = view.bindings != nullptr ? view.textures.BindingCount() : 0;
  // Group ends are clamped to the total, which is 0 without a binding array, so none of the loops
  // reads through a null pointer.
  const uint32_t ownEnd = std::min<uint32_t>(view.textures.ownCount, total);
  const uint32_t sceneEnd = std::min<uint32_t>(view.textures.sceneEnd, total);
  if (includeOwnAndScene) {
    if (view.constants != nullptr) {
      const uint32_t base = pixel ? kMaterialPixelConstantBase : kMaterialVertexConstantBase;
      Upload(stage, base, reinterpret_cast<const float*>(view.constants), view.registers, states);
    }
    // The global mip bias is added to the pixel stage's own textures only; scene and instance
    // textures use the binding's bias as it is.
    const float globalBias = pixel ? states.GetGlobalMipBias() : 0.0f;
    for (uint32_t i = 0; i < ownEnd; ++i) {
      const MaterialTextureBinding& binding = view.bindings[i];
      Bind(stage, binding, binding.texture.Get(), binding.filter, binding.mipBias + globalBias, states);
    }
    for (uint32_t i = ownEnd; i < sceneEnd; ++i) {
      const MaterialTextureBinding& binding = view.bindings[i];
      const uint32_t category = binding.kind & kCategoryMask;
      const bool swapped = category == kMaterialSwappedFilterCategory;
      // The pixel stage uses the binding's filter except for the swapped category, which gets 0.
      // The vertex stage is the reverse: 0 except for the swapped category.
      const uint32_t filter = (pixel != swapped) ? binding.filter : 0u;
      uint32_t sampler = 0;
      // A render target takes precedence. If there is none, the scene's texture of the category is
      // used, and after that the binding's own texture.
      if (DeviceSamplerOf(stage, binding, &sampler) &&
          states.BindSceneTarget(sampler, category, filter, binding.mipBias)) {
        continue;
      }
      RenderResource* texture = states.GetSceneTexture(category);
      if (texture == nullptr) texture = binding.texture.Get();
      Bind(stage, binding, texture, filter, binding.mipBias, states);
    }
  }
  // Starts at the scene end even when the groups before it were skipped, so the instance group
  // covers the same bindings in both modes.
  for (uint32_t i = sceneEnd; i < total; ++i) {
    const MaterialTextureBinding& binding = view.bindings[i];
    const uint32_t category = binding.kind & kCategoryMask;
    RenderResource* texture = nullptr;
    // Categories count from 1, so category 1 reads overrides[0]. Category 0 and those past the
    // table have no override and keep the binding's texture, as does a null override.
    if (instance != nullptr && category >= 1 && category <= kMaterialInstanceTextures) {
      texture = instance->overrides[category - 1];
    }
    if (texture == nullptr) texture = binding.texture.Get();
    Bind(stage, binding, texture, binding.filter, binding.mipBias, states);
  }
  // Each range is a pair of bytes, first register then count. The A ranges read the block from
  // vector 0 and the B ranges from kMaterialInstanceVectorB, each into its own base register.
  const uint8_t* ranges = record.instanceRanges;
  if (pixel) {
    UploadInstance(stage, kMaterialPixelInstanceBaseA, 0, ranges + kPixelRangeA, block, states);
    UploadInstance(stage, kMaterialPixelInstanceBaseB, kMaterialInstanceVectorB, ranges + kPixelRangeB, block, states);
  } else {
    UploadInstance(stage, kMaterialVertexInstanceBaseA, 0, ranges + kVertexRangeA, block, states);
    UploadInstance(stage, kMaterialVertexInstanceBaseB, kMaterialInstanceVectorB, ranges + kVertexRangeB, block,
                   states);
  }
}

}  // namespace zyn
