/*
 * Runs a player's multiplayer states: waiting to spawn on a friend, being downed, carried, dying
 * and respawning. The state is kept in player.mp, so one activity prepares what a later one reads:
 * the friend handle and pending deadline set on entering the spawn state drive its updates, and
 * the revive position and follow steps are cleared by the respawn. Work is split by role: rules
 * and kill credit run on the host, menus and choices on players that are not remote, and some
 * steps need a net player. Engine effects go through the service objects, animation events through
 * MpSendEvent.
 */
#include "game/player/activities/MpActivities.h"

#include "engine/core/random/Random.h"
#include "engine/core/text/WideToUtf8.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/fades/DeathFade.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/senses/SenseWorld.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/presentation/PlayerHudService.h"
#include "game/player/services/network/PlayerMatchServices.h"
#include "game/player/services/network/PlayerRespawnNetwork.h"
#include "game/player/services/network/PlayerMpServices.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/views/PlayerFading.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace mp_activities {

constexpr const char* kSpawnEnabled = "mp_spawn_on_friend_enabled";
constexpr const char* kSpawnDisabled = "mp_spawn_on_friend_disabled";
constexpr const char* kPointAt = "Incapacitated_point_at";
constexpr const char* kBlameInstance = "inc_blame_instance";
constexpr const char* kPointAtX = "inc_point_at_x";
constexpr const char* kPointAtY = "inc_point_at_y";
constexpr const char* kPointAtZ = "inc_point_at_z";

/// Her collision stays on only for primitives of this surface type while she spawns.
constexpr int32_t kKeptSurfaceType = 9;
/// Entry 668: how long (ms) a spawn on the chosen friend stays pending.
constexpr int16_t kEntrySpawnDelayMs = 668;
/// The rules' game mode in which the spawn-on-friend update runs.
constexpr int32_t kRunningGameMode = 3;
/// Player-info flag that keeps the host from handing her to the rules for a respawn.
constexpr uint32_t kInfoFlagNoRespawn = 17;
/// The input actions of the friend choice, and the spawn menu's button and menu state.
constexpr int32_t kActionPrevious = 494, kActionNext = 495, kActionSpectate = 496, kActionConfirm = 497;
constexpr int32_t kSpawnMenuButton = 531;
constexpr int32_t kSpawnMenuState = 73;
/// HUD menu layers and marker states.
constexpr int32_t kMenuLayerOne = 1, kMenuLayerThree = 3;
constexpr int32_t kMarkerSpawning = 7, kMarkerDowned = 5, kMarkerNone = 0;
/// The motion source of spawn moves.
constexpr uint32_t kSpawnMotionSource = 6;
/// The instance flag of an instance being removed.
constexpr uint16_t kBeingRemoved = 0x4;
/// Render commands refreshed as she leaves the spawn state.
constexpr int32_t kRenderCommandKind = 9;
/// Damage types that credit a kill to the game-rule listeners.
constexpr int32_t kKillCreditTypes[2] = {40, 41};
/// The forced death: the maximum health times 100, damage type 5, flag bits 1 and 4.
constexpr float kForcedShare = 100.0f;
constexpr int32_t kForcedDamageType = 5;
constexpr int32_t kForcedDamageFlags = (1 << 1) | (1 << 4);
/// The point a downed player looks at lies this far aside from her blamer.
constexpr float kPointAtNearest = 300.0f, kPointAtFarthest = 600.0f;
/// The reviver's handle has no object id part.
constexpr uint32_t kNetErrorNoObject = 0xE000000Eu;
/// The follow object moves from this step on.
constexpr uint32_t kFollowFromStep = 3;
constexpr float kFullOpacity = 1.0f;
constexpr size_t kNameBytes = 256;

// Remote and local are two separate tests on the control kind. The spawn state's choices are
// guarded by "not remote", its HUD refresh by "local", so the two guards are not interchangeable.
bool MpIsRemote(const Player& player) { return player.controlKind == Player::kControlRemote; }
bool MpIsLocal(const Player& player) { return player.controlKind == Player::kControlLocal; }
bool MpIsHost() { return GetPlayerNetwork().IsHost(); }
bool MpIsPlayerInstance(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
}
bool MpIsBeingRemoved(const Instance& instance) { return (instance.flags & kBeingRemoved) != 0; }

