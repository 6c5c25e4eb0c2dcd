/*
 * Provides the fallback render device, scene, effects and highlights, each behind a slot that
 * starts out with it. The fallbacks hand out null models, matrix states and entities, so a
 * drawable built on them must test for null. Two parts do real work even so: the free functions
 * that pack pass bits and stencil words, and the skinning records, which come from a ring inside
 * the device and go on to the job workers.
 */
#include "engine/instance/drawing/DrawableRender.h"

#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/drawing/SkinningJobs.h"

namespace zyn {

namespace {

class LeastDrawableRenderDevice final : public DrawableRenderDevice {
 public:
  RenderModelInstance* CreateRenderModelInstance(const ObjectModel&) override { return nullptr; }
  RenderModelInstance* CreateRenderModelInstanceOfResource(uint32_t) override { return nullptr; }
  IMatrixState* CreateMatrixState() override { return nullptr; }
  uint32_t CurrentFrameIndex() override { return 0; }
  float ViewLodFactor() override { return 1.0f; }
  Vector3 CameraPosition() override { return {}; }
  float ScaleLodDistance(float distance, float factor) override { return distance * factor; }
  uint32_t MaterialPassBit(uint32_t which) override { return RenderCoreMaterialPassBit(which); }
  bool IsHighlightModeActive() override { return false; }
  bool HidesPlayerHairGroupsLow() override { return false; }
  StencilState PackStencil(uint32_t comparison, uint32_t passOperation, uint32_t reference) override {
    return PackRenderCoreStencil(comparison, passOperation, reference);
  }
  // A ring of records stands in for the frame memory: a record lives until its drawable's
  // next draw, and there is at most one per drawable in a frame.
  SkinningRecord* AllocateSkinningRecord() override {
    // The interface allows null, but this device always yields a record. Its old contents are
    // still there, so the caller has to fill in each field before queueing it.
    SkinningRecord* record = &records_[next_];
    next_ = (next_ + 1) % kInstanceSlotCount;
    return record;
  }
  void QueueSkinningJob(SkinningRecord& record) override { QueueSkinningRecordJob(record); }
  void DrawList(const DrawListCall&, const uint32_t*, uint32_t) override {}

 private:
  SkinningRecord records_[kInstanceSlotCount] = {};
  uint32_t next_ = 0;
};

class LeastDrawableScene final : public DrawableScene {
 public:
  SceneEntity* CreateEntity(Instance&, InstanceDrawable&) override { return nullptr; }
  void ReleaseEntity(SceneEntity*) override {}
  void UpdateEntity(SceneEntity*, const DrawableSceneUpdate&) override {}
  void SetEntityFlags(SceneEntity*, uint32_t, uint32_t) override {}
  void MoveEntityToCellGroup(SceneEntity*, void*) override {}
  void MoveEntityToGlobalCellGroup(SceneEntity*) override {}
};

class LeastDrawableEffects final : public DrawableEffects {
 public:
  bool FindFade(Instance&, float&, uint8_t&) override { return false; }
  bool ForcesDraw(Instance&) override { return false; }
};

class LeastDrawableHighlights final : public DrawableHighlights {
 public:
  bool IsHighlightedPlayerPart(Instance&) override { return false; }
  bool IsHeldByFirstLocalPlayer(Instance&) override { return false; }
  void RegisterOutline(const IntroRecord&, RenderModelInstance*, SceneEntity*) override {}
};

}  // namespace

// Gives 0x10, 0x20 and 0x40 for 0, 1 and 2.
uint32_t RenderCoreMaterialPassBit(uint32_t which) { return 1u << (which + 4); }

// The enable bit is bit 0, the comparison starts at bit 1 and the operation at bit 4, so a
// comparison above 7 would spill into the operation. Comparison 3, operation 2 and reference 5
// give {0x27, 5, 0x505}.
StencilState PackRenderCoreStencil(uint32_t comparison, uint32_t passOperation, uint32_t reference) {
  return {{1u | (comparison << 1) | (passOperation << 4), reference, reference | (reference << 8)}};
}

ServiceSlot<DrawableRenderDevice>& DrawableRenderDeviceSlot() {
  // The fallback is declared before the slot that is constructed from it, and both are made on
  // first use, so callers in other static initialisers find them ready.
  static LeastDrawableRenderDevice least;
  static ServiceSlot<DrawableRenderDevice> slot(least);
  return slot;
}

ServiceSlot<DrawableScene>& DrawableSceneSlot() {
  static LeastDrawableScene least;
  static ServiceSlot<DrawableScene> slot(least);
  return slot;
}

ServiceSlot<DrawableEffects>& DrawableEffectsSlot() {
  static LeastDrawableEffects least;
  static ServiceSlot<DrawableEffects> slot(least);
  return slot;
}

ServiceSlot<DrawableHighlights>& DrawableHighlightsSlot() {
  static LeastDrawableHighlights least;
  static ServiceSlot<DrawableHighlights> slot(least);
  return slot;
}

}  // namespace zyn
