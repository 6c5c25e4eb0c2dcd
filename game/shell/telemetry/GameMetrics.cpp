/*
 * Makes metric events through the online layer and keeps records of time and income per unit. An
 * event passes from BeginEvent through its added fields to SendEvent. Unit data gathers in
 * g_current; CloseUnitStats moves it to g_pending, where records of the same unit merge until
 * another unit or the countdown sends them. SendUnitStatsNow and ChangeUnit bypass the pending
 * record and send at once. The state is static and has no locking, so calls must stay on the main
 * thread.
 */
#include "game/shell/telemetry/GameMetrics.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/instance/objects/ObjectList.h"
#include "game/net/session/NetManagerBase.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/shell/data/GlobalGameFlow.h"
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
UnitStatsRecord g_current;
TelemetryCounts g_counts;

// The user slot every game event is made for: the active user.
constexpr uint8_t kEventUser = 255;
constexpr uint32_t kRegionStateCount = 8;
// Indexed by the record's region state, so the order is fixed by those numbers: state 4 is
// "SecondTraversal".
constexpr const char* kRegionStateNames[kRegionStateCount] = {
    "NeverBeenHere",  "FirstTraversal", "FirstTraversal_HubArrival", "FirstTraversal_SignificantEvent",
    "SecondTraversal", "ThirdTraversal", "PostStory",                "PostGame"};
constexpr float kMillisecondsPerMicrosecond = 0.001f;
constexpr size_t kZoneStateTextSize = 160;

// A negative id and a unit without a name both give an empty text, so callers can pass the result
// on without a null test.
const char* UnitName(int32_t unitId) {
  const char* name = unitId >= 0 ? GetObjectListName(static_cast<uint32_t>(unitId)) : nullptr;
  return name != nullptr ? name : "";
}

}  // namespace

// On true the caller holds the metric and must hand it to SendEvent or delete it. On false the
// metric is null and there is nothing to release.
bool GameMetrics::BeginEvent(OLMetric*& metric, const char* name) {
  OLMetricsContext* context = GetOLAPI().GetMetricsContext();
  metric = context != nullptr ? context->CreateEvent(name, kEventUser) : nullptr;
  if (metric == nullptr) {
    ++g_counts.notMadeOffline;
    return false;
  }
  ++g_counts.eventsMade;
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  metric->AddInt32("Difficulty", profile != nullptr ? profile->GetDifficulty() : 0);
  metric->AddInt32("Mode", GetCurrentGameMode());
  // The saved state keeps no play-through number yet: every play-through is the first.
  metric->AddUInt8("PlaythroughID", 0);
  return true;
}

// The context is fetched again, not kept from BeginEvent, so an event whose context has gone in
// the meantime is deleted here. Callers must not use the metric after this call.
void GameMetrics::SendEvent(OLMetric* metric) {
  OLMetricsContext* context = GetOLAPI().GetMetricsContext();
  if (context != nullptr) {
    context->SubmitEvent(metric, true);
  } else {
    delete metric;
  }
}

const TelemetryCounts& GameMetrics::GetCounts() { return g_counts; }

void GameMetrics::LogCounts() {
  Log("[Telemetry] events %u, not made offline %u, unit records %u, usage entries %u/%u", g_counts.eventsMade,
      g_counts.notMadeOffline, g_counts.unitRecords, GetWeaponUsageCount(), GetAmmoUsageCount());
}

// Unit records and the number of usage sends are left alone; ResetUnitStats clears the records.
void GameMetrics::ResetTelemetry() {
  g_counts = TelemetryCounts{};
  ClearUsageTables();
  DiscardExecutionerInfo();
}

GameMetrics::RoundStartListener::RoundStartListener()
    : EventListener("OnRoundStart", static_cast<const Instance*>(nullptr), nullptr, kUnsetUserWord, kUnsetUserWord,
                    kRegistered) {}

// The loadout report (the local player's loadouts as metric events of the online layer's
// metrics context) is not sent yet: the round start is only counted.
void GameMetrics::RoundStartListener::HandleEvent(EventId, Msg*) { ++roundStarts; }

// A second call keeps the existing listener and its count of round starts, and only starts the
// pending record over.
void GameMetrics::Init() {
  if (g_roundStartListener == nullptr) g_roundStartListener = new RoundStartListener;  // lives as long as the process
  g_pending = UnitStatsRecord{};
  g_pending.time = GetGameFlowState().gameMicroseconds;
}

GameMetrics::RoundStartListener* GameMetrics::GetRoundStartListener() { return g_roundStartListener; }

// The usage events are made before the flush so that it covers them. The send count grows even
// when there is no metrics context.
void GameMetrics::SendUsageAndFlush() {
  ++g_usageSends;
  SendAmmoUsage();
  SendWeaponUsage();
  if (OLMetricsContext* metrics = GetOLAPI().GetMetricsContext()) metrics->Flush();
}

uint32_t GameMetrics::UsageSends() { return g_usageSends; }

const UnitStatsRecord& GameMetrics::GetPendingUnitStats() { return g_pending; }
int32_t GameMetrics::GetUnitStatsFlushCountdown() { return g_flushCountdown; }

