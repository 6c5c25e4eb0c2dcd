/*
 * Answers the chat's questions about the running game and carries its lines both ways.
 * ShellTextChatHost turns each request into a call on the tracker, menus, match services, window
 * or player input, and keeps state of its own only for the chat movie's id, the input veto and
 * whether an unsent line was logged. Typed lines leave through SendChat; accepted lines come back
 * through ShellTextChatReceiver to the display manager. InstallTextChat joins the two ends and
 * must run before either is used.
 */
#include "game/shell/loop/TextChatShellHost.h"

#include <memory>

#include "engine/core/log/Log.h"
#include "engine/core/time/Clock.h"
#include "game/net/chat/NetTextCom.h"
#include "game/net/chat/TextChatReceiver.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputActionEvaluator.h"
#include "game/shell/input/InputActionVetoListener.h"
#include "game/shell/input/PlayerInput.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/window/GameWindow.h"
#include "game/shell/window/TypedText.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/chat/TextChatDisplayManagerImpl.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/menus/MenuLookups.h"

namespace zyn {
namespace {

// Id 0 stands for no open movie: Movie() then returns null without a lookup.
constexpr uint32_t kNoChatMovie = 0;
constexpr int32_t kChatDevice = 0;
constexpr int32_t kNoChatTeamIndex = 0;
// Any evaluator of the device.
constexpr int kAnyChatToken = -1;

// Asks the chat manager about each action type and ignores the slot. It holds a reference, so the
// manager must outlive it.
class ChatVeto final : public InputActionVetoListener {
 public:
  explicit ChatVeto(TextChatDisplayManagerImpl& manager) : manager_(manager) {}
  bool Allow(int type, int /*slot*/) override { return manager_.AllowsInputAction(type); }

 private:
  TextChatDisplayManagerImpl& manager_;
};

class ShellTextChatHost final : public TextChatHost {
 public:
  ChatScreen TopLevelState() override {
    switch (GetMainTracker().currentState) {
      case MainTracker::kPlayGame: return ChatScreen::kPlayGame;
      case MainTracker::kMainMenu: return ChatScreen::kMainMenu;
      case MainTracker::kEndNetRound: return ChatScreen::kEndNetRound;
      default: return ChatScreen::kOther;
    }
  }
  bool IsSinglePlayer() override { return !GetUiMatchServices().IsNetworkGame(); }
  // The cast keeps the low 16 bits with their sign, so an index of 0xFFFF reads as -1.
  // IsMenuScreenOpen compares the index without this cast.
  int32_t CurrentMenuScreen() override { return static_cast<int16_t>(GetUiMenuStateManager().CurrentIndex()); }
  bool IsMenuScreenOpen() override { return GetUiMenuStateManager().CurrentIndex() != kMenuStateNone; }
  int32_t GameMode() override { return GetUiMatchServices().GameMode(); }
  const char* OwnTeamName() override {
    const int32_t team = GetUiMatchServices().LocalTeam();
    // Team 0 and kNoTeam have no name to look up, so GetTeamName is not called for them.
    return team == kNoChatTeamIndex || team == UiMatchServices::kNoTeam ? "" : GetTeamName(team);
  }
  bool IsInputDown(int32_t action) override { return Input::IsActionTriggered(kChatDevice, action, kAnyChatToken); }
  uint64_t NowMs() override { return GetTimeMs(); }
  const char* LocalizeString(const char* key) override { return GetMenuManager().LocalizeString(key); }

  bool OpenChatMovie() override {
    IScaleformMovieInstance* movie = GetMenuManagerImpl().LoadPlayerMovie(kTextChatMovie, nullptr, 0);
    // The id is kept rather than the pointer, and Movie() looks the instance up again at each use.
    // A failed load stores 0, which turns later invokes and releases into no-ops.
    movieId_ = movie != nullptr ? movie->Id() : kNoChatMovie;
    return movie != nullptr;
  }
  void ReleaseChatMovie() override {
    if (IScaleformMovieInstance* movie = Movie()) movie->Close(false);
    // Cleared even when the instance was not found, so a second release does nothing.
    movieId_ = kNoChatMovie;
  }
  void InvokeChat(const char* path, const flashkit::Value* args, uint32_t count) override {
    if (IScaleformMovieInstance* movie = Movie()) movie->Invoke(path, nullptr, args, count, "");
  }

  int32_t MouseCaptureMode() override { return GetCursorMode(); }
  void SetMouseCaptureMode(int32_t mode) override { SetCursorMode(mode, 0); }

  // Clears what was typed earlier, so that it does not end up in the new chat line.
  void StartTextCapture() override { ClearTypedCharacters(); }
  char16_t NextTypedCharacter() override { return PopTypedCharacter(); }
  bool AppendTypedCharacter(char16_t character, char* text, size_t capacity) override {
    return ApplyTypedCharacter(character, text, capacity, TextChatDisplayManagerImpl::kTypedCharacters);
  }

  void RegisterInputVeto(TextChatDisplayManagerImpl& manager) override {
    // veto_ owns the listener; the evaluator gets a plain pointer to it. Without player input the
    // listener is made but not attached.
    veto_ = std::make_unique<ChatVeto>(manager);
    if (InputActionEvaluator* evaluator = Evaluator()) evaluator->AddVetoListener(veto_.get());
  }
  void UnregisterInputVeto(TextChatDisplayManagerImpl&) override {
    // The listener leaves the evaluator before it is freed, otherwise the evaluator would keep a
    // dangling pointer.
    if (InputActionEvaluator* evaluator = Evaluator(); evaluator != nullptr && veto_ != nullptr)
      evaluator->RemoveVetoListener(veto_.get());
    veto_.reset();
  }

  // Without a session that holds the text-chat object the line stays unsent (the chat
  // counts it), and the log says so once.
  bool SendChat(const char* text, bool teamOnly) override {
    if (NetTextCom::SendLine(text, teamOnly)) return true;
    if (!toldUnsent_) Log("[Chat] No session text-chat object: typed lines are not sent");
    toldUnsent_ = true;
    return false;
  }

 private:
  IScaleformMovieInstance* Movie() const {
    return movieId_ == kNoChatMovie ? nullptr : GetScaleformManager().FindInstance(movieId_);
  }
  // Looked up at each call, and null while player 0 has no input object, so callers must test it.
  static InputActionEvaluator* Evaluator() {
    PlayerInput* input = Input::GetPlayerInput(0);
    return input != nullptr ? input->GetEvaluator() : nullptr;
  }

  uint32_t movieId_ = kNoChatMovie;
  bool toldUnsent_ = false;
  std::unique_ptr<ChatVeto> veto_;
};

// The lines the network accepts go to the chat display.
class ShellTextChatReceiver final : public TextChatReceiver {
 public:
  void AddChatLine(const char* text, const char* sender, bool teamOnly) override {
    GetTextChatDisplayManager().AddChatLine(text, sender, teamOnly);
  }
};

}  // namespace

void InstallTextChat() {
  // Static, so both objects outlive this call and can serve the chat and the network afterwards.
  static ShellTextChatHost host;
  static ShellTextChatReceiver receiver;
  // The display manager comes first because the receiver forwards each accepted line to it.
  CreateTextChatDisplayManager(host);
  TextChatReceiverSlot().Install(receiver);
}

}  // namespace zyn
