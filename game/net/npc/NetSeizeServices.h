#pragma once
// The seize's network services over the replicated seizes: the session's time, and the pair's
// NetSeize made on the host and found anywhere. The rumble stop stays with the services that
// were in force before (the shell's).
//
//   static zyn::NetSeizeServices seizes(zyn::SeizeServicesSlot().Get());
//   zyn::SeizeServicesSlot().Install(seizes);

#include <cstdint>

#include "game/player/services/objects/SeizeServices.h"

namespace zyn {

class NetSeizeServices final : public SeizeServices {
 public:
  /// `others` stops rumble effects.
  explicit NetSeizeServices(SeizeServices& others) : others_(others) {}
  /// The session's time online, 0 offline.
  uint64_t NetworkTimeMs() override;
  bool CreateNetSeize(Instance& npc, Instance& player, int32_t attackIndex, bool npcIsAttacker,
                      uint64_t startTime) override;
  NetSeizeLink* FindNetSeize(Instance& npc, Instance* player) override;
  void StopRumbleEffect(void* effect, uint32_t id) override { others_.StopRumbleEffect(effect, id); }

 private:
  SeizeServices& others_;
};

}  // namespace zyn
