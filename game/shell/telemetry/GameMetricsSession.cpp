/*
 * Sends the events about sessions, searches, scores and executioners, and runs the search timers.
 * Most events are begun, filled and handed over within one call. The executioner event instead
 * stays open in g_executionerInfo between BeginExecutionerInfo and SendExecutionerInfo; whoever
 * takes it out clears the pointer, so it is sent or deleted only once.
 */
#include <cstdint>

#include "engine/instance/objects/ObjectList.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "online/OLMetricsContext.h"

namespace zyn {
namespace {

struct SessionCode {
  uint32_t code = 0;
  int32_t type = 0;
};
// Codes are compared as whole values, not as bits: 3 matches neither 1 nor 2 and sends nothing.
constexpr SessionCode kSessionCodes[] = {{2048, 0}, {1, 1}, {2, 2}, {0x80000, 3}, {0x100000, 4}};

OLMetric* g_executionerInfo = nullptr;  // main thread only; the held event

}  // namespace

// An unknown timer is ignored, and a running one keeps its stamp, so after repeated starts the
// time counts from the first.
void SessionSearchTimes::Start(uint32_t timer, uint32_t frameClockMs) {
  if (timer < kTimerCount && stamps[timer] == kStopped) stamps[timer] = static_cast<int32_t>(frameClockMs);
}

void SessionSearchTimes::Stop(uint32_t timer, uint32_t frameClockMs) {
  if (timer >= kTimerCount || stamps[timer] == kStopped) return;
  // The unsigned subtraction stays right when the 32-bit clock wraps: a stamp of 4294967290 and a
  // clock of 10 give 16. The time is added, so several runs of one timer sum up until Reset.
  times[timer] += static_cast<int32_t>(frameClockMs - static_cast<uint32_t>(stamps[timer]));
  stamps[timer] = kStopped;
}

// True means that the code was recognised; while no metric can be made, it is returned without an
// event having gone out.
bool GameMetrics::OnSessionNotification(uint32_t code) {
  for (const SessionCode& entry : kSessionCodes) {
    if (entry.code != code) continue;
    SendSessionEvent(entry.type);
    return true;
  }
  return false;
}

void GameMetrics::SendSessionEvent(int32_t type) {
  OLMetric* metric = nullptr;
  if (BeginEvent(metric, "SessionEvent")) {
    metric->AddInt32("Type", type);
    const char* unit = GetCurrentUnitStats().unitId >= 0
                           ? GetObjectListName(static_cast<uint32_t>(GetCurrentUnitStats().unitId))
                           : nullptr;
    metric->AddText("ZoneID", unit != nullptr ? unit : "");
    metric->AddBool("PlayerIsPrivate", false);
    SendEvent(metric);
  }
  // Stands outside the test above, so the usage reports go ahead even when the session event could
  // not be made.
  SendUsageAndFlush();
}

// Timers should be stopped before this call, because only Stop adds to the times; a timer still
// running contributes nothing of its current run.
void GameMetrics::SendSessionSearchTime(const SessionSearchTimes& times) {
  OLMetric* metric = nullptr;
  if (!BeginEvent(metric, "MP_SessionSearchTime")) return;
  metric->AddInt32("SearchTime", times.times[SessionSearchTimes::kSearch]);
  metric->AddInt32("SearchFailed", times.searchFailed);
  metric->AddInt32("SearchResultCount", times.searchResultCount);
  metric->AddInt32("JoinTime", times.times[SessionSearchTimes::kJoin]);
  metric->AddInt32("JoinFailed", times.joinFailed);
  metric->AddInt32("DiscoveryTime", times.times[SessionSearchTimes::kDiscovery]);
  metric->AddInt32("SearchCount", times.searchCount);
  metric->AddBool("Cancelled", times.cancelled != 0);
  metric->AddBool("Succeeded", times.succeeded != 0);
  metric->AddBool("Created", times.created != 0);
  metric->AddBool("Joined", times.joined != 0);
  SendEvent(metric);
}

void GameMetrics::SendScore(int32_t team, float normalisedScore, bool hasWon) {
  OLMetric* metric = nullptr;
  if (!BeginEvent(metric, "Score")) return;
  metric->AddInt32("Team", team);
  metric->AddFloat("NormalisedTeamScore", normalisedScore);
  metric->AddBool("HasWon", hasWon);
  SendEvent(metric);
}

void GameMetrics::BeginExecutionerInfo(const char* executionerName) {
  // A second executioner before the first was let go: the first event goes, not leaks.
  DiscardExecutionerInfo();
  OLMetric* metric = nullptr;
  // When no event can be made the slot stays empty, and a later SendExecutionerInfo simply
  // returns.
  if (!BeginEvent(metric, "MP_FFA_ExecutionnerInfo")) return;
  metric->AddText("ExecutionerTag", executionerName != nullptr ? executionerName : "");
  g_executionerInfo = metric;
}

void GameMetrics::SendExecutionerInfo(int32_t playerLeft, bool host) {
  // The slot is emptied before any of the returns, so a second call finds null and cannot send or
  // delete the same event again.
  OLMetric* metric = g_executionerInfo;
  g_executionerInfo = nullptr;
  if (metric == nullptr) return;
  if (!host) {
    delete metric;
    return;
  }
  metric->AddInt32("PlayerLeft", playerLeft);
  SendEvent(metric);
}

void GameMetrics::DiscardExecutionerInfo() {
  // Deleting null does nothing, and clearing the pointer afterwards makes repeated calls harmless.
  delete g_executionerInfo;
  g_executionerInfo = nullptr;
}

bool GameMetrics::HasExecutionerInfo() { return g_executionerInfo != nullptr; }

}  // namespace zyn
