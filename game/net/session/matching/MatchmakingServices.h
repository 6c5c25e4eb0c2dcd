#pragma once
// What team assignment and quick match read of the layers above the network: the game mode
// entries of the game-flow data (team rules, maps, the quick-match time), the online game
// options (the retry pause, the search count, each mode's weight), the current user, and the
// telemetry that hears how a quick match went. The least services know no game flow and no
// options: no mode has team rules, maps or weight, searches retry at once and count to 0,
// the time limit is the longest one, the user is local user 0 and telemetry hears nothing.
//
//   zyn::TeamRules rules;
//   if (zyn::GetMatchmakingServices().FindTeamRules(mode, rules) && rules.balancing) ...
//   zyn::ScopedService<zyn::MatchmakingServices> use(zyn::MatchmakingServicesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The team rules of a game mode's entry.
struct TeamRules {
  /// Moves that would leave the two teams more than one apart are refused; rebalancing runs.
  bool balancing = false;
  /// The teams are dealt anew by score before the session returns to the lobby.
  bool shuffling = false;
  /// The alliance of the mode's special role whose team must never be empty; 0: none.
  uint8_t specialRoleAlliance = 0;
};

/// A game mode that quick match may draw, with its weight in the online game options.
struct GameModeWeight {
  uint32_t mode = 0;
  uint32_t weight = 0;
};

/// How a quick match went, as the telemetry event reports it.
struct QuickMatchTelemetry {
  uint32_t searches = 0;
  uint32_t failedSearches = 0;
  uint32_t sessionsFound = 0;
  uint32_t failedJoins = 0;
  bool cancelled = false;
  bool created = false;
  bool joined = false;
  bool success = false;
  /// The game clock (ms) at the start, at the last join's start and at the end.
  uint32_t startTimeMs = 0;
  uint32_t joinStartTimeMs = 0;
  uint32_t endTimeMs = 0;
};

class MatchmakingServices {
 public:
  /// The longest a quick match may take, whatever the game flow says.
  static constexpr float kQuickMatchCapSeconds = 50.0f;

  virtual ~MatchmakingServices() = default;
  /// The team rules of the mode's entry; false (rules untouched) when the mode has none.
  virtual bool FindTeamRules(uint32_t mode, TeamRules& rules) = 0;
  /// The game flow's quick-match time limit, in seconds.
  virtual float QuickMatchSeconds() = 0;
  /// Online game option 0: the pause between two quick-match searches, in seconds.
  virtual float QuickMatchRetrySeconds() = 0;
  /// Online game option 1: the searches a quick match makes before it gives up or creates.
  virtual uint32_t QuickMatchSearchCount() = 0;
  /// The game modes of the game flow with their online weights into `out` (at most
  /// `capacity`); the number written. Modes without a positive weight may be left out.
  virtual uint32_t CollectGameModeWeights(GameModeWeight* out, uint32_t capacity) = 0;
  /// The number of maps of the mode's entry (0 without an entry).
  virtual uint32_t GetMapCount(uint32_t mode) = 0;
  /// The session's map id of the mode's map `index` (below GetMapCount).
  virtual uint16_t GetMapId(uint32_t mode, uint32_t index) = 0;
  /// The online layer's current user, as session creation and joining take it.
  virtual uint8_t CurrentUserIndex() = 0;
  /// Sends the quick-match telemetry event.
  virtual void SendQuickMatchTelemetry(const QuickMatchTelemetry& record) = 0;
  /// Online game option 4: the host hands a level load to a better connected station.
  virtual bool MigratesAtLevelLoad() = 0;
};

class LeastMatchmakingServices final : public MatchmakingServices {
 public:
  bool FindTeamRules(uint32_t /*mode*/, TeamRules& /*rules*/) override { return false; }
  float QuickMatchSeconds() override { return kQuickMatchCapSeconds; }
  float QuickMatchRetrySeconds() override { return 0.0f; }
  uint32_t QuickMatchSearchCount() override { return 0; }
  uint32_t CollectGameModeWeights(GameModeWeight* /*out*/, uint32_t /*capacity*/) override { return 0; }
  uint32_t GetMapCount(uint32_t /*mode*/) override { return 0; }
  uint16_t GetMapId(uint32_t /*mode*/, uint32_t /*index*/) override { return 0; }
  uint8_t CurrentUserIndex() override { return 0; }
  void SendQuickMatchTelemetry(const QuickMatchTelemetry& /*record*/) override {}
  bool MigratesAtLevelLoad() override { return false; }
};

ServiceSlot<MatchmakingServices>& MatchmakingServicesSlot();
inline MatchmakingServices& GetMatchmakingServices() { return MatchmakingServicesSlot().Get(); }

}  // namespace zyn
