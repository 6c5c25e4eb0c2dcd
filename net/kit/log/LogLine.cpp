/*
 * Fills a fixed character area, keeping length_ at or below room_ and a terminator after the last
 * character.
 */
#include "net/kit/log/LogLine.h"

namespace Corvane {

void LogLine::Append(const char16_t* text, uint32_t length) {
  uint32_t kept = length;
  // Since length_ never exceeds room_, the subtraction cannot wrap. With room 10 and length 8, a
  // text of 5 keeps 2.
  if (kept > room_ - length_) {
    kept = room_ - length_;
    // A cut never leaves half of a surrogate pair behind.
    if (kept > 0 && text[kept - 1] >= 0xD800 && text[kept - 1] <= 0xDBFF) --kept;
    cut_ = true;
  }
  for (uint32_t i = 0; i < kept; ++i) text_[length_ + i] = text[i];
  length_ += kept;
  text_[length_] = u'\0';
}

void LogLine::Append(const char16_t* text) {
  uint32_t length = 0;
  while (text[length] != u'\0') ++length;
  Append(text, length);
}

void LogLine::Append(const char* text) {
  for (; *text != '\0'; ++text) {
    if (length_ == room_) {
      cut_ = true;
      break;
    }
    text_[length_++] = static_cast<char16_t>(static_cast<unsigned char>(*text));
  }
  text_[length_] = u'\0';
}

void LogLine::AppendSpaces(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) Append(" ");
}

void LogLine::Truncate(uint32_t length) {
  // Only shortens; a cut noted earlier stays noted, so WasCut still answers true.
  if (length >= length_) return;
  length_ = length;
  text_[length_] = u'\0';
}

}  // namespace Corvane
