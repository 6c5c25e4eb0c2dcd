#include "game/shell/telemetry/GameMetrics.h"

#include "game/shell/loop/GameFlowState.h"
#include "online/MetricSession.h"

namespace zyn {

namespace {
uint32_t g_usageSends = 0;  // main thread only
GameMetrics::RoundStartListener* g_roundStartListener = nullptr;
UnitStatsRecord g_pendingUnitStats;
}  // namespace

GameMetrics::RoundStartListener::RoundStartListener()
    : EventListener("OnRoundStart", static_cast<const Instance*>(nullptr), nullptr, kUnsetUserWord, kUnsetUserWord,
                    kRegistered) {}

// The loadout report needs the online layer's metrics session, which the least online
// layer never has: the round start is only counted.
void GameMetrics::RoundStartListener::HandleEvent(EventId, Msg*) { ++roundStarts; }

void GameMetrics::Init() {
  if (g_roundStartListener == nullptr) g_roundStartListener = new RoundStartListener;  // lives as long as the process
  g_pendingUnitStats = UnitStatsRecord{};
  g_pendingUnitStats.time = GetGameFlowState().gameMicroseconds;
}

GameMetrics::RoundStartListener* GameMetrics::GetRoundStartListener() { return g_roundStartListener; }
const UnitStatsRecord& GameMetrics::GetPendingUnitStats() { return g_pendingUnitStats; }

void GameMetrics::SendUsageAndFlush() {
  ++g_usageSends;
  FlushMetricSession();
}

uint32_t GameMetrics::UsageSends() { return g_usageSends; }

}  // namespace zyn
