// An NPC hanging on or shuffling along a ledge is held to it after each physics step: the
// body part that grips (the definition's segment key) is put back on the followed ledge
// point, and the animation reads how far along the ledge the NPC is.
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"

namespace {

/// The motion source and label of the ledge hold.
constexpr uint32_t kLedgeFollowSource = 7;
const char* const kLedgeFollowLabel = "ledge markup follow";

}  // namespace

void NpcComponent::UpdateAfterPhysics() {
  if (instance == nullptr || dead || !active || !threat.SensesActive()) return;
  if (locomotion.ledgeJump.HasMarkup()) locomotion.FollowLedgeMarkup(npcData->ledgeFollowSegment);
}

void NpcLocomotion::FollowLedgeMarkup(int32_t segmentKey) {
  if (instance == nullptr || !ledgeJump.HasMarkup()) return;
  // A body without the segment is left where it is: there is nothing to hold to the ledge.
  zyn::Matrix segment;
  if (zyn::FindInstanceSegmentMatrix(instance, zyn::kSegmentKey, static_cast<int16_t>(segmentKey), segment)) {
    const zyn::Vector3 offset = zyn::vec::Sub(ledgeJump.Point(), segment.GetTranslation());
    owner->CorrectPosition(zyn::vec::Add(instance->position, offset), kLedgeFollowSource, kLedgeFollowLabel);
  }
  zyn::VariableRef(instance->handle, "npc_markup_segment_pos").SetFloat(ledgeJump.ParameterNearest(instance->position));
}
