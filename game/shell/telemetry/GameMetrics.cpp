#include "game/shell/telemetry/GameMetrics.h"

#include "game/shell/loop/GameFlowState.h"
#include "online/OLAPI.h"
#include "online/OLMetricsContext.h"

namespace zyn {

namespace {
// Main thread only.
uint32_t g_usageSends = 0;
GameMetrics::RoundStartListener* g_roundStartListener = nullptr;
UnitStatsRecord g_pending;
int32_t g_flushCountdown = 0;
UnitStatsRecord g_lastSent;
uint32_t g_sentCount = 0;
}  // namespace

GameMetrics::RoundStartListener::RoundStartListener()
    : EventListener("OnRoundStart", static_cast<const Instance*>(nullptr), nullptr, kUnsetUserWord, kUnsetUserWord,
                    kRegistered) {}

// The loadout report (the local player's loadouts as metric events of the online layer's
// metrics context) is not sent yet: the round start is only counted.
void GameMetrics::RoundStartListener::HandleEvent(EventId, Msg*) { ++roundStarts; }

void GameMetrics::Init() {
  if (g_roundStartListener == nullptr) g_roundStartListener = new RoundStartListener;  // lives as long as the process
  g_pending = UnitStatsRecord{};
  g_pending.time = GetGameFlowState().gameMicroseconds;
}

GameMetrics::RoundStartListener* GameMetrics::GetRoundStartListener() { return g_roundStartListener; }

void GameMetrics::SendUsageAndFlush() {
  ++g_usageSends;
  if (OLMetricsContext* metrics = GetOLAPI().GetMetricsContext()) metrics->Flush();
}

uint32_t GameMetrics::UsageSends() { return g_usageSends; }

const UnitStatsRecord& GameMetrics::GetPendingUnitStats() { return g_pending; }
int32_t GameMetrics::GetUnitStatsFlushCountdown() { return g_flushCountdown; }

void GameMetrics::AccumulateUnitStats(const UnitStatsRecord& closed) {
  if (closed.unitId == g_pending.unitId) {
    g_pending.time += closed.time;
    g_pending.salvageReceived += closed.salvageReceived;
    g_pending.salvageSpent += closed.salvageSpent;
    g_pending.xp += closed.xp;
  } else {
    if (g_pending.unitId != -1) SendUnitStats(g_pending);
    g_pending = closed;
  }
  g_flushCountdown = kUnitStatsFlushFrames;
}

void GameMetrics::FlushUnitStatsStep(uint64_t playClockMicroseconds) {
  if (g_flushCountdown <= 0) return;
  if (g_flushCountdown == 1) {
    SendUnitStats(g_pending);
    g_pending = UnitStatsRecord();
    g_pending.time = playClockMicroseconds;
  }
  --g_flushCountdown;
}

void GameMetrics::SendUnitStats(const UnitStatsRecord& record) {
  g_lastSent = record;
  ++g_sentCount;
}

uint32_t GameMetrics::GetSentUnitStatsCount() { return g_sentCount; }
const UnitStatsRecord& GameMetrics::GetLastSentUnitStats() { return g_lastSent; }

void GameMetrics::ResetUnitStats() {
  g_pending = UnitStatsRecord();
  g_flushCountdown = 0;
  g_lastSent = UnitStatsRecord();
  g_sentCount = 0;
}

}  // namespace zyn
