#include "game/net/GameRulesManager.h"

namespace zyn {

namespace {
GameRulesManager* g_rules = nullptr;
MultiplayerAdaptationManager* g_adaptation = nullptr;
}  // namespace

void GameRulesManager::Create() {
  if (g_rules == nullptr) g_rules = new GameRulesManager();
}

GameRulesManager* GameRulesManager::GetInstance() { return g_rules; }
void GameRulesManager::SetInstance(GameRulesManager* manager) { g_rules = manager; }

void MultiplayerAdaptationManager::Create() {
  if (g_adaptation == nullptr) g_adaptation = new MultiplayerAdaptationManager();
}

MultiplayerAdaptationManager* MultiplayerAdaptationManager::GetInstance() { return g_adaptation; }
void MultiplayerAdaptationManager::SetInstance(MultiplayerAdaptationManager* manager) { g_adaptation = manager; }

}  // namespace zyn