// A player counts as down from her death pending state or her death on.
bool MpIsDown(const Player& player) { return player.deathPending != 0 || player.deathFlag != 0; }

// An unset handle gives null without a lookup.
Instance* MpResolve(InstanceHandle handle) { return handle.IsSet() ? GetInstance(handle) : nullptr; }

void MpSendEvent(Instance& owner, const char* name) { activity::SendToOwner(owner, name); }

// The HUD shows the name of the player her camera follows.
void MpShowFriendName(Instance& owner, Instance& friendInstance) {
  char name[kNameBytes] = {};
  const Player* friendPlayer = GetPlayerList().FindPlayerOf(friendInstance);
  const PlayerInfo* info = friendPlayer != nullptr ? friendPlayer->GetPlayerInfo() : nullptr;
  // The buffer starts zeroed, so a friend without player info shows an empty name. A failed
  // conversion clears the first byte, so a partly written name is not shown.
  if (info != nullptr && WideToUtf8(info->name, name, sizeof name) == nullptr) name[0] = '\0';
  GetPlayerMpServices().SetCameraOwnerName(owner, name);
}

// A control that cannot be read counts as not pressed.
bool MpControlDown(const Instance& owner, int32_t action) {
  PlayerControlRecord record;
  return GetPlayerControlState().Read(owner, action, &record) && record.IsDown();
}

// The instance test comes first because the removal test dereferences it. The referenced player
// passes whatever his alliance, but still has to be remote, standing and not being removed.
bool MpIsFriendlyCandidate(const Player& self, const Player& other) {
  if (other.instance == nullptr || !MpIsRemote(other) || MpIsDown(other) || MpIsBeingRemoved(*other.instance)) return false;
  return GetSenseWorld().AreAlliancesFriendly(self.alliance, other.alliance) ||
         other.instance == GetPlayerMpServices().ReferencedPlayer();
}

// Steps through the friendly remote players: back on previous, on on next, else the current
// one (the first when the current friend is not among them).
void MpChooseFriend(Player& player, bool previous, bool next) {
  Instance& owner = *player.instance;
  PlayerList& list = GetPlayerList();
  Player* candidates[64];
  uint32_t n = 0;
  for (uint32_t k = 0; k < list.Count() && n < sizeof candidates / sizeof candidates[0]; ++k) {
    Player* other = list.GetPlayer(k);
    if (other != nullptr && other != &player && MpIsFriendlyCandidate(player, *other)) candidates[n++] = other;
  }
  // Without a candidate the friend handle and the camera stay as they are.
  if (n == 0) return;
  uint32_t i = 0;
  for (uint32_t k = 0; k < n; ++k) {
    if (HandleOf(candidates[k]->instance) == player.mp.friendHandle) i = k;
  }
  // Previous wins when both are pressed. Adding n before subtracting keeps the unsigned index from
  // wrapping: with 3 candidates, previous from 0 gives (0 + 3 - 1) % 3 = 2, and next from 2 gives
  // 0.
  const uint32_t chosen = previous ? (i + n - 1) % n : next ? (i + 1) % n : i;
  Instance& friendInstance = *candidates[chosen]->instance;
  player.mp.friendHandle = HandleOf(&friendInstance);
  GetPlayerMpServices().SetCameraFollowing(owner, true);
  MpShowFriendName(owner, friendInstance);
}

