#pragma once
// Typed text for the menus' text fields: the characters typed into the game window, whether a
// physical keyboard is present, and the edit of a field by one character. The window layer of
// the game shell holds them; until the shell installs its answer the least one has no
// keyboard characters waiting, reports a keyboard and edits nothing.
//
//   while (char16_t c = zyn::GetUiTextEntry().PopTypedChar()) zyn::GetUiTextEntry().EditTextField(c, email, 257, 256);

#include <cstddef>
#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class UiTextEntry {
 public:
  virtual ~UiTextEntry() = default;
  /// The oldest typed character, 0 when none waits.
  virtual char16_t PopTypedChar() = 0;
  /// Forgets every waiting character.
  virtual void ClearTypedChars() = 0;
  /// True when the input layer reports a physical keyboard.
  virtual bool IsKeyboardPresent() = 0;
  /// Edits the UTF-8 text in `capacity` bytes by the character: backspace removes the last
  /// character, line feed and carriage return change nothing, other controls are ignored, and
  /// a character is added only while the text keeps at most `limit` characters.
  virtual void EditTextField(char16_t character, char* text, size_t capacity, size_t limit) = 0;
};

/// Nothing typed; a keyboard present.
class LeastUiTextEntry final : public UiTextEntry {
 public:
  char16_t PopTypedChar() override { return 0; }
  void ClearTypedChars() override {}
  bool IsKeyboardPresent() override { return true; }
  void EditTextField(char16_t, char*, size_t, size_t) override {}
};

ServiceSlot<UiTextEntry>& UiTextEntrySlot();
/// UiTextEntrySlot().Get().
UiTextEntry& GetUiTextEntry();

}  // namespace zyn
