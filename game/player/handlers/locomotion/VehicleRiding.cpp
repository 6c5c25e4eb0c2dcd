/*
 * Resolves the vehicle a player rides and runs queries and steps on it. The lookups go through
 * RiddenVehicle, which turns the player's stored handle into an instance and a record read at that
 * moment, so the record is a snapshot and flag or state changes go back through
 * GetVehicleRideParts. AttachPlayer writes the handle those lookups follow. The probe results,
 * mirror default and delay timer are single static values, not kept per player or per vehicle. The
 * vehicle family reaches AttachPlayer and PlaceForPlayer through the hooks that InstallRiderHooks
 * puts in place.
 */
#include "game/player/handlers/locomotion/VehicleRiding.h"

#include <cmath>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceOrientation.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/families/vehicles/VehicleRiderHooks.h"
#include "game/player/Player.h"
#include "game/player/PlayerHooks.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace vehicle_riding {

/// The steer thresholds of entry 126 in her tuning.
constexpr uint32_t kSteerThreshold1 = 5632, kSteerThreshold2 = 5636;
/// Entry 126's tests.
constexpr uint32_t kSteerLeft1 = 2230, kSteerRight1 = 2231, kSteerLeft2 = 2234, kSteerRight2 = 2235;
/// The lean side whose ride animation is mirrored.
constexpr int32_t kMirroredLeanSide = 2;
/// The state of the second-layer test.
constexpr int32_t kSecondLayerState = 3;
/// A called vehicle appears this far ahead of her and this high above her.
constexpr float kPlaceDistance = 400.0f;
/// The down rays beside the vehicle reach this many upper heights.
constexpr float kDownReach = 1.75f;

Vector3 Plus(const Vector3& a, const Vector3& b, float s) { return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, 0.0f}; }
Vector3 Raised(const Vector3& p, float h) { return {p.x, p.y, p.z + h, 0.0f}; }

// Only whether something was hit matters here; the hit details are dropped.
bool RideRayHits(Instance* owner, const Vector3& from, const Vector3& to) {
  TraversalRayHit hit{};
  return CastTraversalRay(owner, from, to, VehicleRide::kSideProbeMask, &hit);
}

void ClearResults() {
  for (uint8_t& r : VehicleRide::SideProbeResults()) r = 0;
}

/// The hooks the vehicle family calls: the mount's attach and, each frame, the placing for the
/// first local player.
class PlayerVehicleRiderHooks final : public VehicleRiderHooks {
 public:
  void Attach(Instance& vehicle, Instance& rider) override { VehicleRide::AttachPlayer(vehicle, rider); }
  void Step(Instance& vehicle) override {
    // Player 0 is looked up again on each call, so no rider pointer is held between frames, and
    // without such a player the step does nothing.
    if (Instance* rider = FindPlayerInstance(0)) VehicleRide::PlaceForPlayer(*rider, vehicle);
  }
};

}  // namespace vehicle_riding

