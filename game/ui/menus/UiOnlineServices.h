#pragma once
// What the menus' shared panel setters ask of the online side of the game: the online layer's
// active user and her name, the party's size, the session manager's current timer, the network
// game's two vote counts, the local player's items earned in the round, the objective display's
// current objective, the game flow's vote times, the root duplicated object's player list, and
// the user manager's sign-in step with the members service's account status, and the
// leaderboard reads.
// The least answers are those of a game with no user signed in, no session and no network
// game; the game shell puts the real ones in force.
//
//   zyn::UiOnlineServices::SessionTimer timer = zyn::GetUiOnlineServices().CurrentTimer();
//   if (timer.exists && timer.targetSet) ... timer.secondsLeft ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// Told the outcome of an infocast request: its result and, on success, its entries' texts.
class InfocastListener {
 public:
  virtual ~InfocastListener() = default;
  virtual void OnInfocastResult(int32_t result, const char* const* entries, uint32_t count) = 0;
};

/// One row of a multiplayer leaderboard: the player, his rank (0 unranked), his level and his
/// statistics block (a column mask; mask bit 1 << (i + 1) goes with value i).
struct LeaderboardEntry {
  static constexpr uint32_t kValueCount = 28;
  const char* name = nullptr;
  uint64_t userId = 0;
  int32_t rank = 0;
  int64_t level = 0;
  uint32_t columnMask = 0;
  int64_t hiddenValue = 0;  ///< goes with mask bit 0x1; no column shows it
  int64_t values[kValueCount] = {};
};

/// Told the outcome of a leaderboard read, on the main thread.
class LeaderboardReadListener {
 public:
  virtual ~LeaderboardReadListener() = default;
  virtual void OnLeaderboardRead(bool succeeded, const LeaderboardEntry* entries, uint32_t count, uint32_t total) = 0;
};

class UiOnlineServices {
 public:
  /// The online layer's index of no user (and of the active user when asked for a slot).
  static constexpr uint8_t kNoUser = 255;

  /// The session manager's current timer: whether there is one, whether its target time was set
  /// and the seconds left to it (negative once passed).
  struct SessionTimer {
    bool exists = false;
    bool targetSet = false;
    double secondsLeft = 0.0;
  };
  /// An item the local player earned in the round: its kind (1 an accolade, 2 an achievement)
  /// and its text.
  struct EarnedItem {
    int32_t kind = 0;
    const char* text = nullptr;
  };
  /// The objective display's current objective: its kind (0 a main objective, 1 a
  /// sub-objective), its text, its sub-objective's text and its parent's text (null for none).
  struct Objective {
    int32_t kind = 0;
    const char* text = nullptr;
    const char* subObjectiveText = nullptr;
    const char* parentText = nullptr;
  };
  /// A player's id pair as the duplicated objects name her.
  struct PlayerIdPair {
    uint32_t first = 0;
    uint32_t second = 0;
    bool operator==(const PlayerIdPair&) const = default;
  };

  virtual ~UiOnlineServices() = default;
  /// The user manager's active user slot; kNoUser for none.
  virtual uint8_t ActiveUserSlot() = 0;
  /// The online layer's display name of the user in slot 0-3 (null when it has none).
  virtual const char* UserName(uint8_t slot) = 0;
  /// The number of players in the online layer's party.
  virtual int32_t PartySize() = 0;
  virtual SessionTimer CurrentTimer() = 0;
  /// The network game's votes for the first and the second choice.
  virtual void TeamVotes(int32_t* first, int32_t* second) = 0;
  /// The local player's earned items of the round, by index below EarnedItemCount.
  virtual uint32_t EarnedItemCount() = 0;
  virtual EarnedItem EarnedItemAt(uint32_t index) = 0;
  /// Fills the current objective; false when there is none.
  virtual bool CurrentObjective(Objective* out) = 0;
  /// The current game-flow entry's vote time and vote countdown (seconds); false without an
  /// entry.
  virtual bool CurrentFlowVoteTimes(float* voteTime, float* voteCountdown) = 0;
  /// The root duplicated object's player list; false when there is no root object.
  virtual bool RootPlayers(const PlayerIdPair** players, uint32_t* count) = 0;

  /// The sign-in states of a user.
  static constexpr int32_t kSignedOut = 0;
  static constexpr int32_t kSignedInOffline = 1;
  static constexpr int32_t kSignedInOnline = 2;
  /// The user manager begins its sign-in step; true while it is busy with it.
  virtual bool BeginSignIn() = 0;
  /// True while the user manager is busy.
  virtual bool IsUserManagerBusy() = 0;
  /// Sets the user manager's per-user flag byte of the user slot.
  virtual void SetUserFlag(uint8_t slot, uint8_t value) = 0;
  /// The online layer's sign-in state of the active user.
  virtual int32_t ActiveUserSigninState() = 0;
  /// Asks the members service for the status of the profile's stored account, the answer
  /// stored in the profile; nobody waits for it.
  virtual void RequestMembersAccountStatus() = 0;

