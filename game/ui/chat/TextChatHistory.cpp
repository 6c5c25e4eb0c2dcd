/*
 * Keeps the lines in a ring between a read and a write index, where equal indexes mean empty. Add
 * advances the write index, expiry advances the read index, and BuildText walks from one to the
 * other without changing either.
 */
#include "game/ui/chat/TextChatHistory.h"

#include <algorithm>

namespace zyn {
namespace {

constexpr const char* kTeamLineTag = "<font color=\"#1F8CFA\">";
constexpr const char* kLineTag = "<font color=\"#6C2C28\">";
constexpr const char* kLineEnd = "</font>\n";

// Markup characters of a player's text are shown, never read as tags.
void AppendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
}

// Cut to at most `bytes` without splitting a UTF-8 character.
void CutUtf8(std::string& text, size_t bytes) {
  // The loop below looks at the first byte to be dropped and steps back while it is a continuation
  // byte. A two-byte character at bytes 126 and 127, cut at 127, is dropped whole and leaves 126
  // bytes.
  if (text.size() <= bytes) return;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  text.resize(bytes);
}

}  // namespace

std::string TextChatHistory::FormatLine(const std::string& sender, const std::string& says, const std::string& text) {
  std::string line = sender + " " + says + ": " + text;
  CutUtf8(line, kFormattedCharacters);
  CutUtf8(line, kLineCharacters);
  return line;
}

void TextChatHistory::SetCapacity(uint32_t capacity) {
  // Zero would break the modulo steps, and more than kLineCount would index past lines_.
  if (capacity == capacity_ || capacity == 0 || capacity > kLineCount) return;
  capacity_ = capacity;
  Clear();
}

void TextChatHistory::Add(const std::string& text, bool teamOnly, uint64_t nowMs) {
  Line& line = lines_[write_];
  line.teamOnly = teamOnly;
  line.addedMs = nowMs;
  line.text = text;
  CutUtf8(line.text, kLineCharacters);
  write_ = (write_ + 1) % capacity_;
  // One slot stays free to tell full from empty, so a capacity of 7 holds six lines.
  if (write_ == read_) read_ = (read_ + 1) % capacity_;
}

bool TextChatHistory::ExpireOldest(uint64_t nowMs) {
  // A line added at 1000 ms goes from 6000 ms on, one per call.
  if (Empty() || nowMs < lines_[read_].addedMs + kLineLifeMs) return false;
  read_ = (read_ + 1) % capacity_;
  return Empty();
}

std::string TextChatHistory::BuildText() const {
  std::string text;
  for (uint32_t i = read_, shown = 0; i != write_ && shown < capacity_; i = (i + 1) % capacity_, ++shown) {
    text += lines_[i].teamOnly ? kTeamLineTag : kLineTag;
    AppendEscaped(text, lines_[i].text);
    text += kLineEnd;
  }
  text.resize(std::min<size_t>(text.size(), kTextCharacters));
  return text;
}

}  // namespace zyn