namespace VehicleRide {

// Returns a reference to the array itself, so ProbeSides and ClearResults write straight into the
// bytes that other readers see.
uint8_t (&SideProbeResults())[4] {
  static uint8_t results[4] = {};
  return results;
}

uint8_t& MirrorDefault() {
  static uint8_t mirror = 0;
  return mirror;
}

uint32_t& DelayedFlagTimer() {
  static uint32_t timer = 0;
  return timer;
}

// Callers must test the returned pointer before they use the record, since the early returns never
// fill it. A handle with both slot and id zero means she rides nothing; a handle whose instance is
// gone ends at the null check.
Instance* RiddenVehicle(const Instance* owner, VehicleRideRecord* out) {
  const Player* player = Player::Of(owner);
  if (player == nullptr) return nullptr;
  const InstanceHandle handle = player->riddenVehicle;
  if (handle.slotIndex == 0 && handle.uniqueId == 0) return nullptr;
  Instance* vehicle = GetInstance(handle);
  if (vehicle == nullptr || !GetVehicleRideParts().Read(*vehicle, out)) return nullptr;
  return vehicle;
}

int32_t GetLeanSide(const Instance* owner) {
  VehicleRideRecord ride;
  if (RiddenVehicle(owner, &ride) == nullptr || !ride.vehicle.kindOne) return 0;
  return ride.leanSide;
}

bool IsLeaningSide2(const Instance* owner) { return GetLeanSide(owner) == vehicle_riding::kMirroredLeanSide; }

// The melee lock matters only when the record's targeting flag is set. A missing second layer does
// not fail the test: only a layer that exists and is not blending does, so without one the
// vehicle's state alone decides.
bool IsState3AndSecondLayerBlending(const Instance* owner) {
  VehicleRideRecord ride;
  if (RiddenVehicle(owner, &ride) == nullptr) return false;
  const Player* player = Player::Of(owner);
  if (ride.targetingFlag && player->combat != nullptr && (player->combat->flags & PlayerCombat::kMeleeLock) != 0)
    return false;
  StateAnimLayer* second = GetStateControlOwner().Layer(*const_cast<Instance*>(owner), 1);
  if (second != nullptr && !second->IsBlending()) return false;
  return ride.vehicle.state == vehicle_riding::kSecondLayerState;
}

Vector3 GetAxisInFirstFrame(const VehicleRideRecord& vehicle) {
  return QuaternionRotate(vehicle.firstFrame, vehicle.referenceAxis);
}

Vector3 GetAxisInSecondFrame(const VehicleRideRecord& vehicle) {
  return QuaternionRotate(vehicle.secondFrame, vehicle.referenceAxis);
}

void AttachPlayer(Instance& vehicle, Instance& rider) {
  Player* player = Player::Of(&rider);
  if (player == nullptr) return;
  const PlayerLimbLockDefinitions& definitions = player->limbLockDefinitions;
  const uint32_t defined = definitions.items != nullptr ? definitions.count : 0;
  // Locks and definitions are parallel arrays matched by index, so the loop stops at the shorter
  // of the two: with 6 locks and 4 definitions only locks 0 to 3 are looked at. This runs before
  // the mount is decided, so engaged ride locks are let go on a second mount too.
  for (uint32_t i = 0; i < player->limbLockCount && i < defined; ++i) {
    GenericLimbLockController* lock = player->limbLocks[i];
    if (lock != nullptr && definitions.items[i].kind == kRideLockKind && lock->IsEngaged())
      lock->ResetChain();
  }
  VehicleRideParts& parts = GetVehicleRideParts();
  if (GetInstance(player->riddenVehicle) == &vehicle) {
    // A second mount of the vehicle she rides gets her off.
    parts.Detach(vehicle);
    return;
  }
  // The handle is stored before the state changes, so lookups already find this vehicle when
  // SetState runs. Clearing the placement flag stops PlaceForPlayer from moving the vehicle ahead
  // of her once she is on it.
  player->riddenVehicle = vehicle.handle;
  VehiclePlacementFlag() = 0;
  parts.SetState(vehicle, kAttachedState);
}

void PlaceForPlayer(Instance& rider, Instance& vehicle) {
  const Player* player = Player::Of(&rider);
  if (player == nullptr) return;
  // Without the player's placement bit the global flag is cleared as well, so a later return of
  // the bit alone does not resume the placing. With both set, only the vehicle named by
  // placedVehicle is moved; any other vehicle's step leaves here unchanged.
  if ((player->flagWord & Player::kFlagVehiclePlacement) == 0) {
    VehiclePlacementFlag() = 0;
    return;
  }
  if (VehiclePlacementFlag() == 0 || GetInstance(player->placedVehicle) != &vehicle) return;
  const float h = rider.rotation.z;
  const float d = vehicle_riding::kPlaceDistance;
  // Forward at heading h is (sin h, -cos h). At heading 0 the vehicle lands 400 units along
  // negative y and 400 up from her position, and it then takes her rotation.
  const Vector3 at = {rider.position.x + d * Sin(h), rider.position.y - d * Cos(h), rider.position.z + d, 0.0f};
  SetInstancePosition(vehicle, at);
  vehicle.SetRotation(rider.rotation);
}

// Disarmed, the delayed bit and the timer are cleared; armed, the bit is set once attachDelayMs
// has run out and then stays until disarmed. Armed at 1000 ms with a delay of 500, the timer holds
// 1500; at 1500 the difference is 0 and it still waits, at 1501 it is -1 and the bit is set.
void UpdateDelayedFlag(const Instance* owner) {
  VehicleRideRecord ride;
  Instance* vehicle = RiddenVehicle(owner, &ride);
  if (vehicle == nullptr || !ride.vehicle.kindOne) return;
  uint32_t flags = ride.vehicle.flags;
  uint32_t& timer = DelayedFlagTimer();
  if ((flags & kFlagDelayArmed) == 0) {
    flags &= ~kFlagDelayed;
    timer = 0;
  } else if ((flags & kFlagDelayed) == 0) {
    const uint32_t now = GetShellNeighbour().GameClockMs();
    if (timer == 0) {
      timer = now + ride.attachDelayMs;
    } else if (static_cast<int32_t>(timer - now) < 0) {  // the clock wraps: compare the difference
      flags |= kFlagDelayed;
      timer = 0;
    }
  }
  // Flags are written back only when they changed, so most of the waiting costs no write.
  if (flags != ride.vehicle.flags) GetVehicleRideParts().SetFlags(*vehicle, flags);
}

void ProbeSides(Instance* owner) {
  using namespace vehicle_riding;
  VehicleRideRecord ride;
  if (owner == nullptr || RiddenVehicle(owner, &ride) == nullptr || !ride.vehicle.kindOne ||
      (ride.vehicle.flags & kFlagNoSideProbes) != 0 || !ride.probesAllowed) {
    ClearResults();
    return;
  }
  const Vector3 length = GetAxisInFirstFrame(ride);
  const Vector3 side = GetAxisInSecondFrame(ride);
  const VehicleProbeTuning& t = ride.probes;
  const Vector3 upper = Raised(owner->position, t.upper);
  const Vector3 lower = Raised(owner->position, t.lower);
  // The order must match ProbeDirection, because the loop index is also the index into the
  // results: front, back, left, right.
  const Vector3 offsets[4] = {Plus({}, length, t.front), Plus({}, length, -t.back), Plus({}, side, -t.side),
                              Plus({}, side, t.side)};
  uint8_t (&results)[4] = SideProbeResults();
  // A direction ends as 1 only when both the upper and the lower ray are free. A hit at the upper
  // height settles it, so the lower ray is then skipped.
  for (uint32_t i = 0; i < 4; ++i) {
    if (RideRayHits(owner, upper, Plus(upper, offsets[i], 1.0f))) {
      results[i] = 0;
      continue;
    }
    results[i] = RideRayHits(owner, lower, Plus(lower, offsets[i], 1.0f)) ? 0 : 1;
  }
  // The rays start at the upper height and run 1.75 times that height down. With upper at 100 they
  // end 75 below her position. One hit on either side is enough; with none, all four results are
  // cleared, even those found free above.
  const float reach = kDownReach * t.upper;
  bool ground = false;
  for (const float s : {-t.side, t.side}) {
    const Vector3 from = Plus(upper, side, s);
    if (RideRayHits(owner, from, Raised(from, -reach))) ground = true;
  }
  if (!ground) ClearResults();
}

Vector3 GetLimbTarget(const Instance* owner, uint32_t kind) {
  VehicleRideRecord ride;
  Instance* vehicle = RiddenVehicle(owner, &ride);
  Vector3 out = {};
  if (vehicle == nullptr) return out;
  if (kind == kLimbFirstHand || kind == kLimbSecondHand) return ride.gripPoint;
  if (kind == kLimbFirstFoot || kind == kLimbSecondFoot) {
    const uint8_t key = ride.footSegmentKeys[kind == kLimbFirstFoot ? 0 : 1];
    // A failed read may have touched the output, so it is set back to zero, which stands for no
    // target.
    if (!GetVehicleRideParts().SegmentTranslation(*vehicle, key, &out)) out = {};
  }
  return out;
}

void InstallLimbTarget(Player& player, GenericLimbLockController& lock, uint16_t lockId,
                       std::vector<std::unique_ptr<LimbTarget::Binding>>& bindings) {
  // The lock keeps a raw pointer to the binding. Each binding is allocated on its own, so growth
  // of the vector does not move it, but the vector must keep it for as long as the lock can call
  // back.
  bindings.push_back(std::make_unique<LimbTarget::Binding>(LimbTarget::Binding{&player, &lock, lockId, kRideLockKind}));
  lock.SetProbeCallback(
      [](void* user) {
        const auto& binding = *static_cast<const LimbTarget::Binding*>(user);
        return GetLimbTarget(binding.player->instance, binding.lockId);
      },
      bindings.back().get());
}

void InstallRiderHooks() {
  static vehicle_riding::PlayerVehicleRiderHooks hooks;
  VehicleRiderHooksSlot().Install(hooks);
}

}  // namespace VehicleRide