// She stands at the friend's first spawn record, else at the friend, turned like the friend.
void MpMoveToFriend(Player& player, Instance& friendInstance) {
  PlayerMpServices& mp = GetPlayerMpServices();
  Instance& owner = *player.instance;
  // The friend's position is the starting value; a spawn record found by the next call can replace
  // it.
  Vector3 point = friendInstance.position;
  const bool spawnRecord = mp.FirstSpawnRecord(friendInstance, &point);
  // The move is a difference from where she stands, so it has to be taken before MoveBy changes
  // her position.
  const Vector3 delta = activity::Sub(point, owner.position);
  player.AddSourceVector(delta, kSpawnMotionSource);
  player.MoveBy(delta, kSpawnMotionSource);
  // Read by the next SpawnOnFriend_Update, which then turns the camera's following off and clears
  // the mark.
  if (mp.IsCameraFollowing(owner)) player.mp.cameraMoved = 1;
  if (!spawnRecord) {
    // RotateBy takes a change, not a heading: a friend at 2.0 and her at 0.5 turn her by 1.5.
    const Euler turn = {friendInstance.rotation.x - owner.rotation.x, friendInstance.rotation.y - owner.rotation.y,
                        friendInstance.rotation.z - owner.rotation.z, owner.rotation.order};
    player.RotateBy(turn, kSpawnMotionSource);
  }
}

// Clears spawnOnFriend along with the pending spawn, so the notice check later in the same update
// compares with "disabled" and sends the enabled event if the friend now allows a spawn.
void MpEndPendingSpawn(Player& player) {
  PlayerMpServices& mp = GetPlayerMpServices();
  player.mp.spawnPending = 0;
  mp.ShowCameraButtons(*player.instance, true);
  player.mp.spawnOnFriend = 0;
  MpSendEvent(*player.instance, kSpawnDisabled);
}

}  // namespace mp_activities

using namespace mp_activities;

// Sends an event when the answer changes and remembers it in spawnOnFriend: allowed against a
// stored 0 sends "enabled" and stores 1, and the next equal answer sends nothing. With force it is
// sent even when unchanged, which a state entry needs because it has just zeroed the stored value.
void PlayerMp::UpdateSpawnOnFriendNotice(Player& player, bool force) {
  if (player.instance == nullptr) return;
  Instance* friendInstance = MpResolve(player.mp.friendHandle);
  const bool allowed = friendInstance != nullptr &&
                       GetPlayerMpServices().CanSpawnOnFriend(*player.instance, *friendInstance);
  if (!force && allowed == (player.mp.spawnOnFriend != 0)) return;
  MpSendEvent(*player.instance, allowed ? kSpawnEnabled : kSpawnDisabled);
  player.mp.spawnOnFriend = allowed ? 1 : 0;
}

void PlayerMp::OnDeathTrigger(Instance& instance) {
  StateControl* first = GetStateControlOwner().Controller(instance, 0);
  if (first == nullptr) return;
  // The fade's own active mark chooses the call, so repeated triggers step a running fade instead
  // of starting it over.
  if (first->work.deathFade.active != 0) {
    DeathFade_Update(first);
  } else {
    DeathFade_Enter(first);
  }
}

void PlayerMp::StepDeathTrigger(Instance& instance) {
  // Only game instances take part in the rules' life count; without a rules component there
  // is no count and so no death.
  if (instance.objectData == nullptr || (instance.objectData->flagWord & ObjectData::kInstanceObjectFlag) == 0) return;
  int32_t lives = 0;
  // A count of 0 or below triggers the death; 1 or more leaves her alive.
  if (!GetPlayerMpServices().RulesLives(instance, &lives) || lives >= 1) return;
  OnDeathTrigger(instance);
}

// Collision and camera are set for every copy of the player, while the friend choice and the
// pending spawn are set up for copies that are not remote.
void SpawnOnFriend_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerMpServices& mp = GetPlayerMpServices();
  mp.DisableCollisionPrimsExcept(owner, kKeptSurfaceType);
  if (!MpIsRemote(*player)) {
    PlayerMpState& state = player->mp;
    // Reset before the choice below, which fills these fields only under conditions; a friend or
    // deadline from an earlier spawn would otherwise live on.
    state.friendHandle = {0, 0};
    state.spawnPending = 0;
    state.spawnOnFriend = 0;
    Instance* chosen = mp.NetTargetInstance(owner);
    if (MpIsPlayerInstance(chosen)) {
      state.friendHandle = HandleOf(chosen);
      MpShowFriendName(owner, *chosen);
      const int32_t delay = activity::ReadInt(ctx, kEntrySpawnDelayMs, 0);
      if (delay > 0) {
        state.spawnPending = 1;
        // With the clock at 10000 and a delay of 3000 the deadline is 13000; the spawn stays
        // pending through 13000 and ends at the first update after it.
        state.spawnDeadlineMs = activity::NowMs() + static_cast<uint32_t>(delay);
      }
    }
    // While a spawn is pending, the buttons and the notice are held back until MpEndPendingSpawn
    // shows them.
    if (state.spawnPending == 0) {
      mp.ShowCameraButtons(owner, true);
      PlayerMp::UpdateSpawnOnFriendNotice(*player, true);
    }
    mp.KillChildProjectiles(owner);
  }
  if (mp.HasCamera(owner)) {
    mp.SetCameraFollowing(owner, true);
    player->mp.cameraMoved = 0;
  }
  GetPlayerHudService().SetPlayerMarkerState(owner, kMarkerSpawning);
}

