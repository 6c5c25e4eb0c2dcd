#include "game/npc/locomotion/NpcInstanceStep.h"

#include "engine/instance/InstanceFrameParts.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/NpcComponent.h"

namespace {

// The parts in force, with the NPC step in front.
class NpcFrameParts final : public zyn::InstanceFrameParts {
 public:
  explicit NpcFrameParts(zyn::InstanceFrameParts& next) : next_(next) {}
  uint32_t Features() override { return next_.Features(); }
  int32_t GameMode() override { return next_.GameMode(); }
  bool IsWorldFrozen() override { return next_.IsWorldFrozen(); }
  float FrameScale() override { return next_.FrameScale(); }
  float LevelMinimumHeight() override { return next_.LevelMinimumHeight(); }
  bool IsOnline() override { return next_.IsOnline(); }
  bool FindSlowedScale(zyn::Instance& instance, float& scale) override { return next_.FindSlowedScale(instance, scale); }
  bool DrawsNearOnly(zyn::Instance& instance) override { return next_.DrawsNearOnly(instance); }
  void UpdateNpc(zyn::Instance& instance, zyn::TransformComponent* transform) override {
    // The parts in force keep their own step after the NPC's.
    UpdateNpcInstance(instance, transform);
    next_.UpdateNpc(instance, transform);
  }
  void UpdateModifiable(zyn::Instance& instance, void* timing) override { next_.UpdateModifiable(instance, timing); }
  void RunPlayerCinematicStep(zyn::Instance& instance) override { next_.RunPlayerCinematicStep(instance); }
  void UpdateUberAnimation(zyn::Instance& instance, float scale, void* timing) override {
    next_.UpdateUberAnimation(instance, scale, timing);
  }
  bool IsAnimationJobInFlight(zyn::Instance& instance) override { return next_.IsAnimationJobInFlight(instance); }
  void FlushAnimation() override { next_.FlushAnimation(); }
  void SaveDespawnedState(zyn::Instance& instance, uint16_t unitId) override { next_.SaveDespawnedState(instance, unitId); }

 private:
  zyn::InstanceFrameParts& next_;
};

}  // namespace

void UpdateNpcInstance(zyn::Instance& instance, zyn::TransformComponent* transform) {
  NpcComponent* npc = GetInstanceNpcComponent(&instance);
  if (npc == nullptr) return;
  npc->SyncInstanceWithMover();
  if (transform != nullptr) transform->flags |= zyn::TransformComponent::kDirty;
}

void InstallNpcInstanceStep() {
  zyn::ServiceSlot<zyn::InstanceFrameParts>& slot = zyn::InstanceFramePartsSlot();
  // Once in front is enough: a second step would sync every NPC twice a frame.
  if (dynamic_cast<NpcFrameParts*>(&slot.Get()) != nullptr) return;
  // Lives as long as the process: the slot may hold it to the end.
  slot.Install(*new NpcFrameParts(slot.Get()));
}
