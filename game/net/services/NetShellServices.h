#pragma once
// What the session code asks of the game shell above it: the player limits of a game mode's
// entry in the game-flow data, the level name the host gives the session, and the debug text
// lines of the network's views, the top-level state and the return to the main menu, and the
// menu texts, the inactivity limits, the session notifier and the quit blocker of a held
// store lobby. The least shell has no game flow: no mode has an
// entry and no inactivity limit is set, level names are not kept, debug lines are not drawn
// (each still takes its line), the game is never left, a text is its id, no notifier hears
// the session and nothing blocks quitting.
//
//   zyn::GameModeLimits limits;
//   if (zyn::GetNetShellServices().FindGameModeLimits(mode, limits)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// A game mode's player limits and its late-joining flag.
struct GameModeLimits {
  uint32_t minimumPlayers = 0;
  uint32_t maximumPlayers = 0;
  uint32_t teamCount = 0;
  bool lateJoin = false;
};

class NetShellServices {
 public:
  virtual ~NetShellServices() = default;
  /// The limits of the mode's entry; false when the mode has none.
  virtual bool FindGameModeLimits(uint32_t mode, GameModeLimits& limits) = 0;
  /// The name (UTF-8) of the level the session plays next, as the game's level name.
  virtual void SetGameLevelName(const char* name) = 0;
  /// The same name into the level-name buffer that the level load reads.
  virtual void SetLevelNameBuffer(const char* name) = 0;
  /// Draws one line of debug text at (x, y) and moves y down by the line's height.
  virtual void DrawDebugLine(const char* text, int32_t x, int32_t& y) = 0;
  /// The local user is signed in to the online services (state online).
  virtual bool IsUserSignedInOnline() = 0;
  /// The top-level state machine is leaving a network game.
  virtual bool IsLeavingNetGame() = 0;
  /// Asks the top-level state machine to return to the main menu, with the kind and reason.
  virtual void ReturnToMainMenu(int32_t kind, int32_t reason) = 0;
  /// The menu string table's text of the id (the id itself when there is none).
  virtual const char* LocalizeString(const char* textId) = 0;
  /// The game flow's inactivity limits in seconds: the input limit, the spawn limit and the
  /// countdown's warning lead; false when the game flow gives none.
  virtual bool FindInactivitySeconds(float seconds[3]) = 0;
  /// The game's session notifier hears a session event of the host's session.
  virtual void NotifySessionEvent(uint32_t event) = 0;
  /// While a store lobby is held the game does not quit (the shell's quit blocker 2); a quit
  /// asked for meanwhile comes when the lobby is let go.
  virtual void HoldStoreLobbyQuitBlocker(bool held) = 0;
};

class LeastNetShellServices final : public NetShellServices {
 public:
  bool FindGameModeLimits(uint32_t /*mode*/, GameModeLimits& /*limits*/) override { return false; }
  void SetGameLevelName(const char* /*name*/) override {}
  void SetLevelNameBuffer(const char* /*name*/) override {}
  void DrawDebugLine(const char* /*text*/, int32_t /*x*/, int32_t& y) override { y += kDebugLineHeight; }
  bool IsUserSignedInOnline() override { return false; }
  bool IsLeavingNetGame() override { return false; }
  void ReturnToMainMenu(int32_t /*kind*/, int32_t /*reason*/) override {}
  const char* LocalizeString(const char* textId) override { return textId; }
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  void NotifySessionEvent(uint32_t /*event*/) override {}
  void HoldStoreLobbyQuitBlocker(bool /*held*/) override {}
  static constexpr int32_t kDebugLineHeight = 16;
};

ServiceSlot<NetShellServices>& NetShellServicesSlot();
inline NetShellServices& GetNetShellServices() { return NetShellServicesSlot().Get(); }

}  // namespace zyn
