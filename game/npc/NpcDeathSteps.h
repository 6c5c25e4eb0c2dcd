#pragma once
// What an NPC's death asks of the subsystems that own its drop and the player's statistics:
// the battle conductor's drop (the spawn subsystem makes the dropped instances), which
// instances are players and the local player, a player's pending seize, and the profile's
// kill statistics and awards. The least steps drop nothing and know no player, so no kill
// is counted.
//
//   if (zyn::Instance* player = steps.LocalPlayer()) steps.AddKillStatistic(*player, kClass6Kills);

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

/// The profile's kill statistics a death may count.
enum class NpcKillStatistic : uint32_t { kOpportunistKills, kClass6Kills, kClass7Kills };

class NpcDeathSteps {
 public:
  virtual ~NpcDeathSteps() = default;
  /// The battle conductor's drop: spawns the drop of a dying or hurt NPC at `position` with
  /// `rotation`, from the count, the value and the drop record of its definition.
  virtual void Drop(const zyn::Vector3& position, const zyn::Euler& rotation, float count, float value,
                    const void* record) = 0;
  /// Whether the instance is a player character.
  virtual bool IsPlayer(const zyn::Instance& instance) = 0;
  /// This station's player character; null when none.
  virtual zyn::Instance* LocalPlayer() = 0;
  /// Whether the player has a seize pending.
  virtual bool HasPendingSeize(zyn::Instance& player) = 0;
  /// Adds one to the statistic of the player's profile and marks the statistics changed.
  virtual void AddKillStatistic(zyn::Instance& player, NpcKillStatistic statistic) = 0;
  /// Advances the player's award `name` by `amount`.
  virtual void ProgressAward(zyn::Instance& player, const char* name, uint32_t amount) = 0;
};

class LeastNpcDeathSteps final : public NpcDeathSteps {
 public:
  void Drop(const zyn::Vector3&, const zyn::Euler&, float, float, const void*) override {}
  bool IsPlayer(const zyn::Instance&) override { return false; }
  zyn::Instance* LocalPlayer() override { return nullptr; }
  bool HasPendingSeize(zyn::Instance&) override { return false; }
  void AddKillStatistic(zyn::Instance&, NpcKillStatistic) override {}
  void ProgressAward(zyn::Instance&, const char*, uint32_t) override {}
};

zyn::ServiceSlot<NpcDeathSteps>& NpcDeathStepsSlot();
inline NpcDeathSteps& GetNpcDeathSteps() { return NpcDeathStepsSlot().Get(); }
