/*
 * Carries level logic's look changes to the override blocks of the render front's views. A set
 * call finds the view's block, wraps the set's bytes as a resource and passes on the layer its
 * header names, with the set's id as owner so that a later release can tell its own entries from
 * others. Shadow-split calls go straight to view 0.
 */
#include "game/render/RenderOverrides.h"

#include "engine/instance/Instance.h"
#include "engine/resource/DTPDataSection.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GraphicsOverrideBlock.h"

namespace zyn {
namespace {

// Shadow splits are overridden on the full-screen view alone.
constexpr int32_t kShadowSplitView = 0;

GraphicsOverrideResource ResourceOf(const OverrideSetData& set) { return {set.bytes, set.size}; }

// The override block of a view 0-8; null for any other index.
GraphicsOverrideBlock* BlockOf(int32_t view) {
  // Checked before the record is fetched: -1 or 9 gives null, and the set calls then return
  // without a change.
  if (view < 0 || view >= GameRender::kViewCount) return nullptr;
  return &GameRenderFront::Get().GetViewRecord(view).overrides;
}

// A set's owner word is its DTP id; depth-of-field entries focus on the instance's id.
int32_t OwnerOf(const OverrideSetData& set) { return static_cast<int32_t>(set.id); }
uint32_t ObjectOf(const Instance* instance) { return instance != nullptr ? instance->handle.uniqueId : 0; }

class GameRenderOverrides final : public RenderOverrides {
 public:
  void ApplyOverrideSet(int32_t view, const OverrideSetData& set, Instance* instance, uint32_t value, float fadeTime,
                        int32_t curve) override {
    GraphicsOverrideBlock* block = BlockOf(view);
    if (block == nullptr) return;
    // A set that was not found has no bytes and size 0, so its layer reads as -1 and it has no
    // entries to place.
    const GraphicsOverrideResource resource = ResourceOf(set);
    block->ApplyResource(resource, OwnerOf(set), ObjectOf(instance), value, fadeTime, curve, resource.Layer(),
                         nullptr);
  }
  void ApplyOverrideSetAt(int32_t view, const OverrideSetData& set, Instance* instance, uint32_t value,
                          float weight) override {
    GraphicsOverrideBlock* block = BlockOf(view);
    if (block == nullptr) return;
    const GraphicsOverrideResource resource = ResourceOf(set);
    block->ApplyResourceAtWeight(resource, OwnerOf(set), ObjectOf(instance), value, weight, resource.Layer(),
                                 nullptr);
  }
  void ReleaseOverrideSet(int32_t view, const OverrideSetData& set, float fadeTime, int32_t curve,
                          bool onlyOwn) override {
    GraphicsOverrideBlock* block = BlockOf(view);
    if (block == nullptr) return;
    const GraphicsOverrideResource resource = ResourceOf(set);
    // The release reads kinds and layer from the set again, so it needs the same bytes and id the
    // set was applied with.
    block->ReleaseResource(resource, OwnerOf(set), fadeTime, curve, resource.Layer(), onlyOwn);
  }
  void OverrideShadowSplits(int32_t mode, bool flag, float fadeTime, const float (&splits)[4]) override {
    // The block takes the flag first and the mode as its split count: mode 3 with flag true
    // arrives as flag 1, count 3.
    BlockOf(kShadowSplitView)->OverrideShadowSplits(flag ? 1 : 0, mode, splits, fadeTime);
  }
  void FadeOutShadowSplits(float fadeTime) override { BlockOf(kShadowSplitView)->ReleaseShadowSplits(fadeTime); }
  // A time of 0 ends the override at once instead of fading it.
  void SwitchOffShadowSplits() override { BlockOf(kShadowSplitView)->ReleaseShadowSplits(0.0f); }
  // The skydome is not tracked by the renderer yet.
  uint32_t CurrentSkydomeId() override { return 0; }
};

}  // namespace

OverrideSetData FindOverrideSet(uint32_t id) {
  OverrideSetData set;
  set.id = id;
  // The id is kept even when nothing is found, so test the bytes, not the id.
  set.bytes = static_cast<const uint8_t*>(FindDTPData(id, &set.size));
  return set;
}

ServiceSlot<RenderOverrides>& RenderOverridesSlot() {
  static GameRenderOverrides overrides;
  static ServiceSlot<RenderOverrides> slot(overrides, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
