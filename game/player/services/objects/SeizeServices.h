#pragma once
// What the seize asks of the layers above it: the replicated seize object of an NPC-player
// pair (made, found, and its eight remote methods), the network session's 64-bit time, and
// the shell's stop of a controller-rumble effect. The least services are offline: time 0, no
// replicated seize is made or found, no rumble to stop.
//
//   if (zyn::NetSeizeLink* net = zyn::GetSeizeServices().FindNetSeize(*npc, player)) net->SetActionBegin();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The dataset of a replicated seize: the pair by network ids, the position of the move
/// among the root's candidates, whether the NPC attacks, and the start in network time.
struct NetSeizeData {
  uint32_t npcId = 0;
  uint32_t playerId = 0;
  int32_t attackIndex = 0;
  bool npcIsAttacker = false;
  uint64_t startTime = 0;
};

/// The replicated seize object of one NPC-player pair: its dataset, its remote methods and
/// what it keeps of the client's input and the host's meter.
class NetSeizeLink {
 public:
  virtual ~NetSeizeLink() = default;
  /// The dataset, refreshed from the last one received.
  virtual NetSeizeData RefreshDataset() = 0;
  /// The player instance the dataset's player id names; null when none.
  virtual Instance* PlayerInstance() = 0;
  /// Sends a client's pressed action to the host; false when it could not be sent.
  virtual bool PlayerInput(int32_t action) = 0;
  virtual void FollowUp(bool attackerFollowedUp, int32_t index, uint64_t startTime) = 0;
  virtual void StateWaiting(bool atZero, bool atMax) = 0;
  virtual void SetResults(int32_t attackerGoal, int32_t defenderGoal, int32_t state) = 0;
  virtual void SetActionBegin() = 0;
  virtual void SetResultDeath(bool attackerKilled, bool defenderKilled) = 0;
  virtual void UpdateMeter(float meter) = 0;
  virtual void Abort() = 0;
  /// The last action a client sent (-1 none), and forgets it.
  virtual int32_t TakeRemoteInput() = 0;
  /// The meter the client last saw; it becomes `meter`.
  virtual float ExchangeSeenMeter(float meter) = 0;
};

class SeizeServices {
 public:
  virtual ~SeizeServices() = default;
  /// The network session's time in ms.
  virtual uint64_t NetworkTimeMs() = 0;
  /// Makes (replacing the NPC's old one) and publishes the pair's replicated seize; false
  /// without a session, an NPC or a player.
  virtual bool CreateNetSeize(Instance& npc, Instance& player, int32_t attackIndex, bool npcIsAttacker,
                              uint64_t startTime) = 0;
  /// The NPC's replicated seize (with that player when one is given); null when none.
  virtual NetSeizeLink* FindNetSeize(Instance& npc, Instance* player) = 0;
  /// Stops a controller-rumble effect at once and frees its slot.
  virtual void StopRumbleEffect(void* effect, uint32_t id) = 0;
};

class LeastSeizeServices final : public SeizeServices {
 public:
  uint64_t NetworkTimeMs() override { return 0; }
  bool CreateNetSeize(Instance&, Instance&, int32_t, bool, uint64_t) override { return false; }
  NetSeizeLink* FindNetSeize(Instance&, Instance*) override { return nullptr; }
  void StopRumbleEffect(void*, uint32_t) override {}
};

ServiceSlot<SeizeServices>& SeizeServicesSlot();
/// The seize services in force; never null.
inline SeizeServices& GetSeizeServices() { return SeizeServicesSlot().Get(); }

}  // namespace zyn
