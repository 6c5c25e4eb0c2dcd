#pragma once
// What the session manager and its states ask of the layers above the network: the game
// mode's multiplayer entry of the game flow, the lobby's times, the top-level state machine,
// the notifications and menus, the online user and the profile's counters. The least
// services have no multiplayer entries and default lobby times, stand in the main menu with
// nothing on screen, answer local user 0 (not signed in), count nothing, and have no level
// to load (never ready) nor a player to be ready.
//
//   zyn::MatchModeEntry entry;
//   if (zyn::GetNetMatchServices().FindMatchMode(mode, entry)) ... entry.restartDelaySeconds

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"

namespace zyn {

inline constexpr uint64_t kMillisecondsPerSecond = 1000;

/// A game mode entry's multiplayer fields.
struct MatchModeEntry {
  /// The team assignment strategy's kind (TeamAssignmentKindOf).
  uint32_t strategyKind = 0;
  /// Seconds between the end of a round and the next; 0 for none.
  uint32_t restartDelaySeconds = 0;
  /// Seconds of the team vote.
  uint32_t voteSeconds = 0;
  /// The alliance of the special role (0: none).
  int32_t specialRoleAlliance = 0;
  /// The maps the mode plays (their ids).
  std::vector<uint16_t> maps{};
};

/// The lobby's times in seconds.
struct LobbyTimes {
  float fullLobbyStart = 10.0f;
  float minimumPlayersStart = 30.0f;
  /// Start times of the startup reasons 1 (private match), 2 (everyone ready) and others.
  float reasonStart[3] = {5.0f, 5.0f, 30.0f};
  float vote = 15.0f;
  float voteCloseThreshold = 20.0f;
  float warningThreshold = 5.0f;
};

/// The top-level state machine's states.
enum class TrackerState : uint32_t {
  kPlayGame,
  kLoadLevel,
  kMainMenu,
  kLoadWaitOnInput,
  kCreateNetGame,
  kJoinNetGame,
  kLeaveNetGame,
  kEndNetRound,
  kWaitForGame,
};

/// Profile events the session counts.
enum class MatchProfileEvent : uint32_t {
  kSessionHosted,
  kSessionJoined,
  kInvitationAccepted,
  kLobbyEntered,
};

/// Hears the player's answer to a yes/no question the session asked.
class MatchQuestionListener {
 public:
  virtual ~MatchQuestionListener() = default;
  virtual void OnAnswered(bool yes) = 0;
};

class NetMatchServices {
 public:
  /// The id of a question or notification that could not be shown.
  static constexpr int32_t kNotShown = -1;

  virtual ~NetMatchServices() = default;
  /// The mode's multiplayer entry; false when the mode has none.
  virtual bool FindMatchMode(uint32_t mode, MatchModeEntry& entry) = 0;
  virtual LobbyTimes GetLobbyTimes() = 0;
  virtual TrackerState GetTrackerState() = 0;
  /// The top-level state machine goes to the state.
  virtual void SetTrackerState(TrackerState state) = 0;
  /// The menu leaves its lobby screen.
  virtual void LeaveLobbyScreen() = 0;
  /// The menu allows an invitation to be taken now.
  virtual bool MenuAllowsInvitation() = 0;
  /// A notification is on screen.
  virtual bool IsNotificationShown() = 0;
  /// Shows the text as a notification; its id, or -1.
  virtual int32_t ShowNotification(const char* textId) = 0;
  /// Asks the player a yes/no question with the text; the listener hears the answer later
  /// (unless the question is removed first). Its id, or kNotShown when nobody can be asked.
  virtual int32_t AskYesNo(const char* textId, MatchQuestionListener& listener) = 0;
  virtual void RemoveNotification(int32_t id) = 0;
  virtual void ClearNotifications() = 0;
  /// The local user's number of the online layer.
  virtual uint8_t GetLocalUserIndex() = 0;
  /// The online layer's session id text.
  virtual void SetOnlineSessionId(const char* text) = 0;
  virtual void CountProfileEvent(MatchProfileEvent event) = 0;
  /// The local content set becomes the packs of the mode and mask (the content the session
  /// plays with).
  virtual void SwitchContentSet(uint32_t mode, uint32_t mountedMask) = 0;
  /// The level of the mode's map into the shell's level request; false for none.
  virtual bool SetLevelOfMap(uint32_t mode, uint16_t map) = 0;
  /// The shell loads the requested level now, or once the main menu is left.
  virtual void RequestLevelLoad() = 0;
  virtual void SetLevelLoadPending() = 0;
  /// The game's level-ready flag.
  virtual bool IsLevelReady() = 0;
  /// The local player has her character, and every section the current game-flow entry
  /// and its map name is resident.
  virtual bool IsLocalPlayerReady() = 0;
  /// The shell unloads the level.
  virtual void UnloadLevel() = 0;
  /// The intro sequences start again.
  virtual void ResetIntros() = 0;
};

class LeastNetMatchServices final : public NetMatchServices {
 public:
  bool FindMatchMode(uint32_t /*mode*/, MatchModeEntry& /*entry*/) override { return false; }
  LobbyTimes GetLobbyTimes() override { return {}; }
  TrackerState GetTrackerState() override { return TrackerState::kMainMenu; }
  void SetTrackerState(TrackerState /*state*/) override {}
  void LeaveLobbyScreen() override {}
  bool MenuAllowsInvitation() override { return true; }
  bool IsNotificationShown() override { return false; }
  int32_t ShowNotification(const char* /*textId*/) override { return kNotShown; }
  int32_t AskYesNo(const char* /*textId*/, MatchQuestionListener& /*listener*/) override { return kNotShown; }
  void RemoveNotification(int32_t /*id*/) override {}
  void ClearNotifications() override {}
  uint8_t GetLocalUserIndex() override { return 0; }
  void SetOnlineSessionId(const char* /*text*/) override {}
  void CountProfileEvent(MatchProfileEvent /*event*/) override {}
  void SwitchContentSet(uint32_t /*mode*/, uint32_t /*mountedMask*/) override {}
  bool SetLevelOfMap(uint32_t /*mode*/, uint16_t /*map*/) override { return false; }
  void RequestLevelLoad() override {}
  void SetLevelLoadPending() override {}
  bool IsLevelReady() override { return false; }
  bool IsLocalPlayerReady() override { return false; }
  void UnloadLevel() override {}
  void ResetIntros() override {}
};

ServiceSlot<NetMatchServices>& NetMatchServicesSlot();
inline NetMatchServices& GetNetMatchServices() { return NetMatchServicesSlot().Get(); }

}  // namespace zyn
