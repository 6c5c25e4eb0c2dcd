#include "game/net/rules/GameRulesManager.h"

#include "game/net/rules/NetGameRulesManager.h"

namespace zyn {
namespace {

// No adaptations: nothing fires.
class LeastMultiplayerAdaptationManager final : public MultiplayerAdaptationManager {
 public:
  void Update() override {}
  void FireThresholds(NetPlayerInfo&, int32_t, int32_t) override {}
  void FireByKey(NetPlayerInfo&, uint32_t) override {}
  void SetupTable(const AdaptationTable* table) override { table_ = table; }
  const uint8_t* GetAdaptation(uint8_t index) override { return FindAdaptationEntry(table_, index); }

 private:
  const AdaptationTable* table_ = nullptr;
};

NetGameRulesManager& TheRulesManager() {
  static NetGameRulesManager manager;
  return manager;
}

}  // namespace

// The one manager of the run is the slot's default: every question has its real answer from
// the start, and Create only confirms it in force.
ServiceSlot<GameRulesManager>& GameRulesManagerSlot() {
  static ServiceSlot<GameRulesManager> slot(TheRulesManager(), ServiceDefault::kReal);
  return slot;
}

void GameRulesManager::Create() {
  static bool created = false;
  if (created) return;
  created = true;
  GameRulesManagerSlot().Install(TheRulesManager());
}

GameRulesManager& GameRulesManager::GetInstance() { return GameRulesManagerSlot().Get(); }

ServiceSlot<MultiplayerAdaptationManager>& MultiplayerAdaptationManagerSlot() {
  static LeastMultiplayerAdaptationManager least;
  static ServiceSlot<MultiplayerAdaptationManager> slot(least);
  return slot;
}

MultiplayerAdaptationManager& MultiplayerAdaptationManager::GetInstance() {
  return MultiplayerAdaptationManagerSlot().Get();
}

}  // namespace zyn
