#pragma once
// What the player's fall and flight routines ask of the player code and the vehicles that are
// not built yet: the facing heading of a jump toward a launch velocity, the velocity with
// which a moving platform carries her, her fall rule's lethal height and damage, and the fall
// record of the vehicle she rides.
// The least world faces her along the horizontal launch (her current heading when it has no
// horizontal part), reads no tracking limit from a jump kind's record (the player data's
// default limit rules), knows no moving platform, has no fall rule (no height is lethal, no
// fall does damage) and lets her ride nothing.
//
//   const float h = zyn::GetPlayerFallWorld().JumpHeading(*owner, candidate, launch, heading, faceFlag);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct MarkupKindTuning;
struct TraversalTargetRecord;

/// The vehicle she rides as her fall test reads it.
struct RiddenVehicleFall {
  bool hasRecord = false;   ///< the vehicle carries its vehicle record
  bool airborne = false;    ///< the record's airborne bit
  float bodyZ = 0.0f;       ///< the height of the vehicle's body
  float lethalDrop = 0.0f;  ///< the drop that kills its rider
};

class PlayerFallWorld {
 public:
  virtual ~PlayerFallWorld() = default;
  /// The facing heading of a jump described by the candidate record toward the launch
  /// velocity, from her current heading; `faceFlag` selects the facing rule (bit 4 of the
  /// jump kind's flag word).
  virtual float JumpHeading(Instance& player, const TraversalTargetRecord& candidate, const Vector3& launch,
                            float heading, bool faceFlag) = 0;
  /// The tracking speed limit of a jump kind's record (0 or less: none).
  virtual float TrackingSpeedLimit(Instance& player, const MarkupKindTuning& tuning) = 0;
  /// The velocity with which the platform carries her (its attach value and the frame step
  /// given); false when the platform's object data does not mark it as a moving platform.
  virtual bool PlatformPointVelocity(Instance& player, Instance& platform, int32_t attach, float frameTime,
                                     Vector3* out) = 0;
  /// Her fall rule: the lethal fall height, and the damage of a fall of `height` above
  /// `extra`, scaled.
  virtual float LethalFallHeight(Instance& player, float extra) = 0;
  virtual float FallDamage(Instance& player, float height, float extra, float scale) = 0;
  /// The vehicle she rides; false when she rides none.
  virtual bool RiddenVehicle(Instance& player, RiddenVehicleFall* out) = 0;
};

class LeastPlayerFallWorld final : public PlayerFallWorld {
 public:
  float JumpHeading(Instance& player, const TraversalTargetRecord& candidate, const Vector3& launch, float heading,
                    bool faceFlag) override;
  float TrackingSpeedLimit(Instance&, const MarkupKindTuning&) override { return 0.0f; }
  bool PlatformPointVelocity(Instance&, Instance&, int32_t, float, Vector3*) override { return false; }
  float LethalFallHeight(Instance& player, float extra) override;
  float FallDamage(Instance&, float, float, float) override { return 0.0f; }
  bool RiddenVehicle(Instance&, RiddenVehicleFall*) override { return false; }
};

ServiceSlot<PlayerFallWorld>& PlayerFallWorldSlot();
/// The world in force; never null.
inline PlayerFallWorld& GetPlayerFallWorld() { return PlayerFallWorldSlot().Get(); }

}  // namespace zyn
