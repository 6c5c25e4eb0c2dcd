#pragma once
// What the replicated player's calls, flows and session queries ask of the game around
// them: the player list, a player's state-control truths, alliance and object data, the
// events and messages her state control reacts to, her teleport, melee moves, ping marker,
// vocal, traits and instance variables, the game rules' notices and the HUD's killed-by
// report. The game's own answers are the default; tests put a scripted world in its place.
//
//   zyn::NetPlayerWorld& world = zyn::GetNetPlayerWorld();
//   if (world.ReadProperty(*instance, zyn::kPropertyDowned, false)) ...

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class NetPlayer;

class NetPlayerWorld {
 public:
  virtual ~NetPlayerWorld() = default;

  // The player list, in the game's order (re-read at every step of a walk).
  virtual uint32_t PlayerCount() = 0;
  /// The instance of player `index`; null past the count or for a player without one.
  virtual Instance* PlayerInstanceAt(uint32_t index) = 0;
  /// The instance of the local player-info record's player; null without one.
  virtual Instance* LocalPlayerInstance() = 0;
  /// A player character (instance flag 0x400) with a game player.
  virtual bool IsPlayerCharacter(const Instance& instance) = 0;

  // A player's state and object data.
  /// The truth of boolean property `id` of her primary (or secondary) state control; false
  /// without a value.
  virtual bool ReadProperty(Instance& player, int16_t id, bool secondary) = 0;
  /// Whether her primary state control is in the state named by the pair (16-bit, 32-bit).
  virtual bool IsInState(Instance& player, int16_t group, int32_t state) = 0;
  virtual int32_t Alliance(Instance& player) = 0;
  virtual bool AreAlliancesFriendly(int32_t a, int32_t b) = 0;
  /// The 32-bit float with index `n` of her character's object data.
  virtual float Tuning(Instance& player, uint32_t n) = 0;
  /// Her character's spawn clearance radius (world units) and team number.
  virtual int16_t ClearanceRadius(Instance& player) = 0;
  virtual int32_t TeamNumber(Instance& player) = 0;
  /// The instance she holds as her revive target, and her current target; null for none.
  virtual Instance* ReviveTarget(Instance& player) = 0;
  virtual Instance* CurrentTarget(Instance& player) = 0;
  /// Her health fraction (0 to 1); false without a health component.
  virtual bool HealthFraction(Instance& instance, float* fraction) = 0;
  /// Her health component is inside its protection window.
  virtual bool IsProtected(Instance& instance) = 0;
  /// Flag 0x20 of the instance's object component (not a melee target).
  virtual bool RefusesMelee(Instance& instance) = 0;
  /// Nothing blocks the ray (collision flags 0xC5A41BC3) between the two points, or what it
  /// hits is `target` or its parent.
  virtual bool IsRayClear(const Vector3& from, const Vector3& to, Instance& target) = 0;
  /// The moving platform she stands on (null when none or it does not move), and what she is
  /// attached to (that platform, else the owner of her markup).
  virtual Instance* MovingPlatformOf(Instance& player) = 0;
  virtual Instance* AttachmentOf(Instance& player) = 0;
  /// Her carried flag: the inventory's carried portable (else its second carry slot's) has a
  /// flag component.
  virtual bool CarriesFlag(Instance& instance) = 0;
  /// The statistics of her player-info hold the collectible / the noticed-action key.
  virtual bool HasCollectible(Instance& player, uint32_t item) = 0;
  virtual bool HasNotice(Instance& player, uint32_t key) = 0;

  // What the flows make happen.
  /// The named event to the instance (it reaches her state control).
  virtual void SendEvent(Instance& instance, const char* name) = 0;
  /// The event-manager message with data 0 to the instance.
  virtual void SendMessage(Instance& instance, uint32_t messageId) = 0;
  virtual void Teleport(Instance& player, const Vector3& position) = 0;
  /// Turns her instance to the rotation; its heading goes to her orientation record.
  virtual void SetRotation(Instance& player, const Euler& rotation) = 0;
  /// The attacker's melee component executes move `index` of the move table of the table
  /// owner's player on the victim; false (none executed) for an index outside 1 to the
  /// table's count minus 1.
  virtual bool ExecuteMeleeMove(Instance& tableOwner, Instance& attacker, int32_t index, Instance& victim) = 0;
  /// Hands a ping (the pinged instance, null when none, and the point) to her ping marker.
  virtual void Ping(Instance& player, Instance* pinged, const Vector3& position) = 0;
  /// Plays her character's call-for-help vocal.
  virtual void PlayCallForHelp(Instance& player) = 0;
  virtual void RemoveTrait(Instance& player, uint16_t trait) = 0;
  /// Sets a boolean instance variable ("keep_rope_attached").
  virtual void SetInstanceBool(Instance& instance, const char* name, bool value) = 0;

  // The host's arbitration, the game rules and the HUD.
  /// The interaction component of the interactable arbitrates the request; true when it
  /// granted it (and answers the requester itself).
  virtual bool ArbitrateInteraction(NetPlayer& requester, Instance& interactable, uint8_t kind, uint64_t time) = 0;
  /// Team play: the rules compare alliances (always offline).
  virtual bool IsTeamPlay() = 0;
  /// The rules' option ratio: the health percentage a friend must have to be spawned on.
  virtual float OptionRatio() = 0;
  virtual void PlayerKilled(Instance& killer, Instance& victim) = 0;
  virtual void PlayerCollected(Instance& player, uint32_t item) = 0;
  /// The HUD's killed-by report of the player.
  virtual void ShowKilledBy(NetPlayer& victim) = 0;
};

ServiceSlot<NetPlayerWorld>& NetPlayerWorldSlot();
/// The world in force; never null.
inline NetPlayerWorld& GetNetPlayerWorld() { return NetPlayerWorldSlot().Get(); }

}  // namespace zyn
