#pragma once
// What the network manager asks of the game's replicated objects that live above its own
// files: the creation of an instance's replicated object by kind (an AI character, a plain
// world instance), the players' information (flags, connection quality
// and session state, the local player's record), and the tuning of the replicated player's
// datasets, and a player's logout. The least answer makes no player or AI character, knows
// no player and tunes nothing; a world instance's master is made the one way whatever the
// answer (the replicated instance's own creation).
//
//   zyn::NetObject* object = zyn::GetNetGameObjects().CreateInstanceObject(instance, flag);
//   zyn::HostCandidateFacts facts;
//   if (zyn::GetNetGameObjects().FindPlayerOfStation(stationId, facts)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

class Instance;
class NetObject;

/// What the choice of a migration host reads of a station's player.
struct HostCandidateFacts {
  /// The player's median round-trip time: the smaller goes first.
  uint32_t connectionQuality = 0;
  /// The player's session state.
  uint32_t sessionState = 0;
};

/// What a logout and the text chat read of a player's information object.
struct PlayerInfoFacts {
  /// The station the player plays on.
  Corvane::DOHandle station;
  /// The object id of the player's owner station.
  uint32_t ownerStationId = 0;
  /// The player plays on this station.
  bool ownedLocally = false;
  /// The information object's own handle.
  Corvane::DOHandle playerInfo;
  /// Her display name (zero-terminated UTF-16, held by the information object: read it at
  /// once); never null.
  const char16_t* name = u"";
  /// Her team number.
  int32_t team = 0;
};

class NetGameObjects {
 public:
  virtual ~NetGameObjects() = default;
  /// Whether the instance is a character the host replicates as an AI (it has an NPC
  /// component).
  virtual bool IsReplicatedCharacter(const Instance& instance) = 0;
  /// The AI character's replicated master, bound and published; null when that failed.
  virtual NetObject* CreateCharacterObject(Instance& instance) = 0;
  /// A world instance's replicated master bound with the flag (always update) and
  /// published; null when the instance has one already or none could be made.
  virtual NetObject* CreateInstanceObject(Instance& instance, bool flag);
  /// Whether some player that is not gone carries the flag.
  virtual bool AnyPlayerWithFlag(uint32_t flag) = 0;
  /// The facts of the player whose owner station has the object id; false for none.
  virtual bool FindPlayerOfStation(uint32_t stationObjectId, HostCandidateFacts& facts) = 0;
  /// The local player's information object, as the session event's data (null for none).
  virtual void* GetLocalPlayerInfo() = 0;
  /// The update filters of the replicated player's extrapolated datasets take the interval.
  virtual void TunePlayerDataSets(uint32_t minimumMs, uint32_t maximumMs) = 0;
  /// The facts of the player's information object; false when the handle resolves to none.
  virtual bool FindPlayerInfo(Corvane::DOHandle playerInfo, PlayerInfoFacts& facts) = 0;
  /// The player leaves the session (on the host: marked gone unless gone already).
  virtual void LeavePlayer(Corvane::DOHandle playerInfo) = 0;
  /// The facts of the local player's information object; false when she has none (what a
  /// layer that keeps no player-infos answers).
  virtual bool FindLocalPlayerInfo(PlayerInfoFacts& /*facts*/) { return false; }
};

class LeastNetGameObjects final : public NetGameObjects {
 public:
  bool IsReplicatedCharacter(const Instance& /*instance*/) override { return false; }
  NetObject* CreateCharacterObject(Instance& /*instance*/) override { return nullptr; }
  bool AnyPlayerWithFlag(uint32_t /*flag*/) override { return false; }
  bool FindPlayerOfStation(uint32_t /*stationObjectId*/, HostCandidateFacts& /*facts*/) override { return false; }
  void* GetLocalPlayerInfo() override { return nullptr; }
  void TunePlayerDataSets(uint32_t /*minimumMs*/, uint32_t /*maximumMs*/) override {}
  bool FindPlayerInfo(Corvane::DOHandle /*playerInfo*/, PlayerInfoFacts& /*facts*/) override { return false; }
  void LeavePlayer(Corvane::DOHandle /*playerInfo*/) override {}
};

ServiceSlot<NetGameObjects>& NetGameObjectsSlot();
inline NetGameObjects& GetNetGameObjects() { return NetGameObjectsSlot().Get(); }

}  // namespace zyn
