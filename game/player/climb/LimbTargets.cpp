/*
 * Answers the world point a player's limb lock should reach. Install ties a controller to a
 * Binding and hands the controller a raw pointer to it; TargetOf gets that pointer back, copies
 * the controller's state into a LimbTargetLock and picks the target function by the binding's
 * kind. The target functions read the player, her markup and that snapshot. Where a segment lookup
 * fails they answer the lock's current target, so the limb keeps its place instead of jumping.
 */
#include "game/player/climb/LimbTargets.h"

#include <cmath>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/core/math/Geometry.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/LadderGeometry.h"
#include "game/player/conditions/MarkupFlagBits.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/LimbLockKind10Target.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn::LimbTarget {

namespace {

using activity::AddScaled;
using activity::NormalOrZero;
using activity::Sub;

// Tuning: the two bones the rung target places differently, their lift up the ladder, and
// the other bones' offsets out of the ladder plane and up it.
constexpr uint32_t kFirstRungBone = 964, kSecondRungBone = 984;
constexpr uint32_t kRungBoneLift = 2356;
constexpr uint32_t kRungOutward = 2348, kRungLift = 2352;
// A rung is taken at the nearest spacing: half a spacing rounds up.
constexpr float kRungRounding = 0.5f;
// The moving-edge markup flag, how far ahead an air attach looks (segments) and how far in
// from the segment's end the foot goes.
constexpr uint32_t kMovingEdgeBit = 30;
constexpr float kAirLookAhead = 0.1f;
constexpr float kEdgeInset = 20.0f;

// The segment's ends, false when the markup has none.
bool Segment(const Markup& markup, int32_t index, Vector3* a, Vector3* b) { return markup.GetSegment(index, a, b); }

// Steps 20 from `end` toward `toward`: end (0, 0, 0) and toward (100, 0, 0) give (20, 0, 0). The
// argument order decides which end is used, so (b, a) insets the segment's far end and (a, b) its
// near one.
Vector3 InFrom(const Vector3& end, const Vector3& toward) {
  return AddScaled(end, NormalOrZero(Sub(toward, end)), kEdgeInset);
}

StateControl* FirstController(const Player& player) {
  return player.stateControl != nullptr ? player.stateControl->Controller(0) : nullptr;
}

// The edge while an air attach is under way: a tenth of a segment ahead by the mirror bit.
Vector3 AirAttachEdge(const Player& player, const LimbTargetLock& lock, const Markup& target, bool mirrored) {
  const float t = player.attachParameter;
  const auto count = static_cast<float>(target.segmentCount);
  const bool closed = (target.flags & Markup::kClosedLoop) != 0;
  float u = t + (mirrored ? kAirLookAhead : -kAirLookAhead);
  // Brings u back onto the markup. With 3 segments, t = 2.95 mirrored gives 3.05, which wraps to
  // 0.05 on a closed loop and stops at 3 on an open one.
  if (std::floor(u) >= count) u = closed ? u - count : count;
  // The same at the start: t = 0.05 unmirrored gives -0.05, which becomes 2.95 on a closed loop of
  // 3 and 0 on an open one.
  if (u < 0.0f) u = closed ? u + count : 0.0f;
  const Markup* adjacent = player.adjacentMarkup;
  Vector3 a, b;
  if (lock.lockId == kLeadingFootLock) {
    bool found = false;
    if (!mirrored) {
      found = Segment(target, static_cast<int32_t>(std::floor(u)), &a, &b);
    } else if (t < 1.0f) {
      // She is still on the first segment, so the one before it is the adjacent markup's last: 4
      // segments give floor(3.5) = 3.
      const float other = adjacent != nullptr ? static_cast<float>(adjacent->segmentCount) : 0.0f;
      found = adjacent != nullptr && Segment(*adjacent, static_cast<int32_t>(std::floor(other - 0.5f)), &a, &b);
    } else {
      // u is t + 0.1, so taking off a half keeps the previous segment until 0.4 into the current
      // one: t = 2.2 looks up floor(1.8) = 1, t = 2.6 looks up floor(2.2) = 2.
      found = Segment(target, static_cast<int32_t>(std::floor(u - 0.5f)), &a, &b);
    }
    return found ? InFrom(b, a) : lock.currentTarget;
  }
  if (lock.lockId == kTrailingFootLock) {
    bool found = false;
    if (mirrored) {
      found = Segment(target, static_cast<int32_t>(std::floor(u)), &a, &b);
    } else if (t >= count - 1.0f) {
      found = adjacent != nullptr && Segment(*adjacent, 0, &a, &b);
    } else {
      // The index can pass the end after u has wrapped: on a closed loop of 3, t = 0.05 made u
      // 2.95, so next is 3 and folds back to segment 0.
      const auto next = static_cast<int32_t>(std::floor(u + 1.0f));
      found = Segment(target, next >= target.segmentCount ? 0 : next, &a, &b);
    }
    return found ? InFrom(a, b) : lock.currentTarget;
  }
  return lock.currentTarget;
}

}  // namespace

