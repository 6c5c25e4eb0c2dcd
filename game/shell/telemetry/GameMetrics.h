#pragma once
// The game's telemetry: named events of typed fields made through the online layer's
// metrics context (none while it is not signed in online; the counters below keep growing
// all the same and are reported once it is), the listener of the round start, the unit
// statistics (time and income per stream unit), the weapon and ammunition usage tables
// reported in bulk, session events and search timings, scores and the held executioner event.
//
// The in-game frame sends the pending unit record five frames after its last
// accumulation, or at once when the unit changes; a sent record is kept and counted.
//
//   zyn::GameMetrics::Init();                  // last step of game initialisation
//   zyn::GameMetrics::SendUsageAndFlush();     // a level is left or a round ends
//   per in-game frame: zyn::GameMetrics::FlushUnitStatsStep(flow.gameMicroseconds);

#include <cstdint>
#include <string>

#include "engine/core/events/EventListener.h"

namespace zyn {

class OLMetric;

/// The session search's timers (frame-clock milliseconds) and counts, filled by the search.
struct SessionSearchTimes {
  static constexpr int32_t kStopped = -1;
  enum Timer : uint32_t { kSearch = 0, kJoin = 1, kDiscovery = 2, kTimerCount = 3 };

  /// Stamps stopped; times, counts and flags 0.
  void Reset() { *this = SessionSearchTimes{}; }
  /// Stamps the timer with the frame clock unless it runs.
  void Start(uint32_t timer, uint32_t frameClockMs);
  /// Adds the time since the stamp and stops the timer.
  void Stop(uint32_t timer, uint32_t frameClockMs);

  int32_t stamps[kTimerCount] = {kStopped, kStopped, kStopped};
  int32_t times[kTimerCount] = {};  ///< SearchTime, JoinTime, DiscoveryTime
  int32_t searchFailed = 0;
  int32_t searchResultCount = 0;
  int32_t joinFailed = 0;
  int32_t searchCount = 0;
  uint8_t cancelled = 0;
  uint8_t created = 0;
  uint8_t joined = 0;
  uint8_t succeeded = 0;
};

/// What telemetry made and kept, for the log's exit line.
struct TelemetryCounts {
  uint32_t eventsMade = 0;
  uint32_t notMadeOffline = 0;  ///< events asked for while no metric could be made
  uint32_t unitRecords = 0;     ///< unit records closed for sending
};

/// Time spent in one stream unit and what was earned there.
struct UnitStatsRecord {
  int32_t unitId = -1;  ///< -1: none
  uint64_t time = 0;    ///< play-clock microseconds: start stamp, or elapsed once closed
  int32_t regionState = 0;
  int32_t salvageReceived = 0;
  int32_t salvageSpent = 0;
  int32_t xp = 0;
};

class GameMetrics {
 public:
  /// Hears "OnRoundStart" for the local player's loadout report.
  class RoundStartListener : public EventListener {
   public:
    RoundStartListener();
    void HandleEvent(EventId id, Msg* msg) override;
    uint32_t roundStarts = 0;  ///< round starts heard
  };

  /// Creates the round-start listener once (it lives to the end of the process) and resets
  /// the pending record: unit -1, time the play clock, the rest 0.
  static void Init();
  /// The round-start listener, or null before Init.
  static RoundStartListener* GetRoundStartListener();
  /// Frames a pending unit record waits after its last accumulation.
  static constexpr int32_t kUnitStatsFlushFrames = 5;

  /// Sends the usage events and flushes the metric session.
  static void SendUsageAndFlush();
  /// Usage sends so far.
  static uint32_t UsageSends();

  /// The pending unit record (closed time not yet sent).
  static const UnitStatsRecord& GetPendingUnitStats();
  /// Frames until the pending record is sent; 0 when nothing waits.
  static int32_t GetUnitStatsFlushCountdown();
  /// Adds a closed record to the pending one of the same unit; a pending record of another
  /// unit is sent first and replaced. Either way the countdown starts again.
  static void AccumulateUnitStats(const UnitStatsRecord& closed);
  /// The in-game frame's flush step: at a countdown of 1 the pending record is sent and
  /// reset (unit -1, time the play clock, the rest 0); a positive countdown goes down by one.
  static void FlushUnitStatsStep(uint64_t playClockMicroseconds);
  /// Sends a unit-statistics record.
  static void SendUnitStats(const UnitStatsRecord& record);
  /// Unit records sent so far and the last one.
  static uint32_t GetSentUnitStatsCount();
  static const UnitStatsRecord& GetLastSentUnitStats();
  /// Forgets the pending unit record, the countdown and what was sent (tests).
  static void ResetUnitStats();

