#pragma once
// The rolling history of multiplayer chat lines: a ring of at most 12 lines (7 during play),
// the oldest dropped when a line arrives on a full ring or when it has been shown 5 seconds,
// and the chat movie's text built from it with team-only lines in their own colour.
//
//   history.Add(TextChatHistory::FormatLine(sender, says, text), teamOnly, GetTimeMs());
//   if (history.Range() != shown) movie.SetChatMessage(history.BuildText());
//   history.ExpireOldest(GetTimeMs());

#include <cstdint>
#include <string>

namespace zyn {

class TextChatHistory {
 public:
  static constexpr uint32_t kLineCount = 12;
  static constexpr uint32_t kPlayLineCount = 7;
  /// Characters of a line, without its terminator.
  static constexpr uint32_t kLineCharacters = 127;
  /// The formatted line is cut here before it is cut to its line.
  static constexpr uint32_t kFormattedCharacters = 254;
  /// The chat movie's text buffer, in characters.
  static constexpr uint32_t kTextCharacters = 1536;
  /// A line is shown this long before it goes (one a frame).
  static constexpr uint64_t kLineLifeMs = 5000;

  struct Line {
    bool teamOnly = false;
    uint64_t addedMs = 0;
    std::string text;
  };
  /// The (read, write) indexes, compared to know whether the shown text is stale.
  struct Span {
    int32_t read;
    int32_t write;
    bool operator==(const Span&) const = default;
  };

  /// "sender says: text", cut to a line.
  static std::string FormatLine(const std::string& sender, const std::string& says, const std::string& text);

  uint32_t Capacity() const { return capacity_; }
  /// A change of capacity empties the history.
  void SetCapacity(uint32_t capacity);
  bool Empty() const { return read_ == write_; }
  Span Range() const { return {static_cast<int32_t>(read_), static_cast<int32_t>(write_)}; }
  /// Stores the line (cut to its characters); on a full ring the oldest goes.
  void Add(const std::string& text, bool teamOnly, uint64_t nowMs);
  /// The oldest line goes once it is past its life; true when that emptied the history.
  bool ExpireOldest(uint64_t nowMs);
  void Clear() { read_ = write_ = 0; }
  /// The lines from oldest to newest as the chat movie's markup: each in its colour's font
  /// tag, angle brackets as entities, a line feed after each; at most kTextCharacters.
  std::string BuildText() const;

 private:
  Line lines_[kLineCount];
  uint32_t capacity_ = kLineCount;
  uint32_t read_ = 0;
  uint32_t write_ = 0;
};

}  // namespace zyn