bool Vehicle_ConditionNever(StateControl*, StateControlConditionCache*, const StateControlCondition* cond) {
  return cond->Negate(false);
}

bool Vehicle_SteerBeyond(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  using namespace vehicle_riding;
  VehicleRideRecord ride;
  if (ctx->owner == nullptr || VehicleRide::RiddenVehicle(ctx->owner, &ride) == nullptr || !ride.vehicle.kindOne)
    return cond->Negate(false);
  // The dereference holds because RiddenVehicle returns null for an owner without a player, and
  // that case has already left.
  const Player& player = *Player::Of(ctx->owner);
  // A vehicle without a steer range measures no steer (rather than an infinite one).
  const float s = ride.steerScale != 0.0f ? -(ride.vehicle.values[0] / ride.steerScale) : 0.0f;
  const float t1 = activity::TuningFloat(player, kSteerThreshold1);
  const float t2 = activity::TuningFloat(player, kSteerThreshold2);
  bool v = false;
  // The sign is flipped above, so a raw value of -30 with a scale of 60 gives s = 0.5, which
  // passes a right test with threshold 0.4. The comparisons are strict, and an unknown selector
  // counts as false before negation.
  switch (static_cast<uint32_t>(cond->Selector())) {
    case kSteerLeft1: v = s < -t1; break;
    case kSteerRight1: v = s > t1; break;
    case kSteerLeft2: v = s < -t2; break;
    case kSteerRight2: v = s > t2; break;
    default: break;
  }
  return cond->Negate(v);
}

