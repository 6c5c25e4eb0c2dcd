#pragma once
// What the player's physics activities ask of subsystems above or beside the player: the push
// velocity of the last hit she took, the swim depth of the water volume she is in, the jump
// button's flag on her input device, the single-player fall rule, whether she is a multiplayer
// character, the sound groups her landing unmarks, the sound layer's underwater state, a
// link's launch, her held item's flag and her proxy's stored angles and orientation.
// The least world takes her double's velocity from her instance, knows no hit (zero) and no
// volume, keeps no button, its fall rule is her own fall damage (Player::ApplyFallDamage), she is no multiplayer character, no
// sound group is marked, the sound stays as it is above water, no launch is computed, no held item is flagged and she has no proxy
// to align.
//
//   const zyn::Vector3 v = zyn::GetPlayerPhysicsWorld().LastHitVelocity(*owner, weight);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct MarkupLink;
struct PredictionRequest;

class PlayerPhysicsWorld {
 public:
  virtual ~PlayerPhysicsWorld() = default;
  /// The velocity of her physics double.
  virtual Vector3 ProxyVelocity(Instance& player) = 0;
  /// The push velocity of the last damage record of her health for the weight; zero without.
  virtual Vector3 LastHitVelocity(Instance& player, float weight) = 0;
  /// The swim depth of the water volume she is in (negative: below the surface); false when
  /// she is in none.
  virtual bool SwimDepth(Instance& player, float* depth) = 0;
  /// Sets the flag byte of a button record of an input device.
  virtual void SetButtonFlag(int32_t device, int32_t button, uint8_t flag) = 0;
  /// The single-player fall rule: damage for a fall of `height` above `offset`, scaled; true
  /// when her health is below 1 afterwards.
  virtual bool ApplyFallDamage(Instance& player, float height, float offset, float scale) = 0;
  /// True when her query 385 answers a player of set-up kind 6 (a multiplayer character).
  virtual bool IsMultiplayerCharacter(Instance& player) = 0;
  /// Marks or unmarks the listed sound groups.
  virtual void MarkListedSoundGroups(bool mark) = 0;
  /// Switches the sound layer's underwater state on or off.
  virtual void SetUnderwaterSound(bool underwater) = 0;
  /// The launch of a link with its prediction request (writes the link's jump velocity).
  virtual void ComputeLaunch(Instance& player, MarkupLink& link, const PredictionRequest* request) = 0;
  /// True when the item of her inventory's current slot answers its query 53 with a record
  /// whose flag bit 0 is set.
  virtual bool HeldItemFlag(Instance& player) = 0;
  /// Her proxy component's three stored angles (degrees); false without a proxy or angles.
  virtual bool ProxyStoredAngles(Instance& player, Vector3* degrees) = 0;
  /// Sets her proxy component's orientation.
  virtual void SetProxyOrientation(Instance& player, const Quaternion& orientation) = 0;
};

class LeastPlayerPhysicsWorld final : public PlayerPhysicsWorld {
 public:
  Vector3 ProxyVelocity(Instance& player) override;
  Vector3 LastHitVelocity(Instance&, float) override { return {}; }
  bool SwimDepth(Instance&, float*) override { return false; }
  void SetButtonFlag(int32_t, int32_t, uint8_t) override {}
  bool ApplyFallDamage(Instance& player, float height, float offset, float scale) override;
  bool IsMultiplayerCharacter(Instance&) override { return false; }
  void MarkListedSoundGroups(bool) override {}
  void SetUnderwaterSound(bool) override {}
  void ComputeLaunch(Instance&, MarkupLink&, const PredictionRequest*) override {}
  bool HeldItemFlag(Instance&) override { return false; }
  bool ProxyStoredAngles(Instance&, Vector3*) override { return false; }
  void SetProxyOrientation(Instance&, const Quaternion&) override {}
};

ServiceSlot<PlayerPhysicsWorld>& PlayerPhysicsWorldSlot();
inline PlayerPhysicsWorld& GetPlayerPhysicsWorld() { return PlayerPhysicsWorldSlot().Get(); }

}  // namespace zyn