Vector3 MarkupClosestPoint(const Player& player, const LimbTargetLock& lock) {
  const Markup* target = player.GetTarget();
  if (target == nullptr || player.instance == nullptr) return lock.currentTarget;
  Vector3 a, b, closest;
  if (!Segment(*target, 0, &a, &b)) return lock.currentTarget;
  ClosestPointOnLine(&closest, a, b, lock.bonePosition, true);
  Matrix world;
  player.instance->GetWorldMatrix(world);
  // The offset is turned as a direction, so it follows her rotation without adding her position to
  // a point that is already in world space.
  return AddScaled(closest, TransformVector(lock.targetOffset, world), 1.0f);
}

Vector3 LadderRung(const Player& player, const LimbTargetLock& lock) {
  const Markup* ladder = player.GetTarget();
  if (ladder == nullptr) return lock.currentTarget;
  const LadderRails r = Ladder::GetRails(*ladder);
  const Vector3 n = Ladder::GetFrame(*ladder).normal;
  const float spacing = activity::TuningFloat(player, Ladder::kRungSpacing);
  int32_t rung = 0;
  // Counts rungs down from the top: top 500, bone at 380 and spacing 50 give 2.4 + 0.5 = 2.9, cut
  // to rung 2. A zero spacing would divide by zero, so it leaves rung 0, the top.
  if (spacing != 0.0f) rung = static_cast<int32_t>((r.top.z - lock.bonePosition.z) / spacing + kRungRounding);
  // The step follows the rails' own down direction rather than world z, which keeps the rung on a
  // ladder that leans.
  const Vector3 start = AddScaled(r.top, r.down, static_cast<float>(rung) * spacing);
  Vector3 p;
  ClosestPointOnLine(&p, start, AddScaled(start, r.width, 1.0f), lock.bonePosition, true);
  // These two bones take their own lift and stay in the ladder plane; other bones also move out
  // along the normal. Lifts are negated because `down` points down the ladder.
  if (lock.bone == activity::TuningInt(player, kFirstRungBone) || lock.bone == activity::TuningInt(player, kSecondRungBone)) {
    return AddScaled(p, r.down, -activity::TuningFloat(player, kRungBoneLift));
  }
  return AddScaled(AddScaled(p, n, activity::TuningFloat(player, kRungOutward)), r.down,
                   -activity::TuningFloat(player, kRungLift));
}

Vector3 MovingMarkupEdge(const Player& player, const LimbTargetLock& lock) {
  const Markup* target = player.GetTarget();
  if (target == nullptr || !MarkupBit(target, kMovingEdgeBit)) return {};
  StateControl* first = FirstController(player);
  const LedgeActivityState* ledge = first != nullptr ? GetLedgeState(first) : nullptr;
  // An air attach needs the look-ahead version. Without a ledge state or with airAttach at 0 the
  // segment under her is used directly, and a missing layer counts as unmirrored.
  if (ledge != nullptr && ledge->airAttach != 0) {
    StateAnimLayer* layer = first->Layer();
    return AirAttachEdge(player, lock, *target, layer != nullptr && layer->Flag20());
  }
  Vector3 a, b;
  if (!Segment(*target, static_cast<int32_t>(std::floor(player.attachParameter)), &a, &b)) return lock.currentTarget;
  // The bare segment ends are answered here, without the inset of the air attach: b for the
  // trailing foot, a for any other lock id.
  return lock.lockId == kTrailingFootLock ? b : a;
}

namespace {

Vector3 TargetOf(void* user) {
  const Binding& binding = *static_cast<const Binding*>(user);
  // This kind works from the controller alone, so it is answered before the snapshot is built.
  if (binding.kind == kProbeTowardBoneOne) return LimbLock_Kind10Target(*binding.lock);
  const GenericLimbLockController& controller = *binding.lock;
  LimbTargetLock lock = {controller.EndBone(), binding.lockId, {}, controller.TargetOffset(),
                         controller.TargetPosition()};
  // The snapshot starts with a zero bone position; the closest-point and rung targets measure from
  // it, so it has to be filled before the dispatch.
  controller.EndBonePosition(&lock.bonePosition);
  switch (binding.kind) {
    case kMarkupClosestPoint: return MarkupClosestPoint(*binding.player, lock);
    case kMovingMarkupEdge: return MovingMarkupEdge(*binding.player, lock);
    default: return LadderRung(*binding.player, lock);
  }
}

}  // namespace

bool Install(Player& player, GenericLimbLockController& lock, uint16_t lockId, uint32_t kind,
             std::vector<std::unique_ptr<Binding>>& bindings) {
  // Unknown kinds are turned away before anything is stored. This also lets the switch in TargetOf
  // treat its default case as the ladder rung.
  if (kind != kMarkupClosestPoint && kind != kMovingMarkupEdge && kind != kLadderRung && kind != kProbeTowardBoneOne) {
    return false;
  }
  // The callback keeps the Binding's address. Holding it through a unique_ptr keeps that address
  // fixed when the vector grows, but the entry, the player and the controller must all outlive the
  // callback's use.
  bindings.push_back(std::make_unique<Binding>(Binding{&player, &lock, lockId, kind}));
  lock.SetProbeCallback(&TargetOf, bindings.back().get());
  return true;
}

}  // namespace zyn::LimbTarget