  /// The results of an infocast request.
  static constexpr int32_t kInfocastSucceeded = 1;
  static constexpr int32_t kInfocastPlayerOffline = 7;
  /// The store overlay's pages.
  enum class StorePage : int32_t { kAchievements, kGameStorePage };
  /// True when the game runs with an online layer at all.
  virtual bool IsOnlineLayerPresent() = 0;
  /// The user manager's answers: the store user is logged on; the online service is connected.
  virtual bool IsStoreLoggedOn() = 0;
  virtual bool IsOnlineConnected() = 0;
  /// The active user's store friends (at most 100) whose persona is not offline.
  virtual uint32_t OnlineFriendCount() = 0;
  /// The store achievements the profile's achievements have unlocked.
  virtual uint32_t CountUnlockedAchievements() = 0;
  /// Asks for the shared infocast in the language: a new request when there is none, the last
  /// one has finished or `force` is set; one still running stays; a finished one's outcome is
  /// told the listener again.
  virtual void RequestInfocast(int32_t language, bool force, InfocastListener* listener) = 0;
  /// True when the online service reports itself available; ProbeService asks it again.
  virtual bool IsServiceAvailable() = 0;
  virtual void ProbeService() = 0;
  /// Asks the balancing service for the active user's game options.
  virtual void RequestGameOptions() = 0;
  /// Opens the store overlay on the page.
  virtual void OpenStoreOverlay(StorePage page) = 0;
  /// True when the content of the pack (null or "": the base game) and features is there.
  virtual bool IsContentAvailable(const char* packMask, uint32_t featureMask) = 0;
  /// True when the downloadable pack of that number is there with the features of the mask.
  virtual bool IsPackAvailable(uint32_t pack, uint32_t featureMask) = 0;
  /// True when the network session manager exists and can be used.
  virtual bool IsNetworkSessionUsable() = 0;

  /// The leaderboard reads' kinds.
  static constexpr int32_t kReadFriends = 0;
  static constexpr int32_t kReadAroundUser = 1;
  static constexpr int32_t kReadGlobal = 2;
  /// Starts a read of the view (kind, first rank, count); false when the leaderboards manager
  /// refuses it. The listener is told once, on a later step or at once.
  virtual bool RequestLeaderboardRead(int32_t view, int32_t kind, uint32_t firstRank, uint32_t count,
                                      LeaderboardReadListener* listener) = 0;
  /// The listener is told nothing more.
  virtual void CancelLeaderboardReads(LeaderboardReadListener* listener) = 0;
};

/// No session: the answers a program without the online layer gives (the shell's answer keeps
/// those it has no service for yet).
class LeastUiOnlineServices : public UiOnlineServices {
 public:
  uint8_t ActiveUserSlot() override { return kNoUser; }
  const char* UserName(uint8_t) override { return nullptr; }
  int32_t PartySize() override { return 0; }
  SessionTimer CurrentTimer() override { return {}; }
  void TeamVotes(int32_t* first, int32_t* second) override { *first = *second = 0; }
  uint32_t EarnedItemCount() override { return 0; }
  EarnedItem EarnedItemAt(uint32_t) override { return {}; }
  bool CurrentObjective(Objective*) override { return false; }
  bool CurrentFlowVoteTimes(float*, float*) override { return false; }
  bool RootPlayers(const PlayerIdPair**, uint32_t*) override { return false; }
  bool BeginSignIn() override { return false; }
  bool IsUserManagerBusy() override { return false; }
  void SetUserFlag(uint8_t, uint8_t) override {}
  int32_t ActiveUserSigninState() override { return kSignedOut; }
  void RequestMembersAccountStatus() override {}
  bool IsOnlineLayerPresent() override { return true; }
  bool IsStoreLoggedOn() override { return true; }
  bool IsOnlineConnected() override { return false; }
  uint32_t OnlineFriendCount() override { return 0; }
  uint32_t CountUnlockedAchievements() override { return 0; }
  /// Offline: the player-offline outcome, at once.
  void RequestInfocast(int32_t, bool, InfocastListener* listener) override {
    if (listener != nullptr) listener->OnInfocastResult(kInfocastPlayerOffline, nullptr, 0);
  }
  bool IsServiceAvailable() override { return false; }
  void ProbeService() override {}
  void RequestGameOptions() override {}
  void OpenStoreOverlay(StorePage) override {}
  bool IsContentAvailable(const char* packMask, uint32_t) override { return packMask == nullptr || packMask[0] == '\0'; }
  /// No pack is downloaded.
  bool IsPackAvailable(uint32_t, uint32_t) override { return false; }
  bool IsNetworkSessionUsable() override { return false; }
  /// No leaderboards manager: every read is refused.
  bool RequestLeaderboardRead(int32_t, int32_t, uint32_t, uint32_t, LeaderboardReadListener*) override { return false; }
  void CancelLeaderboardReads(LeaderboardReadListener*) override {}
};

ServiceSlot<UiOnlineServices>& UiOnlineServicesSlot();
/// UiOnlineServicesSlot().Get().
UiOnlineServices& GetUiOnlineServices();

}  // namespace zyn
