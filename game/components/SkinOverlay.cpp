/*
 * Keeps per-region overlay amounts for skin layers and spreads them as weights over the bones of a
 * drawable. Attach fetches each region's bone ranges and sets the layer keys; SetAmount stores an
 * amount and writes it to the bone weights at once. Update, when something has changed, decays the
 * amounts and passes the weight table to the drawable.
 */
#include "game/components/SkinOverlay.h"

#include <algorithm>

#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/FrameTimeScale.h"

namespace zyn {

namespace skin_overlay {

// The drawable takes the weights of layers 0 and 1 (lanes x and y); z and w keep theirs.
constexpr uint32_t kRenderedLanes = 0x3;

float& Lane(Vector4& vector, uint32_t layer) {
  switch (layer) {
    case 0: return vector.x;
    case 1: return vector.y;
    case 2: return vector.z;
    default: return vector.w;
  }
}

}  // namespace skin_overlay

ServiceSlot<SkinRegionSource>& SkinRegionSourceSlot() {
  static LeastSkinRegionSource least;
  static ServiceSlot<SkinRegionSource> slot(least);
  return slot;
}

// Clears weights and amounts but keeps keys and bone ranges; the dirty flag makes the next Update
// send the zeros.
void SkinOverlay::Reset() {
  std::fill(std::begin(weights_), std::end(weights_), Vector4{0.0f, 0.0f, 0.0f, 0.0f});
  for (Region& region : regions_) std::fill(std::begin(region.amounts), std::end(region.amounts), 0.0f);
  dirty_ = true;
}

void SkinOverlay::SetKeys(const uint32_t (&keys)[kLayers]) {
  for (Region& region : regions_) std::copy(std::begin(keys), std::end(keys), region.keys);
  Reset();
}

void SkinOverlay::Attach(Instance* newInstance, const uint32_t (&keys)[kLayers]) {
  instance_ = newInstance;
  SkinRegionSource& source = SkinRegionSourceSlot().Get();
  for (uint32_t r = 0; r < kRegions; ++r) {
    // The range pointers are kept, not copied, so the source's tables must outlive their use here.
    // A null instance clears them, and ApplyLayer then does nothing.
    regions_[r].bones = instance_ != nullptr ? source.GetSkinRegionBones(*instance_, static_cast<int32_t>(r)) : nullptr;
  }
  SetKeys(keys);
}

bool SkinOverlay::SetAmount(uint32_t key, int32_t region, float amount) {
  // Callers loop over the regions themselves: anything outside the eleven is a caller's slip.
  if (region < 0 || region >= static_cast<int32_t>(kRegions)) return false;
  Region& target = regions_[region];
  for (uint32_t layer = 0; layer < kLayers; ++layer) {
    // Layers may share a key, so the loop goes on after a match. The result is true for any valid
    // region, even if no layer has the key.
    if (target.keys[layer] != key) continue;
    target.amounts[layer] = amount;
    dirty_ = true;
    ApplyLayer(static_cast<uint32_t>(region), layer);
  }
  return true;
}

void SkinOverlay::ApplyLayer(uint32_t region, uint32_t layer) {
  // Only the weight is clamped to 0..1; the stored amount is not, so 1.5 gives full weight until
  // decay brings it below 1.
  const float weight = std::max(std::min(regions_[region].amounts[layer], 1.0f), 0.0f);
  const SkinRegionBone* bones = regions_[region].bones;
  if (bones == nullptr) return;
  // A negative first or last bone ends the range list.
  for (const SkinRegionBone* entry = bones; entry->firstBone >= 0 && entry->lastBone >= 0; ++entry) {
    // The entry's own weight only switches the range on or off; it does not scale the result.
    if (!(entry->weight > 0.0f) || entry->lastBone < entry->firstBone) continue;
    // The model's ranges may run past the table: those bones have no entry to weigh.
    const int32_t last = std::min<int32_t>(entry->lastBone, static_cast<int32_t>(kWeightEntries) - 1);
    for (int32_t bone = entry->firstBone; bone <= last; ++bone) skin_overlay::Lane(weights_[bone], layer) = weight;
  }
}

void SkinOverlay::Decay(float frames) {
  for (uint32_t r = 0; r < kRegions; ++r) {
    for (uint32_t layer = 0; layer < kLayers; ++layer) {
      float& amount = regions_[r].amounts[layer];
      // A layer whose key is 0 keeps its amount.
      if (!(amount > 0.0f) || regions_[r].keys[layer] == 0) continue;
      ApplyLayer(r, layer);
      amount = std::clamp(amount - kDecayPerFrame * frames, 0.0f, kMaxAmount);
    }
  }
}

void SkinOverlay::Update(float dt) {
  if (!dirty_) return;
  // Converts elapsed time to frames, so a step twice as long as one frame decays twice as much.
  Decay(dt / FrameTimeScale::kSecondsPerFrame);
  if (InstanceDrawable* drawable = InstanceDrawable::Of(instance_)) {
    if (RenderModelInstance* model = drawable->GetRenderModel()) model->SetParamVector(0, kColour);
    drawable->SetParamVectors(weights_, skin_overlay::kRenderedLanes, kWeightEntries);
  }
  dirty_ = false;
}

}  // namespace zyn
