/*
 * Supplies the answers an animated component gets until the game installs its own parts, and the
 * clip lookup through an owner's object record. The fallback forwards its clip request to that
 * lookup; its other answers are constants or empty bodies. Callers reach whichever parts are in
 * force through the service slot.
 */
#include "engine/anim/graph/components/AnimatedComponentParts.h"

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/resource/AnimationTable.h"

namespace zyn {

const AnimClip* ObjectListClip(const Instance* owner, uint16_t index) {
  if (owner == nullptr || owner->objectData == nullptr) return nullptr;
  const ObjectRecord* record = FindObjectRecord(owner->objectData->objectId);
  if (record == nullptr || record->data == nullptr) return nullptr;
  const ObjectSectionData& data = *record->data;
  const AnimationListRecord* rows = data.animations.Get();
  // The index is checked before the row is read: with an animationCount of 3, index 3 already
  // gives null. A row whose id is 0 holds no clip.
  if (rows == nullptr || index >= data.animationCount || rows[index].id == 0) return nullptr;
  // The row's id, loaded and accepted by the clip check, else none.
  return static_cast<const AnimClip*>(GetAnimationData(rows[index].id));
}

namespace {

class LeastAnimatedComponentParts final : public AnimatedComponentParts {
 public:
  uint32_t Milliseconds() override { return 0; }
  float FrameTime() override { return 1.0f; }
  const AnimClip* GetClip(Instance* owner, uint16_t index) override { return ObjectListClip(owner, index); }
  EventTrack GetClipEvents(Instance*, uint16_t) override { return {}; }
  void ApplyExtraTracks(Instance*, const AnimExtraTrackArea&, uint32_t, bool) override {}
  void MarkTransformsChanged(Instance*) override {}
  bool TestCondition(Instance*, int32_t) override { return false; }
  AnimLevelInputs LevelInputs(Instance*) override { return {true, true, 0.0f}; }
  Instance* FindSourceInstance(Instance*, uint32_t) override { return nullptr; }
  void RunAnimationEventScript(Instance*, int32_t) override {}
};

}  // namespace

ServiceSlot<AnimatedComponentParts>& AnimatedComponentPartsSlot() {
  // Constructed before the slot that refers to it, so it is also destroyed after it.
  static LeastAnimatedComponentParts least;
  static ServiceSlot<AnimatedComponentParts> slot(least);
  return slot;
}

}  // namespace zyn
