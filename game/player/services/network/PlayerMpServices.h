#pragma once
// What the player's downed, carried, respawn and spawn-on-friend activities ask of the layers
// above the player: her replicated player (its target, reviver, carried player, spawn request,
// spawn menu and execution move), the game rules and their listeners, the HUD's camera
// buttons, names and menu layers, the menu states, the input devices' buttons, and the
// instance system's collision, removal, camera and script parts of her instance. The least
// services are offline: no replicated player, no rules (game mode 0), no HUD, no menu state,
// no button down, no camera and no spawn record; the instance parts do nothing.
//
//   zyn::PlayerMpServices& mp = zyn::GetPlayerMpServices();
//   if (Instance* chosen = mp.NetTargetInstance(*owner)) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The last damage record of a health component as the kill report reads it.
struct PlayerLastDamage {
  int32_t damageType = -1;
  InstanceHandle responsible{0, 0};        ///< the record's responsible instance
  InstanceHandle secondResponsible{0, 0};  ///< the record's second responsible handle
  const void* record = nullptr;            ///< the record itself, handed on to the rules
};

/// The player-info values the spawn-on-friend update reads on the host.
struct PlayerMpInfo {
  int32_t values[2] = {};
  bool flag17 = false;
};

class PlayerMpServices {
 public:
  virtual ~PlayerMpServices() = default;

  // Her replicated player (whether she has one: PlayerNetwork::HasNetPlayer).
  /// The instance her replicated player names (the chosen friend, the one who downed her).
  virtual Instance* NetTargetInstance(Instance& player) = 0;
  /// The friend test of the network layer: allies, and the friend's health high enough.
  virtual bool CanSpawnOnFriend(Instance& player, Instance& friendPlayer) = 0;
  /// Asks the master to spawn her on the friend's network object; null clears the request.
  virtual void RequestSpawnOn(Instance& player, Instance* friendPlayer) = 0;
  /// Stores and publishes her spawn-menu byte.
  virtual void SetSpawnMenuOpen(Instance& player, bool open) = 0;
  /// Tells her master copy that she is incapacitated.
  virtual void NotifyIncapacitated(Instance& player) = 0;
  /// Stores the reviver's object handle (0: none) on her network object.
  virtual void SetReviver(Instance& player, uint32_t reviverHandle) = 0;
  /// The object handle of a player's network object (0 without one) and its object id part.
  virtual uint32_t NetObjectHandle(Instance& player, uint32_t* objectId) = 0;
  /// Records a network-layer error code.
  virtual void SignalNetError(uint32_t code) = 0;
  /// Stores the carried player (null: none) on her network object.
  virtual void SetCarriedPlayer(Instance& player, Instance* carried) = 0;
  /// The player her network object's carry handle names; null for none.
  virtual Instance* CarriedPlayer(Instance& player) = 0;
  /// Clears, in every player's network object, a carry handle that names the instance.
  virtual void ClearCarryHandlesNaming(Instance& carried) = 0;
  /// Clears the carry handles of carrier and carried.
  virtual void ReleaseCarried(Instance& carrier, Instance& carried) = 0;
  /// Her network object's execution state = 0 and execution move = none.
  virtual void ClearExecution(Instance& player) = 0;
  /// The extrapolated network position plus the carrier's bone offset; false without one.
  virtual bool FollowNetPosition(Instance& player, Vector3* out) = 0;
  /// Her player-info values and flag 17; false without player info.
  virtual bool PlayerInfo(Instance& player, PlayerMpInfo* out) = 0;

  // The game rules and their listeners.
  /// The rules' game mode (3 while they run); 0 without rules.
  virtual int32_t GameMode() = 0;
  /// The rules' shared-spawn flag (false offline).
  virtual bool IsReferencedPlayerMode() = 0;
  /// The rules' referenced player; null for none.
  virtual Instance* ReferencedPlayer() = 0;
  /// Hands her to the rules' hooks for a respawn.
  virtual void RequestRulesRespawn(Instance& player) = 0;
  virtual void NotifyPlayerIncapacitated(Instance& player) = 0;
  /// The rules (and, on the host, the listeners) hear that `by` downed her.
  virtual void NotifyPlayerDowned(Instance& player, Instance* by, bool host) = 0;
  /// The rules' rule test allows the downed value; applying it to her rules component.
  virtual bool AllowsDownedRule(Instance& player) = 0;
  virtual void ApplyDownedRule(Instance& player) = 0;
  /// The rules (and, on the host, the listeners) hear that she is down.
  virtual void NotifyPlayerDown(Instance& player, bool host) = 0;
  /// Re-applies the rules' value to her rules component; resets that component.
  virtual void ReapplyRulesValue(Instance& player) = 0;
  virtual void ResetRulesComponent(Instance& player) = 0;
  /// The lives her rules component counts; false without a rules component.
  virtual bool RulesLives(Instance& player, int32_t* lives) = 0;
  /// The kill listeners: the credit first, then the kill.
  virtual void NotifyKillCredit(Instance& killer, Instance& victim, const PlayerLastDamage& damage) = 0;
  virtual void NotifyKill(Instance& killer, Instance& victim, const PlayerLastDamage& damage) = 0;
  /// The last damage record of her health component; false without one.
  virtual bool LastDamage(Instance& player, PlayerLastDamage* out) = 0;

