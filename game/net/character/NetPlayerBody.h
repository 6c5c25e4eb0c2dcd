#pragma once
// What a replicated player does to the character it mirrors: the transitions its two state
// controls take, the traits it gains, the state-control truths it reads, the replicated
// input action its animation graph takes, the world unit it stands in and its camera side. The default works
// on the game's player of the instance; tests put a fake in force for a scope.
//
//   zyn::NetPlayerBody& body = zyn::GetNetPlayerBody();
//   if (!body.HasTrait(*instance, id)) body.GainTrait(*instance, id);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class NetPlayerBody {
 public:
  virtual ~NetPlayerBody() = default;
  /// True when the instance is a player character with a player.
  virtual bool IsPlayer(Instance& instance) = 0;
  /// State control `controller` (0 primary, 1 secondary) takes transition `index` and settles
  /// in its target state; false when the player has no such state control.
  virtual bool TakeTransition(Instance& instance, uint32_t controller, uint16_t index) = 0;
  /// The boolean property of the primary state control; false (out untouched) without one.
  virtual bool ReadStateBool(Instance& instance, int16_t property, bool* out) = 0;
  /// True when the trait table knows the id.
  virtual bool IsKnownTrait(Instance& instance, uint16_t trait) = 0;
  /// The player's trait set (persistent) or her trait component (transient) holds the trait.
  virtual bool HasTrait(Instance& instance, uint16_t trait, bool persistent) = 0;
  /// Gains the trait without an announcement, as one that came from the network.
  virtual void GainTrait(Instance& instance, uint16_t trait, bool persistent) = 0;
  /// The animation graph's input `action` takes the replicated action's state.
  virtual void SetInputAction(Instance& instance, uint32_t action, float analog, const Vector3& direction, bool held) = 0;
  /// The instance's stream component takes the unit as its current one.
  virtual void SetCurrentUnit(Instance& instance, uint32_t unitId) = 0;
  /// The instance's variable "cameraleftshoulder" takes the replicated camera side.
  virtual void SetCameraLeftShoulder(Instance& instance, bool left) = 0;
};

/// The character's body as the game's player has it.
class PlayerNetBody final : public NetPlayerBody {
 public:
  bool IsPlayer(Instance& instance) override;
  bool TakeTransition(Instance& instance, uint32_t controller, uint16_t index) override;
  bool ReadStateBool(Instance& instance, int16_t property, bool* out) override;
  bool IsKnownTrait(Instance& instance, uint16_t trait) override;
  /// Transient traits live in a trait component the instance layer does not have yet: held.
  bool HasTrait(Instance& instance, uint16_t trait, bool persistent) override;
  void GainTrait(Instance& instance, uint16_t trait, bool persistent) override;
  /// The player's animation inputs are not reachable from here yet: nothing.
  void SetInputAction(Instance&, uint32_t, float, const Vector3&, bool) override {}
  void SetCurrentUnit(Instance& instance, uint32_t unitId) override;
  void SetCameraLeftShoulder(Instance& instance, bool left) override;
};

ServiceSlot<NetPlayerBody>& NetPlayerBodySlot();
inline NetPlayerBody& GetNetPlayerBody() { return NetPlayerBodySlot().Get(); }

}  // namespace zyn
