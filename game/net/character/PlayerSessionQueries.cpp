/*
 * Answers session questions from two sources: the replicated datasets, reached through
 * NetPlayerOf, and the game's state, reached through the NetPlayerWorld service. The answers build
 * on one another: the search for a downed teammate and the friend spawn test both exclude melee
 * victims, which takes a further walk of the player list. The functions that place a player pass
 * through SettledMasterOf first, so a station that is not her settled master moves nothing.
 * ApplyPendingRespawn only fetches the place and leaves the move and its sending to
 * TeleportLocalNetPlayer.
 */
#include "game/net/character/PlayerSessionQueries.h"

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayerLookups.h"
#include "game/net/character/NetPlayerWorld.h"
#include "game/net/character/PlayerStateProperties.h"
#include "game/net/extrapolation/PHBDRSampleTimes.h"
#include "game/net/character/NetPlayer.h"

namespace zyn {

namespace {

// Left squared to spare the root, so callers must square their limit as well.
float DistanceSquared(const Vector3& a, const Vector3& b) {
  const float x = a.x - b.x;
  const float y = a.y - b.y;
  const float z = a.z - b.z;
  return x * x + y * y + z * z;
}

/// Her replicated player when this station is its settled master; else null.
NetPlayer* SettledMasterOf(const Instance& player) {
  NetPlayer* object = NetPlayerOf(&player);
  return object != nullptr && object->IsSettledMaster() ? object : nullptr;
}

}  // namespace

bool IsWithinReviveRange(const Instance& a, const Instance& b) {
  // The limit is 270 * 270 = 72900, so two players exactly 270 apart are out of reach.
  return DistanceSquared(a.position, b.position) < kReviveRange * kReviveRange;
}

bool ArePlayersFriendly(Instance& a, Instance& b) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  return world.AreAlliancesFriendly(world.Alliance(a), world.Alliance(b));
}

bool IsMeleeVictimOfNetPlayer(const Instance& player) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  for (uint32_t i = 0; i < world.PlayerCount(); ++i) {
    const NetPlayer* object = NetPlayerOf(world.PlayerInstanceAt(i));
    // The dataset holds a network handle, so it is resolved to a local instance first and the
    // match is by address.
    if (object != nullptr && InstanceOfHandle(object->m_dsMeleeVictimHandle.m_Handle) == &player) return true;
  }
  return false;
}

Instance* GetPlayerOfNetInstanceHandle(uint32_t handle) {
  Instance* instance = InstanceOfHandle(handle);
  return instance != nullptr && GetNetPlayerWorld().IsPlayerCharacter(*instance) ? instance : nullptr;
}

bool PlayerHasCollectible(Instance* player, uint32_t item) {
  return player != nullptr && GetNetPlayerWorld().HasCollectible(*player, item);
}

bool IsOnMarkup(const NetPlayer& player) { return player.m_dsMarkupID.m_ID >= 0; }

Instance* FindDownedTeammate(Instance& asker) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  for (uint32_t i = 0; i < world.PlayerCount(); ++i) {
    Instance* candidate = world.PlayerInstanceAt(i);
    if (candidate == nullptr || candidate == &asker || NetPlayerOf(candidate) == nullptr) continue;
    // This asks for the same alliance, which is stricter than the friendly test CanSpawnOnFriend
    // uses; outside team play alliance is not looked at.
    if (world.IsTeamPlay() && world.Alliance(*candidate) != world.Alliance(asker)) continue;
    if (!IsWithinReviveRange(*candidate, asker) || IsMeleeVictimOfNetPlayer(*candidate)) continue;
    if (!world.ReadProperty(*candidate, kPropertyDowned, false)) continue;
    if (NetPlayer::IsBeingRevived(*candidate)) continue;
    return candidate;
  }
  return nullptr;
}

bool CanSpawnOnFriend(Instance* player, Instance* friendPlayer) {
  if (player == nullptr || friendPlayer == nullptr) return false;
  NetPlayerWorld& world = GetNetPlayerWorld();
  if (!ArePlayersFriendly(*player, *friendPlayer)) return false;
  if (world.ReadProperty(*friendPlayer, kPropertyRespawnState, false) || IsMeleeVictimOfNetPlayer(*friendPlayer) ||
      world.ReadProperty(*friendPlayer, kPropertyDowned, false) ||
      world.ReadProperty(*friendPlayer, kPropertyNoSpawnOn, false)) {
    return false;
  }
  float fraction = 0.0f;
  if (!world.HealthFraction(*friendPlayer, &fraction)) return false;
  // The fraction is scaled to percent to match the ratio, and the bound is inclusive: with a ratio
  // of 50, a health fraction of 0.5 is enough.
  return world.OptionRatio() <= fraction * 100.0f;
}

void DenyLocalFinisherOn(Instance& victim) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  Instance* local = world.LocalPlayerInstance();
  const NetPlayer* object = NetPlayerOf(local);
  if (object != nullptr && InstanceOfHandle(object->m_dsMeleeVictimHandle.m_Handle) == &victim) {
    world.SendEvent(*local, "evMultiplayerFinisherDenied");
  }
}

bool TeleportLocalNetPlayer(Instance& player, const Vector3& position, const Euler& rotation) {
  NetPlayer* object = SettledMasterOf(player);
  if (object == nullptr) return false;
  NetPlayerWorld& world = GetNetPlayerWorld();
  // She is moved here before the position and rotation models are reset and the call goes out.
  // That call carries the position but not the rotation.
  world.Teleport(player, position);
  world.SetRotation(player, rotation);
  object->m_dsPos.SetExtrapolationState(Corvane::UpdateKind::kReset);
  object->m_dsRot.SetExtrapolationState(Corvane::UpdateKind::kReset);
  object->CallTeleportPlayer(position);
  return true;
}

bool ApplyPendingRespawn(Instance& player) {
  const NetPlayer* object = SettledMasterOf(player);
  Vector3 position;
  Euler rotation;
  int32_t unitId = 0;
  // Both a player not mastered here and a master with no respawn data end here, before anything is
  // moved.
  if (object == nullptr || !object->GetRespawnData(&position, &rotation, &unitId)) return false;
  return TeleportLocalNetPlayer(player, position, rotation);
}

bool IsSpawnPointClear(Instance& instance, const Vector3& point) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  // Squared distances cannot be negative, so -1 marks that no other player has been measured yet;
  // if it is still there after the walk, the point is clear.
  float best = -1.0f;
  for (uint32_t i = 0; i < world.PlayerCount(); ++i) {
    const Instance* other = world.PlayerInstanceAt(i);
    const NetPlayer* object = other != &instance ? NetPlayerOf(other) : nullptr;
    if (object == nullptr || IsOnMarkup(*object)) continue;
    const float d = DistanceSquared(other->position, point);
    if (best < 0.0f || d < best) best = d;
  }
  if (best < 0.0f) return true;
  const auto radius = static_cast<float>(world.ClearanceRadius(instance));
  // With a radius of 100, a nearest player at 100 gives 10000 < 10000 and blocks the point, while
  // one at 101 gives 10201 and leaves it clear.
  return radius * radius < best;
}

bool IsCarryingFlag(Instance& instance) { return GetNetPlayerWorld().CarriesFlag(instance); }

}  // namespace zyn
