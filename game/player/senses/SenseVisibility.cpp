// The line-of-sight test of sense candidates: a ray from the player's view camera or eyes to
// the candidate's focus point, run on one frame in kStaggerPeriod per node and cached between.

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/senses/SenseTargetList.h"
#include "game/player/senses/SenseVisibility.h"
#include "game/player/senses/SenseWorld.h"
#include "game/player/services/camera/PlayerCameraService.h"

namespace zyn {

bool SenseRayTest(Instance* looker, Instance& target, const Vector3& start, const Vector3& end, bool alternativeMask) {
  RayQuery query = {};
  query.start = start;
  query.end = end;
  GetCollisionWorld().RayCastQuery(alternativeMask ? SenseTargetList::kSightMaskAlternative : SenseTargetList::kSightMask,
                                   &query, looker);
  if (query.kind == RayQuery::kNothing) return true;
  // An instance whose slot does not block the sight lets the ray through; a shape of the
  // candidate, or of a child of it, is the candidate seen. Static geometry blocks it.
  if (query.instance != nullptr && !GetSenseWorld().BlocksSight(*query.instance)) return true;
  const bool shape = query.kind == RayQuery::kSphere || query.kind == RayQuery::kBox || query.kind == RayQuery::kCapsule;
  return shape && query.instance != nullptr && (query.instance == &target || query.instance->parent == &target);
}

bool SenseTargetList::CheckVisibility(Instance* owner, SenseTargetNode& node) {
  constexpr uint8_t kSeen = SenseTargetEntry::kVisible | SenseTargetEntry::kVisibilityTested;
  if (active == nullptr || (active->flags & kSenseNeedsSight) == 0) {
    node.entry.visibility = kSeen;
    return true;
  }
  if (SenseFrameCounter() % kStaggerPeriod != static_cast<uint32_t>(node.entry.phase))
    return (node.entry.visibility & SenseTargetEntry::kVisible) != 0;
  Instance* target = GetInstance(node.entry.handle);
  bool visible = false;
  if (target != nullptr && owner != nullptr) {
    const Vector3 end = SenseFocusPoint(*target, node.entry.key);
    const bool alternative = (active->secondFlags & kSenseAlternativeMask) != 0;
    // The eye object is the owner's own instance here: the player looks with her body.
    Instance* looker = owner;
    bool tried = false;
    PlayerCameraView view;
    if ((active->flags & kSenseSightFromCamera) != 0 && GetPlayerCameraService().GetView(*owner, &view)) {
      Vector3 start = view.world.GetTranslation();
      start.w = 0.0f;
      visible = SenseRayTest(looker, *target, start, end, alternative);
      tried = true;
    }
    if (!visible && ((active->flags & kSenseSightFromEyes) != 0 || !tried)) {
      Vector3 eye = looker->position;
      eye.w = 0.0f;
      eye.z += PlayerRecordView(owner).F32(PlayerRecordField::kSenseEyeHeight);
      visible = SenseRayTest(looker, *target, eye, end, alternative);
    }
  }
  node.entry.visibility = visible ? kSeen : SenseTargetEntry::kVisibilityTested;
  return visible;
}

}  // namespace zyn