  // The HUD and the menu states.
  virtual void SetCameraOwnerName(Instance& owner, const char* utf8) = 0;
  virtual void ShowCameraButtons(Instance& owner, bool on) = 0;
  /// True when the HUD shows the menu layer (1 or 3) for the instance.
  virtual bool IsMenuLayerShown(Instance& owner, int32_t layer) = 0;
  /// True while some menu state is open; whether state `id` is.
  virtual bool IsAnyMenuStateOpen() = 0;
  virtual bool IsMenuStateOpen(int32_t id) = 0;
  virtual void PushMenuState(int32_t id) = 0;
  /// Button `button` of the input device is down.
  virtual bool IsButtonDown(int32_t device, int32_t button) = 0;
  /// Sets the HUD's refresh flag when her profile's display flag asks for it.
  virtual void RefreshHudForProfile(Instance& owner) = 0;
  /// Tells the menu manager about the instance (state 3 when it accepts it).
  virtual void NotifyMenuManager(Instance& owner) = 0;

  // Her instance.
  /// Disables every collision primitive except those of the surface type.
  virtual void DisableCollisionPrimsExcept(Instance& owner, int32_t surfaceType) = 0;
  /// Kills every hierarchy child with a projectile component not pending removal.
  virtual void KillChildProjectiles(Instance& owner) = 0;
  /// Queues for removal every hierarchy child that is not an item she holds.
  virtual void RemoveChildrenExceptHeldItems(Instance& owner) = 0;
  /// The follow flag of her camera component; false (nothing set) without one.
  virtual bool HasCamera(Instance& owner) = 0;
  virtual bool IsCameraFollowing(Instance& owner) = 0;
  virtual void SetCameraFollowing(Instance& owner, bool on) = 0;
  /// Signals her script handle.
  virtual void SignalScript(Instance& owner) = 0;
  /// Refreshes the instance's render commands of a kind.
  virtual void RefreshRenderCommands(Instance& owner, int32_t kind) = 0;
  /// The position of the first spawn record of the instance's placement; false without one.
  virtual bool FirstSpawnRecord(Instance& instance, Vector3* out) = 0;
};

class LeastPlayerMpServices : public PlayerMpServices {
 public:
  Instance* NetTargetInstance(Instance&) override { return nullptr; }
  bool CanSpawnOnFriend(Instance&, Instance&) override { return false; }
  void RequestSpawnOn(Instance&, Instance*) override {}
  void SetSpawnMenuOpen(Instance&, bool) override {}
  void NotifyIncapacitated(Instance&) override {}
  void SetReviver(Instance&, uint32_t) override {}
  uint32_t NetObjectHandle(Instance&, uint32_t* objectId) override {
    *objectId = 0;
    return 0;
  }
  void SignalNetError(uint32_t) override {}
  void SetCarriedPlayer(Instance&, Instance*) override {}
  Instance* CarriedPlayer(Instance&) override { return nullptr; }
  void ClearCarryHandlesNaming(Instance&) override {}
  void ReleaseCarried(Instance&, Instance&) override {}
  void ClearExecution(Instance&) override {}
  bool FollowNetPosition(Instance&, Vector3*) override { return false; }
  bool PlayerInfo(Instance&, PlayerMpInfo*) override { return false; }
  int32_t GameMode() override { return 0; }
  bool IsReferencedPlayerMode() override { return false; }
  Instance* ReferencedPlayer() override { return nullptr; }
  void RequestRulesRespawn(Instance&) override {}
  void NotifyPlayerIncapacitated(Instance&) override {}
  void NotifyPlayerDowned(Instance&, Instance*, bool) override {}
  bool AllowsDownedRule(Instance&) override { return false; }
  void ApplyDownedRule(Instance&) override {}
  void NotifyPlayerDown(Instance&, bool) override {}
  void ReapplyRulesValue(Instance&) override {}
  void ResetRulesComponent(Instance&) override {}
  bool RulesLives(Instance&, int32_t*) override { return false; }
  void NotifyKillCredit(Instance&, Instance&, const PlayerLastDamage&) override {}
  void NotifyKill(Instance&, Instance&, const PlayerLastDamage&) override {}
  bool LastDamage(Instance&, PlayerLastDamage*) override { return false; }
  void SetCameraOwnerName(Instance&, const char*) override {}
  void ShowCameraButtons(Instance&, bool) override {}
  bool IsMenuLayerShown(Instance&, int32_t) override { return false; }
  bool IsAnyMenuStateOpen() override { return false; }
  bool IsMenuStateOpen(int32_t) override { return false; }
  void PushMenuState(int32_t) override {}
  bool IsButtonDown(int32_t, int32_t) override { return false; }
  void RefreshHudForProfile(Instance&) override {}
  void NotifyMenuManager(Instance&) override {}
  void DisableCollisionPrimsExcept(Instance&, int32_t) override {}
  void KillChildProjectiles(Instance&) override {}
  void RemoveChildrenExceptHeldItems(Instance&) override {}
  bool HasCamera(Instance&) override { return false; }
  bool IsCameraFollowing(Instance&) override { return false; }
  void SetCameraFollowing(Instance&, bool) override {}
  void SignalScript(Instance&) override {}
  void RefreshRenderCommands(Instance&, int32_t) override {}
  bool FirstSpawnRecord(Instance&, Vector3*) override { return false; }
};

ServiceSlot<PlayerMpServices>& PlayerMpServicesSlot();
inline PlayerMpServices& GetPlayerMpServices() { return PlayerMpServicesSlot().Get(); }

}  // namespace zyn
