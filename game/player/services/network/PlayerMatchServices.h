#pragma once
// What the player's death, respawn and wall-touch activities ask of the layers above the
// player (her replicated player's part is PlayerRespawnNetwork.h): the game rules'
// death and respawn notices, the screen's fade channels, the game flow's respawn request, her
// ledge-grab prompts and attached items, the renderer's screen effects, the world update's
// instance set, the physics elements of her object-family record, and the respawn protection
// the game rules grant a newly born player. The least services are offline: no rules (so no protection), no fade channel
// ever rising or reaching a target, no game flow, prompts or items, no renderer, no world set
// and no elements.
//
//   zyn::PlayerMatchServices& match = zyn::GetPlayerMatchServices();
//   match.OnPlayerRespawn(*owner);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsBody;

/// One physics element of an object-family record as the wall touch reads it.
struct PlayerFamilyElement {
  bool active = false;
  bool disabled = false;
  Vector3 start = {};
  Vector3 end = {};
  PhysicsBody* body = nullptr;  ///< null without a physics body
};

/// What the owner's object data gives the wall touch: the hand elements and the impulse.
struct PlayerWallTouchSetup {
  uint16_t leftElement = 0;
  uint16_t rightElement = 0;
  float strength = 0.0f;
};

class PlayerMatchServices {
 public:
  virtual ~PlayerMatchServices() = default;
  /// Tells the game rules that she respawned.
  virtual void OnPlayerRespawn(Instance& player) = 0;
  /// Tells the game rules' death listeners that she died.
  virtual void NotifyPlayerDeath(Instance& player) = 0;
  /// Fades a screen fade channel to the percentage over the frames.
  virtual void SetFadeChannelTarget(int channel, float percent, int32_t frames) = 0;
  /// True while the channel moves up toward its target.
  virtual bool IsFadeChannelRising(int channel) = 0;
  /// True when the channel has reached its target.
  virtual bool IsFadeChannelAtTarget(int channel) = 0;
  /// Raises the game flow's respawn request.
  virtual void RequestRespawn() = 0;
  /// Stops every item of her attached list that reports state 1.
  virtual void StopAttachedItems(Instance& player) = 0;
  /// Resets the screen-effect state of the game renderer's views.
  virtual void ResetScreenEffects() = 0;
  /// Adds the instance to the world update's instance set.
  virtual void AddToWorldUpdate(Instance& instance) = 0;
  /// The wall-touch words of the owner's object data; false (out untouched) without data.
  virtual bool WallTouchSetup(Instance& owner, PlayerWallTouchSetup* out) = 0;
  /// The element count of the owner's object-family record; 0 without a record.
  virtual uint32_t FamilyElementCount(Instance& owner) = 0;
  /// Refreshes element `index` of the record into `out`; false when there is no element.
  virtual bool FamilyElement(Instance& owner, uint32_t index, PlayerFamilyElement* out) = 0;
  /// The game rules' respawn protection for a newly born player: true, with its length in
  /// seconds (negative: without end), when the rules grant it to her; false (out untouched)
  /// otherwise.
  virtual bool RespawnProtection(Instance& player, float* seconds) = 0;
};

class LeastPlayerMatchServices final : public PlayerMatchServices {
 public:
  void OnPlayerRespawn(Instance&) override {}
  void NotifyPlayerDeath(Instance&) override {}
  void SetFadeChannelTarget(int, float, int32_t) override {}
  bool IsFadeChannelRising(int) override { return false; }
  bool IsFadeChannelAtTarget(int) override { return false; }
  void RequestRespawn() override {}
  void StopAttachedItems(Instance&) override {}
  void ResetScreenEffects() override {}
  void AddToWorldUpdate(Instance&) override {}
  bool WallTouchSetup(Instance&, PlayerWallTouchSetup*) override { return false; }
  uint32_t FamilyElementCount(Instance&) override { return 0; }
  bool FamilyElement(Instance&, uint32_t, PlayerFamilyElement*) override { return false; }
  bool RespawnProtection(Instance&, float*) override { return false; }
};

ServiceSlot<PlayerMatchServices>& PlayerMatchServicesSlot();
inline PlayerMatchServices& GetPlayerMatchServices() { return PlayerMatchServicesSlot().Get(); }

}  // namespace zyn
