#pragma once
// Riding: the vehicle she rides, read through the vehicle's ride record; the steer condition
// (entry 126) and the never-true entry 125; the ride mirror by lean side (on-set 216); the
// attach step the vehicle family runs on its mount message (a second mount gets her off);
// the placing of a called vehicle in front of her; the delayed flag and the side probes of
// the ride step; and the vehicle points her limb locks reach for. The riding conditions of
// entries 127-138 read the vehicle through RiddenVehicleReads, the game's vehicle reads.
//
//   zyn::VehicleRide::AttachPlayer(vehicle, hero);   // she rides it (state 12)
//   zyn::VehicleRide::ProbeSides(hero);              // the four side results

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/player/climb/LimbTargets.h"
#include "game/player/services/reads/PlayerVehicleReads.h"
#include "game/player/services/objects/VehicleRideParts.h"

namespace zyn {

class Instance;
class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;
struct StateControlValue;

namespace VehicleRide {

/// Probe results by direction.
enum ProbeDirection : uint32_t { kProbeFront = 0, kProbeBack = 1, kProbeLeft = 2, kProbeRight = 3 };
/// The mask of the side probes.
inline constexpr uint32_t kSideProbeMask = 2365639;
/// The state a vehicle takes when she gets on.
inline constexpr int32_t kAttachedState = 12;
/// Flag bits of the delayed-flag step and the side probes.
inline constexpr uint32_t kFlagDelayArmed = 0x1000000;
inline constexpr uint32_t kFlagDelayed = 0x4000000;
inline constexpr uint32_t kFlagNoSideProbes = 0x8000000;
/// Limb-lock kinds whose targets lie on the vehicle: the hands on the grip, the feet on the
/// foot segments.
inline constexpr uint32_t kLimbFirstHand = 42, kLimbSecondHand = 43, kLimbFirstFoot = 59, kLimbSecondFoot = 60;
/// The limb-lock definition kind of her ride locks: they reach for the vehicle, and a mount
/// lets go of them while they hold.
inline constexpr uint32_t kRideLockKind = 8;

/// The instance of the vehicle the owner's player rides, with its record; null (out
/// unchanged) when she rides none, the handle is stale or the instance is no vehicle.
Instance* RiddenVehicle(const Instance* owner, VehicleRideRecord* out);
/// Tagged: its lean side, else 0 (0 too when she rides none).
int32_t GetLeanSide(const Instance* owner);
/// Tagged and lean side 2.
bool IsLeaningSide2(const Instance* owner);
/// The second-layer test of the ridden vehicle's state 3: false while her melee lock is on
/// over a targeting vehicle, and while her second layer does not blend.
bool IsState3AndSecondLayerBlending(const Instance* owner);

/// The length and side axes: the vehicle's reference axis turned by its first or second frame.
Vector3 GetAxisInFirstFrame(const VehicleRideRecord& vehicle);
Vector3 GetAxisInSecondFrame(const VehicleRideRecord& vehicle);

/// The vehicle family's mount of `vehicle` by `rider` (nothing for a rider that is no player).
void AttachPlayer(Instance& vehicle, Instance& rider);
/// The vehicle family's per-frame step for `vehicle` and the player `rider`.
void PlaceForPlayer(Instance& rider, Instance& vehicle);
/// The ride step's delayed flag of a tagged vehicle (timer in the global below).
void UpdateDelayedFlag(const Instance* owner);
/// The ride step's four side probes into the global result bytes.
void ProbeSides(Instance* owner);
/// Where limb lock `kind` reaches on the ridden vehicle; zero for other kinds and without one.
Vector3 GetLimbTarget(const Instance* owner, uint32_t kind);
/// Makes a ride lock of hers ask GetLimbTarget by its lock id for its target (zero, no target,
/// while she rides nothing). The binding is kept in `bindings`.
void InstallLimbTarget(Player& player, GenericLimbLockController& lock, uint16_t lockId,
                       std::vector<std::unique_ptr<LimbTarget::Binding>>& bindings);

/// The globals: the side-probe results, the mirror default of on-set 216 and the delayed-flag
/// timer (ms of the game clock, 0: not running).
uint8_t (&SideProbeResults())[4];
uint8_t& MirrorDefault();
uint32_t& DelayedFlagTimer();

/// Installs the rider hooks in the vehicle family (the player layer's start-up).
void InstallRiderHooks();

}  // namespace VehicleRide

/// Entry 125: never holds (true only negated).
bool Vehicle_ConditionNever(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 126: the ridden vehicle's normalised steer against the steer thresholds by test
/// (2230, 2231 the first, 2234, 2235 the second).
bool Vehicle_SteerBeyond(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// On-set 216: layer 0's mirror request from the lean side (or the mirror default).
void Vehicle_MirrorByLean(StateControl* ctx, const StateControlValue* value);

/// The game's vehicle reads of the riding conditions: the vehicle her ride link names.
class RiddenVehicleReads final : public PlayerVehicleReads {
 public:
  bool RiddenVehicle(Instance& player, RiddenVehicleRecord* out) override;
  bool IsBikeIdleVariantCondition(Instance& player, int32_t n) override;
  /// No vehicle check is placed in the vehicle's data yet: false.
  bool VehicleCheck(Instance&, int32_t) override { return false; }
  bool VehicleModeCheck(Instance& player) override;
  /// Nothing writes the vehicle input bytes yet: 0.
  uint8_t InputByte(uint32_t) override { return 0; }
};

}  // namespace zyn
