#pragma once
// Quick match: finds the player a session without a session list. It searches (LAN or store
// lobbies), joins the sessions found one after the other, searches again after a pause,
// changes the game mode between searches as its criteria say, and, by its kind, creates a
// session itself when nothing works out in time. Every run ends in exactly one outcome,
// which it hands to its session's StopQuickMatch: succeeded (joined or created), failed or
// cancelled.
//
//   zyn::NetSessionDiscoveryProtocol quick(session);
//   quick.Start(criteria);      // may end at once: StopQuickMatch runs inside it then
//   each frame: quick.Update(); // the session's events move it on between frames
//   quick.Cancel();             // the next step ends it as cancelled
//
// The session deletes the protocol in StopQuickMatch, so nothing of it is touched after
// that call. Main thread. Timers run on the frame clock, so a paused game does not hold
// them.

#include <cstdint>
#include <memory>

#include "engine/camera/CameraInputOptions.h"
#include "engine/core/callbacks/Callback.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/matching/MatchmakingServices.h"
#include "game/net/session/matching/QuickMatchSession.h"
#include "game/net/session/matching/WeightedGameModes.h"

namespace zyn {

/// What a quick match looks for: the session parameters to search with and to create, and
/// how to go about it.
struct QuickMatchCriteria {
  /// Kinds.
  static constexpr uint32_t kKindSearchOnly = 1;
  static constexpr uint32_t kKindSearchThenCreate = 2;
  static constexpr uint32_t kKindCreateOnly = 3;
  /// Mode selections.
  static constexpr uint32_t kKeepMode = 1;
  static constexpr uint32_t kKeepFirstThenRandom = 2;
  static constexpr uint32_t kRandomEverySearch = 3;
  static constexpr uint32_t kRandomWithoutRepetition = 4;

  NetSessionParams params;
  /// Draws a game mode by weight before creating.
  uint32_t randomMode = 0;
  uint32_t kind = 0;
  uint32_t modeSelection = kKeepMode;
};

class NetSessionDiscoveryProtocol {
 public:
  enum Stage : uint8_t {
    kIdle = 0,
    kSearching = 1,
    kJoining = 2,
    kCreating = 3,
    kSearchFailed = 4,
    /// The search finished, or the last join failed: the next found session is tried.
    kSearchDone = 5,
  };

  explicit NetSessionDiscoveryProtocol(QuickMatchSession& session);
  /// Ends the subscription of a run still under way (no outcome is sent).
  ~NetSessionDiscoveryProtocol();
  NetSessionDiscoveryProtocol(const NetSessionDiscoveryProtocol&) = delete;
  NetSessionDiscoveryProtocol& operator=(const NetSessionDiscoveryProtocol&) = delete;

  /// Starts a quick match: searching (kinds 1, 2) or creating (kind 3). False, starting
  /// nothing, while one runs or for any other kind.
  bool Start(const QuickMatchCriteria& criteria);
  /// Each frame: after a failed search searches again (once the pause is over), after a
  /// finished one joins the next session found; gives up, creates or ends as cancelled when
  /// the time is up or a cancel is pending.
  void Update();
  /// Cancels the manager's search, creation or join under way; the run ends as cancelled.
  void Cancel();
  bool IsRunning() const { return criteria_ != nullptr; }

  uint8_t GetStage() const { return stage_; }
  uint32_t GetSearchCount() const { return searches_; }
  /// The criteria of the run (null when idle): its mode and map as chosen so far.
  const QuickMatchCriteria* GetCriteria() const { return criteria_.get(); }

 private:
  void OnSessionEvent(dtp::SessionEvent event, void* data);
  /// Searches once the retry time has come.
  void Search();
  /// The mode of the next search, as the mode selection says.
  void SelectSearchMode();
  void SetMode(uint32_t mode);
  /// True while the run may go on; else the run has gone on to creating or has ended.
  bool TryNext();
  bool IsTimedOut();
  void JoinNext();
  void Create();
  /// Ends the run with its outcome; the protocol may be gone afterwards.
  void Finish(bool success);
  void Reset();
  float TimeLimitSeconds();

  QuickMatchSession& session_;
  uint8_t stage_ = kIdle;
  std::unique_ptr<Callback2P<NetSessionDiscoveryProtocol, void, dtp::SessionEvent, void*>> callback_;
  std::unique_ptr<QuickMatchCriteria> criteria_;
  GameTimer timeLimit_;
  GameTimer retry_;
  WeightedGameModes modes_;
  bool modesBuilt_ = false;
  uint32_t searches_ = 0;
  uint32_t nextIndex_ = 0;
  bool cancelled_ = false;
  QuickMatchTelemetry telemetry_;
};

}  // namespace zyn
