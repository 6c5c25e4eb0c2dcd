#pragma once
// The target callbacks of the player's traversal limb locks: a hand or foot on the closest
// point of her target markup (lock callback kind 5), on the edge of a moving markup she
// walks (kind 6), on a ladder rung (kind 7) and on the surface along the limb toward bone 1
// (kind 10). Her limb-lock set-up installs them on the locks whose definitions name those
// kinds; each answers the world point the limb locks to.
//
//   zyn::LimbTargetLock lock = {bone, lockId, bonePosition, offset, current};
//   const zyn::Vector3 out = zyn::LimbTarget::LadderRung(*player, lock);

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Vector.h"

namespace zyn {

class GenericLimbLockController;
class Player;

/// What a target callback reads of its lock: the chain's end bone and where it stands, the
/// lock id, the lock's target offset and the target it holds now.
struct LimbTargetLock {
  int32_t bone;
  uint16_t lockId;
  Vector3 bonePosition;
  Vector3 targetOffset;
  Vector3 currentTarget;
};

namespace LimbTarget {

/// Lock callback kinds of her limb-lock definitions (kind 10: LimbLock_Kind10Target).
inline constexpr uint32_t kMarkupClosestPoint = 5, kMovingMarkupEdge = 6, kLadderRung = 7, kProbeTowardBoneOne = 10;
/// The two foot locks the moving-edge target places on either end of her segment.
inline constexpr uint16_t kLeadingFootLock = 59, kTrailingFootLock = 60;

/// The first segment's point closest to the bone (clamped) plus the target offset turned by
/// her rotation. Without a target markup the limb keeps its target.
Vector3 MarkupClosestPoint(const Player& player, const LimbTargetLock& lock);
/// On the rung nearest the bone's height (spacing rounded), the point of the rung closest to
/// the bone, moved up the ladder (and, for other bones than the two tuning bones, out of its
/// plane). Without a target markup the limb keeps its target.
Vector3 LadderRung(const Player& player, const LimbTargetLock& lock);
/// A foot 20 in from an end of the segment she walks on a moving markup (or on the markup
/// beside it past her end), looking a tenth of a segment ahead while an air attach is under
/// way. Zero without a target or on one without markup flag 30; other locks keep their
/// target.
Vector3 MovingMarkupEdge(const Player& player, const LimbTargetLock& lock);

/// A lock bound to its target callback, owned by her limb-lock store.
struct Binding {
  Player* player;
  GenericLimbLockController* lock;
  uint16_t lockId;
  uint32_t kind;
};
/// Installs the callback of `kind` (5-7 or 10) on the lock; false (nothing installed) for
/// other kinds. The binding is kept in `bindings`.
bool Install(Player& player, GenericLimbLockController& lock, uint16_t lockId, uint32_t kind,
             std::vector<std::unique_ptr<Binding>>& bindings);

}  // namespace LimbTarget
}  // namespace zyn
