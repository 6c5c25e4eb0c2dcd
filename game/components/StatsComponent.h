#pragma once
// An instance's statistics counters: 21 counters and one accumulator that the player's
// statistics, the weapons' shot counts, the loot choices and the script natives read and
// write. The player fills them from its statistics record on restore and writes them back
// on save.
//
//   zyn::StatsComponent* stats = zyn::CreateStatsComponent(*player);
//   stats->Load(record);                  // restore
//   ++stats->counters[kShotsFired];
//   stats->Store(record);                 // save

#include <cstdint>

#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

/// Counters of a statistics component.
inline constexpr uint32_t kStatsCounterCount = 21;

/// The part of a player statistics record that the component copies: its 21 counters and
/// the unsigned value after them.
struct StatsCounterBlock {
  uint32_t counters[kStatsCounterCount];
  uint32_t accumulated;
};

class StatsComponent final : public ISavableComponent {
 public:
  StatsComponent() = default;
  /// Clears the owner (the base drops the network handle).
  ~StatsComponent() override { owner = nullptr; }

  /// Owner set; every counter and the accumulator zero.
  void Init(Instance* newOwner);
  /// Copies the record's counters; its accumulated value becomes the float accumulator.
  void Load(const StatsCounterBlock& record);
  /// Copies the counters back; the accumulator is stored truncated toward zero (negative and
  /// out-of-range values saturate to the unsigned range).
  void Store(StatsCounterBlock& record) const;

  Instance* owner = nullptr;
  uint32_t counters[kStatsCounterCount] = {};
  float accumulator = 0.0f;
};

}  // namespace zyn