// The order matters: the host's respawn check, then the friend's validity, the input, the choice,
// the move and last the notice, so each step sees the friend settled by the ones before it.
void SpawnOnFriend_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  PlayerMpServices& mp = GetPlayerMpServices();
  if (player == nullptr || ctx->owner == nullptr || mp.GameMode() != kRunningGameMode) return;
  Instance& owner = *ctx->owner;
  PlayerMpState& state = player->mp;

  PlayerMpInfo info;
  // Placed before the remote check because the host also does this for remote players. It asks for
  // a respawn once her health is below 1, provided both info values are 0 and the flag is clear.
  if (MpIsHost() && mp.PlayerInfo(owner, &info) && info.values[0] == 0 && info.values[1] == 0 && !info.flag17) {
    StateHealth* health = GetStateControlOwner().Health(owner);
    if (health != nullptr && health->Current() < 1) mp.RequestRulesRespawn(owner);
  }
  if (MpIsRemote(*player)) return;
  if (state.cameraMoved != 0) {
    mp.SetCameraFollowing(owner, false);
    state.cameraMoved = 0;
  }

  Instance* friendInstance = MpResolve(state.friendHandle);
  bool dropped = false;
  if (state.friendHandle.IsSet()) {
    const Player* friendPlayer = friendInstance != nullptr ? GetPlayerList().FindPlayerOf(*friendInstance) : nullptr;
    // A friend is dropped when his handle no longer resolves, when he is being removed, or when he
    // is a player who is down. An instance that is not a player is not tested for being down.
    dropped = friendInstance == nullptr || MpIsBeingRemoved(*friendInstance) ||
              (MpIsPlayerInstance(friendInstance) && friendPlayer != nullptr && MpIsDown(*friendPlayer));
    if (dropped) {
      state.friendHandle = {0, 0};
      friendInstance = nullptr;
    }
  }
  // Losing the friend ends the wait early, without regard to the deadline.
  if (state.spawnPending != 0 && (activity::NowMs() > state.spawnDeadlineMs || dropped)) MpEndPendingSpawn(*player);

  bool previous = false, next = false, spectate = false, confirm = false;
  // Input is ignored while a spawn is pending. The two spawn actions also need layer three shown
  // without layer one, no open menu state and the referenced player mode.
  if (state.spawnPending == 0) {
    previous = MpControlDown(owner, kActionPrevious);
    next = MpControlDown(owner, kActionNext);
    if (mp.IsMenuLayerShown(owner, kMenuLayerThree) && !mp.IsMenuLayerShown(owner, kMenuLayerOne) &&
        !mp.IsAnyMenuStateOpen() && mp.IsReferencedPlayerMode()) {
      spectate = MpControlDown(owner, kActionSpectate);
      confirm = MpControlDown(owner, kActionConfirm);
    }
  }
  // A dropped or missing friend is replaced here in the same update, without a key press. The
  // handle is resolved again since the choice may have changed it, or found no candidate.
  if (friendInstance == nullptr || previous || next) {
    MpChooseFriend(*player, previous, next);
    friendInstance = MpResolve(state.friendHandle);
  }
  // Confirm asks for a spawn with no friend and wins over the other action, so at most one request
  // goes out per update.
  if (confirm) mp.RequestSpawnOn(owner, nullptr);
  if (friendInstance != nullptr) {
    // Repeated on each update, so she stays with the friend as he moves.
    MpMoveToFriend(*player, *friendInstance);
    if (spectate && !confirm && mp.CanSpawnOnFriend(owner, *friendInstance)) mp.RequestSpawnOn(owner, friendInstance);
  }
  // Comes after the choice so the notice speaks of the friend chosen in this update.
  if (state.spawnPending == 0) PlayerMp::UpdateSpawnOnFriendNotice(*player, false);
  // The test for an open menu state keeps a held button from pushing the menu again while it is
  // up.
  if (mp.IsButtonDown(player->GetInputDeviceIndex(), kSpawnMenuButton) && !mp.IsAnyMenuStateOpen()) {
    mp.PushMenuState(kSpawnMenuState);
  }
  if (GetPlayerNetwork().HasNetPlayer(owner)) {
    const bool wanted = mp.IsMenuStateOpen(kSpawnMenuState) || mp.IsReferencedPlayerMode();
    const bool shown = mp.IsMenuLayerShown(owner, kMenuLayerOne) || mp.IsMenuLayerShown(owner, kMenuLayerThree);
    mp.SetSpawnMenuOpen(owner, wanted && shown);
  }
}

