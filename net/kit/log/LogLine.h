#pragma once
// The line a kit log composes into: a caller's character area with a fixed room. Appends
// that do not fit are cut and remembered, so the log can compose again in a larger area.

#include <cstdint>

namespace Corvane {

class LogLine {
 public:
  /// `room` characters may be written; the area holds room + 1 with the terminator.
  LogLine(char16_t* area, uint32_t room) : text_(area), room_(room) { text_[0] = u'\0'; }

  void Clear() {
    length_ = 0;
    text_[0] = u'\0';
  }
  void Append(const char16_t* text, uint32_t length);
  void Append(const char16_t* text);
  /// ASCII text.
  void Append(const char* text);
  void AppendSpaces(uint32_t count);
  /// Keeps the first `length` characters.
  void Truncate(uint32_t length);

  const char16_t* GetText() const { return text_; }
  uint32_t GetLength() const { return length_; }
  uint32_t GetRoom() const { return room_; }
  /// True when an append was cut.
  bool WasCut() const { return cut_; }

 private:
  char16_t* text_;
  uint32_t room_;
  uint32_t length_ = 0;
  bool cut_ = false;
};

}  // namespace Corvane