// If 2000000 microseconds and 10 xp are pending for unit 5, closing another 1000000 and 5 xp for
// unit 5 leaves 3000000 and 15 pending. Closing a record for unit 6 instead sends unit 5 first.
// When records merge, the region state of the first one stays.
void GameMetrics::AccumulateUnitStats(const UnitStatsRecord& closed) {
  if (closed.unitId == g_pending.unitId) {
    g_pending.time += closed.time;
    g_pending.salvageReceived += closed.salvageReceived;
    g_pending.salvageSpent += closed.salvageSpent;
    g_pending.xp += closed.xp;
  } else {
    // A unit of -1 marks an empty pending record, which is replaced without being sent.
    if (g_pending.unitId != -1) SendUnitStats(g_pending);
    g_pending = closed;
  }
  g_flushCountdown = kUnitStatsFlushFrames;
}

// After an accumulation the countdown is 5. Four calls bring it to 1, the fifth sends the record
// and leaves 0, and further calls return at once. An accumulation in between starts again from 5.
void GameMetrics::FlushUnitStatsStep(uint64_t playClockMicroseconds) {
  if (g_flushCountdown <= 0) return;
  if (g_flushCountdown == 1) {
    SendUnitStats(g_pending);
    g_pending = UnitStatsRecord();
    g_pending.time = playClockMicroseconds;
  }
  --g_flushCountdown;
}

// The last record and the sent count are updated before any test, so they also cover records that
// produce no event. The unitRecords counter grows only for records that pass the tests below,
// whether or not an event can then be made.
void GameMetrics::SendUnitStats(const UnitStatsRecord& record) {
  g_lastSent = record;
  ++g_sentCount;
  // Single-player only; a record of no unit or no time says nothing.
  if (NetManagerBase::IsOnline() || record.unitId == -1 || static_cast<int64_t>(record.time) <= 0) return;
  ++g_counts.unitRecords;
  OLMetric* metric = nullptr;
  if (!BeginEvent(metric, "UnitStats")) return;
  const char* unit = UnitName(record.unitId);
  metric->AddText("ZoneID", unit);
  metric->AddInt32("RegionState", record.regionState);
  char combined[kZoneStateTextSize];
  // A negative state becomes a large unsigned number, so the single comparison below guards both
  // ends of the name table. An unknown state leaves the text after the dash empty.
  const uint32_t state = static_cast<uint32_t>(record.regionState);
  std::snprintf(combined, sizeof combined, "%s - %s", unit, state < kRegionStateCount ? kRegionStateNames[state] : "");
  metric->AddText("ZoneID_RegionState", combined);
  // Microseconds become whole milliseconds with the fraction cut off: 2500900 gives 2500.
  metric->AddInt32("PlayTime", static_cast<int32_t>(static_cast<float>(record.time) * kMillisecondsPerMicrosecond));
  metric->AddText("PlayTimeMin", FormatPlayTimeMinutes(record.time).c_str());
  metric->AddInt32("SalvageReceived", record.salvageReceived);
  metric->AddInt32("SalvageSpent", record.salvageSpent);
  metric->AddInt32("XP", record.xp);
  SendEvent(metric);
}

// In the current record, time holds the start stamp; the elapsed time is worked out only when the
// record is closed or sent.
void GameMetrics::RestartUnitStats(int32_t unitId, int32_t regionState, uint64_t playClockMicroseconds) {
  g_current = UnitStatsRecord{};
  g_current.unitId = unitId;
  g_current.time = playClockMicroseconds;
  g_current.regionState = regionState;
}

// With a start stamp of 1000000 and a clock of 4000000 the closed time is 3000000. The next span
// starts at 4000000, so no time is lost or counted twice, and the unit and region state carry on.
void GameMetrics::CloseUnitStats(uint64_t playClockMicroseconds) {
  UnitStatsRecord closed = g_current;
  closed.time = playClockMicroseconds - g_current.time;
  AccumulateUnitStats(closed);
  g_current.time = playClockMicroseconds;
  g_current.salvageReceived = 0;
  g_current.xp = 0;
}

// Only the income passed in is sent; what AddUnitIncome has gathered stays in the current record
// for the next close. Moving the start stamp keeps the time sent here out of that close.
void GameMetrics::SendUnitStatsNow(int32_t salvageReceived, int32_t xp, uint64_t playClockMicroseconds) {
  UnitStatsRecord now;
  now.unitId = g_current.unitId;
  now.time = playClockMicroseconds - g_current.time;
  now.salvageReceived = salvageReceived;
  now.xp = xp;
  g_current.time = playClockMicroseconds;
  SendUnitStats(now);
}

// The send must come before the id changes, or the time spent in the old unit would be reported
// under the new one.
void GameMetrics::ChangeUnit(int32_t unitId, uint64_t playClockMicroseconds) {
  SendUnitStatsNow(0, 0, playClockMicroseconds);
  g_current.unitId = unitId;
}

void GameMetrics::AddUnitIncome(int32_t salvageReceived, int32_t xp) {
  g_current.salvageReceived += salvageReceived;
  g_current.xp += xp;
}

const UnitStatsRecord& GameMetrics::GetCurrentUnitStats() { return g_current; }

uint32_t GameMetrics::GetSentUnitStatsCount() { return g_sentCount; }
const UnitStatsRecord& GameMetrics::GetLastSentUnitStats() { return g_lastSent; }

void GameMetrics::ResetUnitStats() {
  g_current = UnitStatsRecord();
  g_pending = UnitStatsRecord();
  g_flushCountdown = 0;
  g_lastSent = UnitStatsRecord();
  g_sentCount = 0;
}

}  // namespace zyn