// The render commands are refreshed for each copy, the HUD and the menu manager for the local
// player alone.
void SpawnOnFriend_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  PlayerMpServices& mp = GetPlayerMpServices();
  mp.RefreshRenderCommands(*ctx->owner, kRenderCommandKind);
  if (!MpIsLocal(*player)) return;
  mp.RefreshHudForProfile(*ctx->owner);
  mp.NotifyMenuManager(*ctx->owner);
}

void KillReport_Enter(StateControl* ctx) {
  if (ctx->owner == nullptr || !MpIsHost()) return;
  Instance& owner = *ctx->owner;
  PlayerMpServices& mp = GetPlayerMpServices();
  PlayerLastDamage damage;
  if (!mp.LastDamage(owner, &damage)) return;
  // The second responsible instance takes the credit when it is set; the first is the fallback. If
  // the second is set but no longer resolves, nobody is credited, since the choice is made before
  // the lookup.
  Instance* credited = MpResolve(damage.secondResponsible.IsSet() ? damage.secondResponsible : damage.responsible);
  if (!MpIsPlayerInstance(credited)) return;
  if (damage.damageType != kKillCreditTypes[0] && damage.damageType != kKillCreditTypes[1]) return;
  mp.NotifyKillCredit(*credited, owner, damage);
  mp.NotifyKill(*credited, owner, damage);
}

void ForcedDeath_Update(StateControl* ctx) {
  if (ctx->owner == nullptr || !MpIsHost()) return;
  StateHealth* health = GetStateControlOwner().Health(*ctx->owner);
  if (health == nullptr) return;
  // Scaled from the maximum so that current health does not matter: a maximum of 100 gives 10000
  // damage, with the owner herself named as its source. It is dealt on the host, on each update.
  const float amount = static_cast<float>(health->Maximum()) * kForcedShare;
  health->ReceiveDamage(amount, kForcedDamageType, kForcedDamageFlags, ctx->owner);
}