void Vehicle_MirrorByLean(StateControl* ctx, const StateControlValue* value) {
  VehicleRideRecord ride;
  if (ctx->owner == nullptr || VehicleRide::RiddenVehicle(ctx->owner, &ride) == nullptr) return;
  // A value that is not a bool counts as on; for a bool only the low byte of the payload is read.
  const bool on = value->type != StateControlValue::kBool || (value->payload & 0xFF) != 0;
  const bool mirror = on ? ride.vehicle.kindOne && ride.leanSide == vehicle_riding::kMirroredLeanSide
                         : VehicleRide::MirrorDefault() != 0;
  // Only the request: the layer applies it when it next resolves its mirroring.
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0)) layer->SetFlag20(mirror);
}

bool RiddenVehicleReads::RiddenVehicle(Instance& player, RiddenVehicleRecord* out) {
  VehicleRideRecord ride;
  if (VehicleRide::RiddenVehicle(&player, &ride) == nullptr) return false;
  *out = ride.vehicle;
  return true;
}

bool RiddenVehicleReads::IsBikeIdleVariantCondition(Instance& player, int32_t n) {
  VehicleRideRecord ride;
  Instance* vehicle = VehicleRide::RiddenVehicle(&player, &ride);
  return vehicle != nullptr && ride.vehicle.kindOne && GetVehicleRideParts().SelectionEquals(*vehicle, n);
}

bool RiddenVehicleReads::VehicleModeCheck(Instance& player) { return VehicleRide::IsState3AndSecondLayerBlending(&player); }

}  // namespace zyn
