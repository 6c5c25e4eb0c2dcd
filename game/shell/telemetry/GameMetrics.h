#pragma once
// The game's telemetry as game initialisation sets it up and level changes send it: the
// listener of the round start (which reports the local player's loadouts), the pending
// unit-statistics record, and the ammunition- and weapon-usage events of the level being
// left, then a flush of the online layer's metrics context. The usage counts are not kept
// yet: no usage event is sent, only the flush.
//
// The in-game frame sends the pending unit record five frames after its last
// accumulation, or at once when the unit changes; a sent record is kept and counted.
//
//   zyn::GameMetrics::Init();                  // last step of game initialisation
//   zyn::GameMetrics::SendUsageAndFlush();     // a level is left or a round ends
//   per in-game frame: zyn::GameMetrics::FlushUnitStatsStep(flow.gameMicroseconds);

#include <cstdint>

#include "engine/core/events/EventListener.h"

namespace zyn {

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
};

}  // namespace zyn