void Incapacitated_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerMpServices& mp = GetPlayerMpServices();
  if (GetPlayerNetwork().HasNetPlayer(owner)) mp.NotifyIncapacitated(owner);
  mp.NotifyPlayerIncapacitated(owner);
  mp.SignalScript(owner);
  // The notifications above go out offline too; the marker, the quick slot and the pointing need a
  // network game.
  if (GetPlayerNetwork().IsOffline()) return;
  GetPlayerHudService().SetPlayerMarkerState(owner, kMarkerDowned);
  if (player->inventory != nullptr) {
    if (player->combat != nullptr) player->combat->flags &= ~(1u << 23);
    player->inventory->SelectNextOfQuickSlot(1);
  }
  // The random point is drawn on the net master alone, so other copies do not draw points of their
  // own.
  if (!owner.IsNetMaster()) return;
  if (Instance* blamer = mp.NetTargetInstance(owner)) {
    Vector3 p = activity::Sub(blamer->position, owner.position);
    // Guards the division below. The altered p also enters the point, which shifts it one unit
    // along X.
    if (p.x == 0.0f) p.x = 1.0f;
    const float d = (-p.y - p.z) / p.x;
    // Perpendicular to the line to the blamer: for p = (2, 4, 0), d = -4 / 2 = -2 and the dot
    // product with (-2, 1, 1) is -4 + 4 + 0 = 0. Normalised, it makes r the true distance from the
    // blamer, 300 to 600.
    const Vector3 aside = activity::NormalOrZero({d, 1.0f, 1.0f, 0.0f});
    const float r = RandomFloatInRange(kPointAtNearest, kPointAtFarthest);
    const Vector3 point = activity::AddScaled(activity::AddScaled(owner.position, p, 1.0f), aside, r);
    activity::SetOwnerBool(owner, kBlameInstance, true);
    activity::SetOwnerFloat(owner, kPointAtX, point.x);
    activity::SetOwnerFloat(owner, kPointAtY, point.y);
    activity::SetOwnerFloat(owner, kPointAtZ, point.z);
  } else {
    activity::SetOwnerBool(owner, kBlameInstance, false);
  }
  // Sent last and in both cases, so whoever handles the event finds the blame flag and the point
  // already set.
  MpSendEvent(owner, kPointAt);
}

void Incapacitated_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  // Keeps the first position recorded: a later exit does not overwrite it until Respawn_Enter sets
  // it back to zero.
  if (player->mp.revivePosition.IsNearZero()) player->mp.revivePosition = ctx->owner->position;
  if (!GetPlayerNetwork().IsOffline()) GetPlayerHudService().SetPlayerMarkerState(*ctx->owner, kMarkerNone);
}

// Finds who is reviving her by searching for the first listed player whose net target is her. When
// nobody targets her the reviver is set to 0, which clears an earlier one.
void Reviver_Enter(StateControl* ctx) {
  if (ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerMpServices& mp = GetPlayerMpServices();
  if (!GetPlayerNetwork().HasNetPlayer(owner)) return;
  uint32_t reviver = 0;
  PlayerList& list = GetPlayerList();
  for (uint32_t k = 0; k < list.Count(); ++k) {
    Player* other = list.GetPlayer(k);
    if (other == nullptr || other->instance == nullptr || mp.NetTargetInstance(*other->instance) != &owner) continue;
    uint32_t objectId = 0;
    reviver = mp.NetObjectHandle(*other->instance, &objectId);
    // A handle without an object id is reported and treated as no reviver; the search still stops
    // at this player.
    if (objectId == 0) {
      mp.SignalNetError(kNetErrorNoObject);
      reviver = 0;
    }
    break;
  }
  mp.SetReviver(owner, reviver);
}

void Downed_Enter(StateControl* ctx) {
  if (ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerMpServices& mp = GetPlayerMpServices();
  if (!GetPlayerNetwork().HasNetPlayer(owner)) return;
  const bool host = MpIsHost();
  mp.NotifyPlayerDowned(owner, mp.NetTargetInstance(owner), host);
  // The host alone applies the downed rule, and only where the services allow it for her; the
  // notice above goes out on every copy with a net player.
  if (host && mp.AllowsDownedRule(owner)) mp.ApplyDownedRule(owner);
}

// Clears the reviver that Reviver_Enter may have set.
void Downed_Exit(StateControl* ctx) {
  if (ctx->owner == nullptr) return;
  PlayerMpServices& mp = GetPlayerMpServices();
  if (GetPlayerNetwork().HasNetPlayer(*ctx->owner)) mp.SetReviver(*ctx->owner, 0);
}

void DeathPending_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  // From here on MpIsDown counts her as down, so others cannot choose her as a friend and a spawn
  // waiting on her is dropped.
  player->deathPending = 1;
  GetPlayerMpServices().NotifyPlayerDown(*ctx->owner, MpIsHost());
}

void DeathPending_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr || !MpIsLocal(*player)) return;
  PlayerMpServices& mp = GetPlayerMpServices();
  PlayerMpInfo info;
  // The info itself is not used; the call tests that she has any, and without it the spawn menu
  // cannot be opened from this state.
  if (!mp.PlayerInfo(*ctx->owner, &info)) return;
  if (mp.IsButtonDown(player->GetInputDeviceIndex(), kSpawnMenuButton) && !mp.IsAnyMenuStateOpen()) {
    mp.PushMenuState(kSpawnMenuState);
  }
}

