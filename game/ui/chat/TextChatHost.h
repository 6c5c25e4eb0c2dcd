#pragma once
// What the text chat needs of the game around it: the top-level game state and the menu
// screens, the chat movie (opened, called and released), the mouse-capture mode, the game
// shell's text capture and input actions, the input layer that takes the chat's veto, and the
// network's text-chat object that sends a typed line. The game shell installs the real one;
// tests install fakes.

#include <cstddef>
#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class TextChatDisplayManagerImpl;

/// The top-level game states the chat tells apart.
enum class ChatScreen : int32_t { kOther, kMainMenu, kPlayGame, kEndNetRound };

class TextChatHost {
 public:
  virtual ~TextChatHost() = default;

  virtual ChatScreen TopLevelState() = 0;
  /// True unless a network game is played.
  virtual bool IsSinglePlayer() = 0;
  /// The current menu screen's id; -1 when none.
  virtual int32_t CurrentMenuScreen() = 0;
  /// True while any menu screen is open over the game.
  virtual bool IsMenuScreenOpen() = 0;
  /// The session's game mode (-1 offline).
  virtual int32_t GameMode() = 0;
  /// The name of the local player's own team; the empty string when her team index is 0.
  virtual const char* OwnTeamName() = 0;
  /// True while the input action is triggered on the first device.
  virtual bool IsInputDown(int32_t action) = 0;
  virtual uint64_t NowMs() = 0;
  /// The text of a "$"-prefixed menu string key; never null.
  virtual const char* LocalizeString(const char* key) = 0;

  /// Opens the chat movie (the menu manager's movie 100); false when it cannot be made.
  virtual bool OpenChatMovie() = 0;
  /// Releases the chat movie when one is open.
  virtual void ReleaseChatMovie() = 0;
  /// Calls a function of the open chat movie; nothing without one.
  virtual void InvokeChat(const char* path, const flashkit::Value* args, uint32_t count) = 0;

  virtual int32_t MouseCaptureMode() = 0;
  virtual void SetMouseCaptureMode(int32_t mode) = 0;

  /// Starts the game shell's text capture (forgets what was typed before).
  virtual void StartTextCapture() = 0;
  /// The next character typed; 0 when none is waiting.
  virtual char16_t NextTypedCharacter() = 0;
  /// Edits the UTF-8 text in a buffer of `capacity` bytes by one typed character; false when
  /// the result would not fit.
  virtual bool AppendTypedCharacter(char16_t character, char* text, size_t capacity) = 0;

  /// Has the input layer ask the chat's veto before every input action, or stop asking.
  virtual void RegisterInputVeto(TextChatDisplayManagerImpl& manager) = 0;
  virtual void UnregisterInputVeto(TextChatDisplayManagerImpl& manager) = 0;

  /// Sends a typed line through the network's text-chat object; false when it did not go
  /// (no session holds the object).
  virtual bool SendChat(const char* text, bool teamOnly) = 0;
};

}  // namespace zyn
