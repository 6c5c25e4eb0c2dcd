/*
 * Keeps the one progression slot, built on first call from a fallback that reports no data and
 * drops whatever it is handed.
 */
#include "game/player/services/ProgressionServices.h"

namespace zyn {
namespace {

// No level table, no HUD, no telemetry, no profile, no texts, no collectible groups.
class LeastProgressionServices final : public ProgressionServices {
 public:
  ProgressionLevelTable GetLevelTable() override { return {}; }
  bool IsRelicViewShown(Instance&) override { return false; }
  void ShowRelicViewXpIncrease(Instance&, float, float, int32_t, const char*, uint32_t) override {}
  void ReportExperience(Instance&, int32_t, bool) override {}
  void AddGameFlowExperience(Instance&, int32_t) override {}
  void RecordAwardCompletion(Instance&, uint32_t) override {}
  void ApplyHealthReward(Instance&, int32_t) override {}
  // Answers null, not an empty string, so a caller must check before reading the text.
  const char* GetLocalizedText(int32_t) override { return nullptr; }
  CollectibleTally CountCollectibles(const CollectibleFlags&, uint32_t) override { return {}; }
};

}  // namespace

ServiceSlot<ProgressionServices>& ProgressionServicesSlot() {
  // Declared before the slot built from it, so it is constructed first and destroyed last.
  static LeastProgressionServices least;
  static ServiceSlot<ProgressionServices> slot(least);
  return slot;
}

}  // namespace zyn