void DeathPending_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  // Her death state: what the death fade's Enter set, so that the next death fades again.
  player->deathFlag = 0;
  // Clears the death motion bits alone; her other move bits stay.
  player->moveKind &= ~kDeathMotionBits;
  PlayerMpServices& mp = GetPlayerMpServices();
  mp.RemoveChildrenExceptHeldItems(*ctx->owner);
  if (MpIsHost()) mp.ReapplyRulesValue(*ctx->owner);
}

void Respawn_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerMpServices& mp = GetPlayerMpServices();
  // With a net player the place comes from the network spawn; without one the rules component is
  // reset and she returns to her start position.
  if (GetPlayerNetwork().HasNetPlayer(owner)) {
    GetPlayerRespawnNetwork().ApplyNetSpawnTransform(owner);
  } else {
    mp.ResetRulesComponent(owner);
    player->Teleport(player->startPosition);
    // Read after the teleport, so the fall heights and the grab point start from the new place and
    // not from where she died.
    player->fallHeights[0] = owner.position.z;
    player->fallHeights[1] = owner.position.z;
    player->locomotion.grabLink.point = owner.position;
  }
  // Zero marks the position as unset, which lets the next Incapacitated_Exit record a new one.
  player->mp.revivePosition = {};
  player->mp.follow.Reset();
  player->mp.followSteps = 0;
}

void RespawnFollowReset_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  player->mp.follow.Reset();
  player->mp.carriedObject = 0;
  SetPlayerOpacity(*player, kFullOpacity);
}

void CarryLink_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !MpIsPlayerInstance(ctx->owner) || !MpIsLocal(*player)) return;
  PlayerMpServices& mp = GetPlayerMpServices();
  if (GetPlayerNetwork().HasNetPlayer(*ctx->owner)) mp.SetCarriedPlayer(*ctx->owner, mp.CarriedPlayer(*ctx->owner));
}

// The host's clearing comes before the local check because it also serves remote players; the rest
// concerns the local player's own carried link.
void CarryRelease(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerMpServices& mp = GetPlayerMpServices();
  if (MpIsHost()) mp.ClearCarryHandlesNaming(owner);
  if (!MpIsLocal(*player) || !GetPlayerNetwork().HasNetPlayer(owner)) return;
  // Fetched before the link is cleared, since ReleaseCarried still needs to know whom she carried.
  Instance* carried = mp.CarriedPlayer(owner);
  mp.SetCarriedPlayer(owner, nullptr);
  if (carried != nullptr) mp.ReleaseCarried(owner, *carried);
}

void NetSpawnTransform_Enter(StateControl* ctx) {
  if (ctx->owner != nullptr) GetPlayerRespawnNetwork().ApplyNetSpawnTransform(*ctx->owner);
}

void FollowPosition_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  // The first two updates after a reset only count; the third is the first to set the follow
  // position.
  if (++player->mp.followSteps < kFollowFromStep) return;
  Vector3 position = ctx->owner->position;
  Vector3 remote = {};
  // A remote copy follows its network position when there is one, else the instance's own position
  // like the others.
  if (MpIsRemote(*player) && GetPlayerMpServices().FollowNetPosition(*ctx->owner, &remote)) position = remote;
  player->mp.follow.SetPosition(position);
}

// Starts the count over, so the next run of this state skips its first two updates again.
void FollowPosition_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player != nullptr) player->mp.followSteps = 0;
}

void ExecutionReset_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !MpIsPlayerInstance(ctx->owner)) return;
  PlayerMpServices& mp = GetPlayerMpServices();
  // The shared execution state is cleared by the net master alone, while each player copy with a
  // combat component drops its own grab target below.
  if (ctx->owner->IsNetMaster() && GetPlayerNetwork().HasNetPlayer(*ctx->owner)) mp.ClearExecution(*ctx->owner);
  if (player->combat != nullptr) player->combat->SetGrabTarget({0, 0});
}

}  // namespace zyn
