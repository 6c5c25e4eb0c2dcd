/*
 * Keeps an instance's stream component, its relatives and its scene entities in step with the unit
 * it is in. The creation rules turn object header bits into two exclusive flags, following the
 * main unit or staying fixed in one. A move to a unit first updates the ids on the components,
 * then looks the unit up and moves the scene entities between cell groups. Ids change even when
 * the unit is not loaded, whereas a move to a unit's own cell group needs a loaded unit that has
 * one.
 */
#include "engine/instance/streaming/StreamMembership.h"

#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

// A placement whose scene flags have this bit puts its instance in the global cell group.
constexpr uint8_t kPlacementGlobalCellGroup = 0x1;

void TakeUnit(Instance& instance, uint16_t unitId) {
  StreamComponent* stream = GetStreamComponent(&instance);
  // Taking the same unit again must not touch the previous id: an instance that went from unit 3
  // to 5 and is given 5 once more still remembers 3, not 5.
  if (stream == nullptr || stream->currentUnitId == unitId) return;
  stream->previousUnitId = stream->currentUnitId;
  stream->currentUnitId = unitId;
}

// Goes down the whole hierarchy depth first. An instance without a stream component is passed
// over, but its children are still visited.
void TakeUnitWithChildren(Instance& instance, uint16_t unitId) {
  TakeUnit(instance, unitId);
  for (Instance* child = HierarchyFirstChildOf(&instance); child != nullptr; child = HierarchyNextSiblingOf(child)) {
    TakeUnitWithChildren(*child, unitId);
  }
}

/// The unit's own cell group; null for a sub-unit or a unit not loaded.
void* OwnCellGroup(const StreamUnit* unit) { return unit != nullptr && unit->parent == nullptr ? unit->cellGroup : nullptr; }

// Either source is enough: the object's second flag word, or the scene flags of the placement the
// instance was born from. Missing object data or a missing placement record counts as no.
bool BelongsToGlobalCellGroup(const Instance& instance) {
  if (instance.objectData != nullptr && (instance.objectData->flagWord & kObjectFollowsMainUnit) != 0) return true;
  const IntroComponent* intro = GetIntroComponent(&instance);
  return intro != nullptr && intro->placementRecord != nullptr &&
         (intro->placementRecord->sceneFlags & kPlacementGlobalCellGroup) != 0;
}

}  // namespace

void ApplyStreamCreationRules(StreamComponent& stream, const ObjectData* objectData) {
  const uint32_t first = objectData != nullptr ? objectData->headerFlags : 0;
  const uint32_t second = objectData != nullptr ? objectData->flagWord : 0;
  const bool asked = (first & kHeaderFollowsMainUnit) != 0 || (second & kObjectFollowsMainUnit) != 0;
  // Both flags are cleared first so that nothing from an earlier state survives; other stream
  // flags are kept. The cast narrows the int that the complement yields back to 16 bits.
  stream.streamFlags &= static_cast<uint16_t>(~(StreamComponent::kFollowsMainUnit | StreamComponent::kFixedUnit));
  if (asked && (second & ObjectData::kPlayerObject) == 0) stream.streamFlags |= StreamComponent::kFollowsMainUnit;
  // Has to come last, because it reads the FollowsMainUnit flag decided just above. An object with
  // both header bits ends up following, unless it is a player object, which ends up fixed.
  ApplyFixedUnitRule(stream, objectData);
}

void ApplyFixedUnitRule(StreamComponent& stream, const ObjectData* objectData) {
  const uint32_t first = objectData != nullptr ? objectData->headerFlags : 0;
  const bool follows = (stream.streamFlags & StreamComponent::kFollowsMainUnit) != 0;
  if (follows || (first & kHeaderFixedUnit) == 0) {
    stream.streamFlags &= static_cast<uint16_t>(~StreamComponent::kFixedUnit);
  } else {
    stream.streamFlags |= StreamComponent::kFixedUnit;
  }
}

void SetInstanceStreamUnit(Instance& instance, uint16_t unitId) {
  TakeUnitWithChildren(instance, unitId);
  const StreamUnit* unit = FindStreamUnit(unitId);
  DrawableScene& scene = DrawableSceneSlot().Get();
  if ((instance.flags & Instance::kAttached) != 0) {
    if (Instance* parent = instance.parent) {
      // Just the parent itself takes the unit here, not its other children or its own parent.
      TakeUnit(*parent, unitId);
      if (parent->spatialEntry != nullptr && OwnCellGroup(unit) != nullptr) {
        scene.MoveEntityToCellGroup(parent->spatialEntry, OwnCellGroup(unit));
      }
    }
  }
  if (instance.spatialEntry == nullptr) return;
  // The global group is tested before the unit's own, so such an instance stays global whichever
  // unit it enters, even one that is not loaded. Otherwise, with no cell group to go to, the
  // entity stays where it is.
  if (BelongsToGlobalCellGroup(instance)) {
    scene.MoveEntityToGlobalCellGroup(instance.spatialEntry);
  } else if (OwnCellGroup(unit) != nullptr) {
    scene.MoveEntityToCellGroup(instance.spatialEntry, OwnCellGroup(unit));
  }
}

}  // namespace zyn
