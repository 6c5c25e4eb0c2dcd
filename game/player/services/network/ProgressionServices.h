#pragma once
// What a player's progression needs of the shell, the HUD, telemetry and the profile: the
// current game mode's level table, the relic view of the player's HUD, the experience reports,
// the game-flow experience, the award completions of the profile, health rewards, localized
// bonus names and the collectible counts of the game-flow groups. The least services in force
// until the shell installs its own know no level table and no collectibles, show nothing and
// record nothing; tests put a fake in force for a scope.
//
//   const zyn::ProgressionLevelTable levels = zyn::GetProgressionServices().GetLevelTable();

#include <cstddef>
#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/player/progression/LevelTable.h"

namespace zyn {

class Instance;
struct CollectibleFlags;

/// A level table: null entries (count 0) when there is none.
struct ProgressionLevelTable {
  const ProgressionLevelEntry* entries = nullptr;
  uint32_t count = 0;
};

/// Found and total collectibles of the game-flow groups of one category.
struct CollectibleTally {
  uint32_t found = 0;
  uint32_t total = 0;
};

class ProgressionServices {
 public:
  /// The categories of the game-flow collectible groups.
  static constexpr uint32_t kRelics = 0;
  static constexpr uint32_t kDocuments = 1;

  virtual ~ProgressionServices() = default;
  /// The current game mode's level table (none: count 0).
  virtual ProgressionLevelTable GetLevelTable() = 0;
  /// Whether the player's HUD shows the relic view, which shows experience itself.
  virtual bool IsRelicViewShown(Instance& player) = 0;
  /// The relic view's experience increase.
  virtual void ShowRelicViewXpIncrease(Instance& player, float startPercent, float endPercent, int32_t amount,
                                       const char* bonusName, uint32_t skillPoints) = 0;
  /// Telemetry: an experience event now, or the amount added to the running total.
  virtual void ReportExperience(Instance& player, int32_t amount, bool now) = 0;
  /// Adds an award's experience to the game-flow record, with the player.
  virtual void AddGameFlowExperience(Instance& player, int32_t amount) = 0;
  /// The profile records the completion of an award (index, kind 0).
  virtual void RecordAwardCompletion(Instance& player, uint32_t award) = 0;
  /// The instance's health component applies the reward as a health change.
  virtual void ApplyHealthReward(Instance& player, int32_t amount) = 0;
  /// The localized text of an id; null for none.
  virtual const char* GetLocalizedText(int32_t id) = 0;
  /// Found and total of a category (kRelics, kDocuments) in the current mode's groups.
  virtual CollectibleTally CountCollectibles(const CollectibleFlags& flags, uint32_t category) = 0;
};

/// No level table, no HUD, no telemetry, no profile, no texts, no collectible groups; the
/// shell's services derive from it and answer what the game has.
class LeastProgressionServices : public ProgressionServices {
 public:
  ProgressionLevelTable GetLevelTable() override { return {}; }
  bool IsRelicViewShown(Instance&) override { return false; }
  void ShowRelicViewXpIncrease(Instance&, float, float, int32_t, const char*, uint32_t) override {}
  void ReportExperience(Instance&, int32_t, bool) override {}
  void AddGameFlowExperience(Instance&, int32_t) override {}
  void RecordAwardCompletion(Instance&, uint32_t) override {}
  void ApplyHealthReward(Instance&, int32_t) override {}
  const char* GetLocalizedText(int32_t) override { return nullptr; }
  CollectibleTally CountCollectibles(const CollectibleFlags&, uint32_t) override { return {}; }
};

ServiceSlot<ProgressionServices>& ProgressionServicesSlot();
inline ProgressionServices& GetProgressionServices() { return ProgressionServicesSlot().Get(); }

}  // namespace zyn
