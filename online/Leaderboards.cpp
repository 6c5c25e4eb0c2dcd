/*
 * Keeps the manager in a function-local static, so a repeated Create hands out the same object
 * again.
 */
#include "online/Leaderboards.h"

namespace zyn {

namespace {
Leaderboards::LeaderboardsManager* g_leaderboards = nullptr;
}  // namespace

void Leaderboards::LeaderboardsManager::Create() {
  static LeaderboardsManager manager;
  g_leaderboards = &manager;
}

Leaderboards::LeaderboardsManager* Leaderboards::LeaderboardsManager::Get() { return g_leaderboards; }

}  // namespace zyn
