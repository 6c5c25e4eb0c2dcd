#include "online/Leaderboards.h"

namespace zyn {

namespace {
Leaderboards::LeaderboardsManager* g_leaderboards = nullptr;
BalancingTool* g_balancingTool = nullptr;
}  // namespace

void Leaderboards::LeaderboardsManager::Create() {
  static LeaderboardsManager manager;
  g_leaderboards = &manager;
}

Leaderboards::LeaderboardsManager* Leaderboards::LeaderboardsManager::Get() { return g_leaderboards; }

void BalancingTool::Create() {
  static BalancingTool tool;
  g_balancingTool = &tool;
}

BalancingTool* BalancingTool::Get() { return g_balancingTool; }

}  // namespace zyn