  /// Makes the event with the common fields ("Difficulty", "Mode", "PlaythroughID"); false
  /// (and no event) while the online layer makes none.
  static bool BeginEvent(OLMetric*& metric, const char* name);
  /// Hands the event to the online layer and deletes it.
  static void SendEvent(OLMetric* metric);

  // The current unit record.
  /// The player is set up anew in the unit: the record starts now.
  static void RestartUnitStats(int32_t unitId, int32_t regionState, uint64_t playClockMicroseconds);
  /// Closes the current record into the pending one and starts it again.
  static void CloseUnitStats(uint64_t playClockMicroseconds);
  /// Sends the time since the current record's start at once (death, reset, unit change).
  static void SendUnitStatsNow(int32_t salvageReceived, int32_t xp, uint64_t playClockMicroseconds);
  /// The player changed units: the time so far goes out, the record follows the new unit.
  static void ChangeUnit(int32_t unitId, uint64_t playClockMicroseconds);
  /// Income kept in the current record until it closes.
  static void AddUnitIncome(int32_t salvageReceived, int32_t xp);
  static const UnitStatsRecord& GetCurrentUnitStats();

  // Usage tables.
  /// A player's shot (on the host or offline).
  static void CountShot(uint32_t shooterObjectId, uint32_t weaponObjectId);
  /// A player's hit: counted once per 250 ms of game clock per (player, weapon).
  static void CountHit(uint32_t playerObjectId, uint32_t weaponObjectId, bool headshot, uint32_t gameClockMs);
  /// Inventory changes: gains (kind 0) of at least 1 count as given; salvage also as income.
  static void CountItemChange(int32_t kind, uint32_t itemHash, int32_t amount, bool immediate);
  /// One "WeaponUsage" / "AmmoUsage" event per entry; the table is emptied.
  static void SendWeaponUsage();
  static void SendAmmoUsage();
  static uint32_t GetWeaponUsageCount();
  static uint32_t GetAmmoUsageCount();
  /// The (shots, hits, headshots) of an entry; false when there is none.
  static bool GetWeaponUsage(uint32_t ownerObjectId, uint32_t weaponObjectId, int32_t* shots, int32_t* hits,
                             int32_t* headshots);
  /// The ammunition given of an item; 0 when none.
  static int32_t GetAmmoGiven(uint32_t itemHash);

  // Sessions and rounds.
  /// Session notification codes 2048, 1, 2, 0x80000, 0x100000 send "SessionEvent" types 0
  /// to 4 (then the usage reports); other codes send nothing. True when one was sent.
  static bool OnSessionNotification(uint32_t code);
  static void SendSessionEvent(int32_t type);
  static void SendSessionSearchTime(const SessionSearchTimes& times);
  static void SendScore(int32_t team, float normalisedScore, bool hasWon);
  /// Opens and holds "MP_FFA_ExecutionnerInfo"; an event still held is deleted first.
  static void BeginExecutionerInfo(const char* executionerName);
  /// Completes the held event on the host; elsewhere it is deleted unsent.
  static void SendExecutionerInfo(int32_t playerLeft, bool host);
  static void DiscardExecutionerInfo();
  static bool HasExecutionerInfo();

  // Formatting.
  /// "%016llX".
  static std::string FormatHex64(uint64_t value);
  /// "%.2f".
  static std::string FormatFloat2(double value);
  /// A store id with its instance bits cleared: the upper word as 8 lowercase digits, then
  /// the lower word without leading zeros.
  static std::string FormatStoreUid(uint64_t storeId);
  /// The first of the 25 "Ammo" names whose hash is the item's, else "Unknown".
  static const char* GetAmmoTypeName(uint32_t itemHash);
  /// "%.2f" of the minutes (elapsed x 1e-6 x 0.01667).
  static std::string FormatPlayTimeMinutes(uint64_t elapsedMicroseconds);

  static const TelemetryCounts& GetCounts();
  /// Logs "[Telemetry] events E, not made offline N, unit records U, usage entries W/A".
  static void LogCounts();
  /// Empties the usage tables and the counts and drops a held event (tests).
  static void ResetTelemetry();

 private:
  static void ClearUsageTables();
};

}  // namespace zyn
