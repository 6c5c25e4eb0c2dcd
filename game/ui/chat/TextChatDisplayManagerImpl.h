#pragma once
// The multiplayer text chat: the rolling history of chat lines shown in the chat movie
// (movie 100), and the pop-up for typing a line to everybody or to the own team only, which
// holds back every input action but 17 while it is open. Chat is offered only in a network
// game, in play, at the end of a round and in the lobby, never over a notification or a
// modal dialog.
//
//   CreateTextChatDisplayManager(host);                 // game initialisation, once
//                                                       // (before it the chat offers nothing)
//   GetTextChatDisplayManager().AddChatLine(text, sender, teamOnly);   // the network's lines
//   per frame: GetTextChatDisplayManager().Update();
//
// Main thread only.

#include <cstdint>

#include "game/ui/MenuLayer.h"
#include "game/ui/chat/TextChatHistory.h"
#include "game/ui/chat/TextChatHost.h"

namespace zyn {

/// The movie id of the chat.
constexpr int32_t kTextChatMovie = 100;

class TextChatDisplayManagerImpl final : public TextChatDisplayManager {
 public:
  /// Input actions of the chat: open for everybody, open for the own team, send, close.
  static constexpr int32_t kOpenForEverybodyAction = 500;
  static constexpr int32_t kOpenForTeamAction = 501;
  static constexpr int32_t kSendAction = 289;
  static constexpr int32_t kCloseAction = 290;
  /// The one input action the open pop-up lets through.
  static constexpr int32_t kPassingAction = 17;
  /// The free-for-all game mode: no team to talk to.
  static constexpr int32_t kFreeForAllMode = 11;
  /// Characters of the typed line, without its terminator.
  static constexpr uint32_t kTypedCharacters = 127;

  TextChatDisplayManagerImpl() = default;
  explicit TextChatDisplayManagerImpl(TextChatHost& host) : host_(&host) {}
  ~TextChatDisplayManagerImpl() override;

  /// Gives the chat its game; a chat without one is never allowed and keeps no lines.
  void Bind(TextChatHost& host) { host_ = &host; }
  bool IsBound() const { return host_ != nullptr; }

  void Update() override;
  void Clear() override;
  bool IsTakingTypedText() override { return open_; }
  void AddChatLine(const char* text, const char* sender, bool teamOnly) override;
  /// Only the pop-up's "ButtonGrid" buttons count: rolling over highlights their legend,
  /// pressing button 0 sends, button 1 closes.
  void OnMouseEvent(const char* name, const flashkit::Value* args, uint32_t count) override;

  /// False in single-player; true in play, at the end of a network round, and in the main
  /// menu while the lobby is the current screen.
  bool IsChatAllowed();
  /// Chat allowed, no notification or modal dialog up, and no menu screen open in play.
  bool CanOpenChat();
  /// Opens the pop-up (for the own team only when asked, never in free-for-all).
  void OpenPopup(bool teamOnly);
  void ClosePopup();
  /// Sends the typed line, when there is one, and closes the pop-up; a line that could not
  /// go is counted.
  void SendAndClose();
  /// Shows the typed line and, for a team-only line, the team's name.
  void UpdatePopupWindow();
  void SetChatMessage(const char* text, bool inPlay);
  /// Opens the chat movie when it is not open.
  void EnsureMovie();
  void ReleaseMovie();

  /// The input veto: true lets the input action through.
  bool AllowsInputAction(int32_t action) const { return action == kPassingAction; }
  bool IsTeamOnly() const { return teamOnly_; }
  const char* TypedText() const { return typed_; }
  const TextChatHistory& History() const { return history_; }
  /// Typed lines sent, and those the network could not take.
  uint32_t SentLineCount() const { return sentLines_; }
  uint32_t UnsentLineCount() const { return unsentLines_; }

 private:
  static constexpr TextChatHistory::Span kNoRange{-1, -1};

  void ShowHistory(bool inPlay);
  void TakeTypedCharacters();

  TextChatHost* host_ = nullptr;
  bool hasMovie_ = false;
  bool open_ = false;
  bool teamOnly_ = false;
  bool vetoRegistered_ = false;
  char typed_[kTypedCharacters + 1] = {};
  int32_t savedMouseMode_ = 0;
  TextChatHistory::Span lastRange_ = kNoRange;
  TextChatHistory history_;
  uint32_t sentLines_ = 0;
  uint32_t unsentLines_ = 0;
};

/// The one chat of the process, the default of TextChatDisplayManagerSlot.
TextChatDisplayManagerImpl& GetTextChatDisplayManagerImpl();
/// Gives the one chat its game when it has none; false when it already had one.
bool CreateTextChatDisplayManager(TextChatHost& host);
bool HasTextChatDisplayManager();

}  // namespace zyn
