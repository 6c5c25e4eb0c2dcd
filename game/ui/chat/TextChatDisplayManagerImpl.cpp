/*
 * Drives the chat from a per-frame Update, which sizes the history for the current screen, opens
 * or closes the pop-up from input actions, redraws the lines and then takes typed characters. All
 * contact with the game goes through the bound host, and the entry points do nothing until one is
 * bound. The open flag, the saved mouse mode and the input veto change together in OpenPopup and
 * ClosePopup. The last shown range of the history decides when the movie needs new text.
 */
#include "game/ui/chat/TextChatDisplayManagerImpl.h"

#include <cstring>
#include <string>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/ui/notify/NotificationDisplayManager.h"

namespace zyn {
namespace {

constexpr uint32_t kPlayCapacity = TextChatHistory::kPlayLineCount;
constexpr uint32_t kMenuCapacity = TextChatHistory::kLineCount;
constexpr const char* kSaysKey = "$says";
constexpr const char* kButtonGrid = "ButtonGrid";
constexpr uint32_t kMouseEventArguments = 3;
// The mouse event's arguments: (button, index in its grid, target).
constexpr uint32_t kGridIndexArgument = 1, kTargetArgument = 2;
constexpr int32_t kSendButton = 0, kCloseButton = 1;
constexpr double kNoLegendSelection = -1.0;

bool HasCurrentNotification() {
  const NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
  return notifications != nullptr && notifications->Current() != nullptr;
}

}  // namespace

// The host must outlive a chat that still has its veto registered or its movie open, because both
// are given back through it.
TextChatDisplayManagerImpl::~TextChatDisplayManagerImpl() {
  if (host_ == nullptr) return;
  if (vetoRegistered_) host_->UnregisterInputVeto(*this);
  if (hasMovie_) host_->ReleaseChatMovie();
}

bool TextChatDisplayManagerImpl::IsChatAllowed() {
  if (host_ == nullptr || host_->IsSinglePlayer()) return false;
  switch (host_->TopLevelState()) {
    case ChatScreen::kPlayGame:
    case ChatScreen::kEndNetRound: return true;
    case ChatScreen::kMainMenu: return host_->CurrentMenuScreen() == kMenuStateLobby;
    default: return false;
  }
}

// Also asked while the pop-up is open: Update and OnMouseEvent use it to ignore typing and clicks
// under a notification or modal dialog, without closing the pop-up.
bool TextChatDisplayManagerImpl::CanOpenChat() {
  return IsChatAllowed() && !HasCurrentNotification() && ModalDialogId() == kNoModalDialog &&
         !(host_->TopLevelState() == ChatScreen::kPlayGame && host_->IsMenuScreenOpen());
}

void TextChatDisplayManagerImpl::AddChatLine(const char* text, const char* sender, bool teamOnly) {
  if (host_ == nullptr) return;
  const std::string line =
      TextChatHistory::FormatLine(sender != nullptr ? sender : "", host_->LocalizeString(kSaysKey), text != nullptr ? text : "");
  // Lines are stored whether or not chat is allowed at the moment; a missing sender or text
  // becomes an empty string.
  history_.Add(line, teamOnly, host_->NowMs());
}

void TextChatDisplayManagerImpl::Clear() {
  history_.Clear();
  lastRange_ = kNoRange;
}

void TextChatDisplayManagerImpl::OpenPopup(bool teamOnly) {
  if (open_ || host_ == nullptr) return;
  teamOnly_ = teamOnly && host_->GameMode() != kFreeForAllMode;
  // Read before the mode is set to 0, so ClosePopup can put it back. The open_ test above keeps a
  // second call from overwriting the saved mode with that 0.
  savedMouseMode_ = host_->MouseCaptureMode();
  host_->SetMouseCaptureMode(0);
  open_ = true;
  typed_[0] = '\0';
  EnsureMovie();
  const flashkit::Value show(true);
  host_->InvokeChat("_root.State_TextChat_mc.ShowPopupWindow", &show, 1);
  UpdatePopupWindow();
  // Capture restarts with nothing pending, so characters typed before the pop-up opened do not
  // land in the new line.
  host_->StartTextCapture();
  if (!vetoRegistered_) {
    host_->RegisterInputVeto(*this);
    vetoRegistered_ = true;
  }
}

void TextChatDisplayManagerImpl::ClosePopup() {
  // Update calls this every frame while chat is not allowed, so a closed pop-up must cost nothing.
  // It also guards host_, since open_ becomes true only with a host bound.
  if (!open_) return;
  host_->SetMouseCaptureMode(savedMouseMode_);
  open_ = false;
  const flashkit::Value hide(false);
  host_->InvokeChat("_root.State_TextChat_mc.ShowPopupWindow", &hide, 1);
  if (vetoRegistered_) {
    host_->UnregisterInputVeto(*this);
    vetoRegistered_ = false;
  }
}

void TextChatDisplayManagerImpl::SendAndClose() {
  // The result of the send picks which counter goes up. An empty line is not sent and counts in
  // neither, but the pop-up closes all the same.
  if (host_ != nullptr && typed_[0] != '\0') ++(host_->SendChat(typed_, teamOnly_) ? sentLines_ : unsentLines_);
  ClosePopup();
}

void TextChatDisplayManagerImpl::UpdatePopupWindow() {
  if (host_ == nullptr) return;
  // The team name is copied: the host's text may live in a shared buffer.
  const std::string team = teamOnly_ ? host_->OwnTeamName() : "";
  const flashkit::Value args[] = {flashkit::Value(typed_), flashkit::Value(team.c_str())};
  host_->InvokeChat("_root.State_TextChat_mc.UpdatePopupWindow", args, 2);
}

void TextChatDisplayManagerImpl::SetChatMessage(const char* text, bool inPlay) {
  if (host_ == nullptr) return;
  const flashkit::Value args[] = {flashkit::Value(text), flashkit::Value(inPlay)};
  host_->InvokeChat("_root.SetChatMessage", args, 2);
}

void TextChatDisplayManagerImpl::EnsureMovie() {
  if (hasMovie_ || host_ == nullptr) return;
  // A failed open leaves hasMovie_ false, so the next call tries again.
  hasMovie_ = host_->OpenChatMovie();
  // No real range equals (-1, -1), so ShowHistory sends the full text to the new movie.
  lastRange_ = kNoRange;
  SetChatMessage("", false);
}

void TextChatDisplayManagerImpl::ReleaseMovie() {
  if (hasMovie_) host_->ReleaseChatMovie();
  hasMovie_ = false;
  open_ = false;
  if (vetoRegistered_) {
    host_->UnregisterInputVeto(*this);
    vetoRegistered_ = false;
  }
}

void TextChatDisplayManagerImpl::Update() {
  if (host_ == nullptr) return;
  const ChatScreen screen = host_->TopLevelState();
  const uint32_t capacity = screen == ChatScreen::kPlayGame ? kPlayCapacity : kMenuCapacity;
  // Entering or leaving play switches between 7 and 12 slots, and SetCapacity empties the history
  // as it does so.
  if (capacity != history_.Capacity()) {
    history_.SetCapacity(capacity);
    lastRange_ = kNoRange;
  }
  // Returning here also skips drawing, expiry and typed input for the frame.
  if (!IsChatAllowed()) {
    ClosePopup();
    return;
  }
  // One chain, so a frame either opens the pop-up or acts on an open one, never both. With both
  // open actions down, the chat for everybody wins.
  if (!open_) {
    if (CanOpenChat()) {
      if (host_->IsInputDown(kOpenForEverybodyAction))
        OpenPopup(false);
      else if (host_->IsInputDown(kOpenForTeamAction))
        OpenPopup(true);
    }
  } else if (host_->IsInputDown(kSendAction)) {
    SendAndClose();
  } else if (host_->IsInputDown(kCloseAction)) {
    ClosePopup();
  }

  // With no lines left, the movie is kept only for an open pop-up; otherwise it is released, and
  // EnsureMovie opens it again when needed.
  if (history_.Empty()) {
    if (hasMovie_ && open_)
      SetChatMessage("", false);
    else if (hasMovie_)
      ReleaseMovie();
  } else {
    ShowHistory(screen == ChatScreen::kPlayGame);
  }
  // Tested afresh because the steps above may have opened or closed the pop-up in this same frame.
  if (hasMovie_ && open_ && CanOpenChat()) TakeTypedCharacters();
}

void TextChatDisplayManagerImpl::ShowHistory(bool inPlay) {
  EnsureMovie();
  // Adding or expiring a line moves an index, for example (0, 2) to (0, 3) or (1, 2), so comparing
  // ranges is enough to spot stale text.
  if (history_.Range() != lastRange_) {
    SetChatMessage(history_.BuildText().c_str(), inPlay);
    lastRange_ = history_.Range();
  }
  // Expiry comes after drawing, so a dropped line leaves the screen on the next frame. When the
  // last one goes, the text is blanked here, because Update does not call ShowHistory for an empty
  // history.
  if (history_.ExpireOldest(host_->NowMs())) SetChatMessage("", false);
}

void TextChatDisplayManagerImpl::TakeTypedCharacters() {
  // Drains everything waiting, up to the 0 that marks the end; the window is redrawn only for
  // characters the host accepted.
  while (const char16_t character = host_->NextTypedCharacter())
    if (host_->AppendTypedCharacter(character, typed_, sizeof(typed_))) UpdatePopupWindow();
}

void TextChatDisplayManagerImpl::OnMouseEvent(const char* name, const flashkit::Value* args, uint32_t count) {
  // The count test comes before any indexing: the arguments read below are 1 and 2, so three must
  // be present.
  if (name == nullptr || !CanOpenChat() || count < kMouseEventArguments) return;
  if (!args[kTargetArgument].IsString() || std::strcmp(args[kTargetArgument].GetString(), kButtonGrid) != 0) return;
  const int32_t button = static_cast<int32_t>(args[kGridIndexArgument].GetNumber());
  const bool over = std::strcmp(name, "onmouserollover") == 0;
  if (over || std::strcmp(name, "onmouserollout") == 0) {
    // Rolling out sends -1 in place of the button's index.
    const flashkit::Value selection(over ? static_cast<double>(button) : kNoLegendSelection);
    host_->InvokeChat("_root.State_TextChat_mc.SetLegendSelection", &selection, 1);
  } else if (std::strcmp(name, "onmousepress") == 0) {
    if (button == kSendButton)
      SendAndClose();
    else if (button == kCloseButton)
      ClosePopup();
  }
}

TextChatDisplayManagerImpl& GetTextChatDisplayManagerImpl() {
  static TextChatDisplayManagerImpl chat;
  return chat;
}

bool CreateTextChatDisplayManager(TextChatHost& host) {
  TextChatDisplayManagerImpl& chat = GetTextChatDisplayManagerImpl();
  // The first host stays: a later call changes nothing and returns false.
  if (chat.IsBound()) return false;
  chat.Bind(host);
  return true;
}

bool HasTextChatDisplayManager() { return GetTextChatDisplayManagerImpl().IsBound(); }

}  // namespace zyn
