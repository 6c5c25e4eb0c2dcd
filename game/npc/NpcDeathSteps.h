#pragma once
// What an NPC's death and finishers ask of the subsystems that own its drop, its
// vulnerability and the player's side: the battle conductor's drop (the spawn subsystem makes
// the dropped instances), a player's pending seize and finisher test, and the profile's kill
// statistics (whose keys the shell names). The least steps drop nothing, see no seize, offer
// no finisher and count nothing.
//
//   GetNpcDeathSteps().AddKillStatistic(*player, NpcKillStatistic::kClass6Kills);

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcComponent;

/// What a player's finisher test answers about an NPC.
enum class NpcFinisherTest : uint32_t { kNotEligible, kEligibleNotReady, kAvailable };

/// The profile's kill statistics a death may count.
enum class NpcKillStatistic : uint32_t { kOpportunistKills, kClass6Kills, kClass7Kills };

class NpcDeathSteps {
 public:
  virtual ~NpcDeathSteps() = default;
  /// The battle conductor's drop: spawns the drop of a dying or hurt NPC at `position` with
  /// `rotation`, from the count, the value and the drop record of its definition.
  virtual void Drop(const zyn::Vector3& position, const zyn::Euler& rotation, float count, float value,
                    const void* record) = 0;
  /// Whether the player has a seize pending.
  virtual bool HasPendingSeize(zyn::Instance& player) = 0;
  /// Whether the NPC may be finished now.
  virtual bool IsVulnerable(NpcComponent& npc) = 0;
  /// The player's finisher test against the NPC in `mode`, with the state control's flag.
  virtual NpcFinisherTest FinisherTest(zyn::Instance& player, NpcComponent& npc, int32_t mode, bool flag) = 0;
  /// Adds one to the statistic of the player's profile and marks the statistics changed.
  virtual void AddKillStatistic(zyn::Instance& player, NpcKillStatistic statistic) = 0;
};

class LeastNpcDeathSteps final : public NpcDeathSteps {
 public:
  void Drop(const zyn::Vector3&, const zyn::Euler&, float, float, const void*) override {}
  bool HasPendingSeize(zyn::Instance&) override { return false; }
  bool IsVulnerable(NpcComponent&) override { return false; }
  NpcFinisherTest FinisherTest(zyn::Instance&, NpcComponent&, int32_t, bool) override {
    return NpcFinisherTest::kNotEligible;
  }
  void AddKillStatistic(zyn::Instance&, NpcKillStatistic) override {}
};

zyn::ServiceSlot<NpcDeathSteps>& NpcDeathStepsSlot();
inline NpcDeathSteps& GetNpcDeathSteps() { return NpcDeathStepsSlot().Get(); }
