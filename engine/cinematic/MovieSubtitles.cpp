#include "engine/cinematic/MovieSubtitles.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace zyn {
namespace {

constexpr const char* kLanguageKeys[] = {
    "lang_english", "lang_french",  "lang_german",    "lang_italian", "lang_spanish",   "lang_japanese",
    "lang_portuguese", "lang_polish", "lang_ukenglish", "lang_russian", "lang_czech",  "lang_dutch",
    "lang_hungarian", "lang_arabic", "lang_korean",   "lang_chinese"};
constexpr int32_t kLanguageKeyCount = sizeof(kLanguageKeys) / sizeof(kLanguageKeys[0]);
constexpr const char kLineBreakEscape[] = "uE020";
constexpr uint32_t kLineBreakEscapeLength = sizeof(kLineBreakEscape) - 1;

}  // namespace

const char* MovieLanguageKey(int32_t language) {
  return language >= 0 && language < kLanguageKeyCount ? kLanguageKeys[language] : nullptr;
}

bool MovieSubtitles::Load(const uint8_t* file, uint32_t size, int32_t language) {
  const char* key = MovieLanguageKey(language);
  if (key == nullptr || file == nullptr) return false;
  const size_t keyLength = std::strlen(key);
  text_.assign(reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(file) + size);
  text_.push_back('\0');
  for (uint32_t line = 0; line < size;) {
    uint32_t lineEnd = line;
    while (lineEnd < size && text_[lineEnd] != '\n') ++lineEnd;
    if (lineEnd - line >= keyLength && strncasecmp(&text_[line], key, keyLength) == 0) {
      uint32_t first = lineEnd, last = lineEnd;
      for (uint32_t i = line; i < lineEnd; ++i) {
        if (text_[i] != '"') continue;
        if (first == lineEnd) first = i;
        last = i;
      }
      // A line with fewer than two quotes holds no script.
      if (first < last) {
        cursor_ = first + 1;
        end_ = last;
        nextTime_ = 0.0f;
        return true;
      }
    }
    line = lineEnd + 1;
  }
  text_.clear();
  cursor_ = end_ = 0;
  return false;
}

bool MovieSubtitles::ReadMark() {
  uint32_t close = cursor_ + 2;
  while (close < end_ && text_[close] != ')') ++close;
  if (close >= end_) {
    cursor_ = end_;
    return false;
  }
  const std::string number(&text_[cursor_ + 2], close - cursor_ - 2);
  nextTime_ = std::strtof(number.c_str(), nullptr);
  cursor_ = close + 1;
  return true;
}

void MovieSubtitles::Show(float seconds, MovieSubtitleSink& sink) {
  char line[kLineMax + 1];
  uint32_t length = 0;
  auto flush = [&] {
    if (length == 0) return;
    line[length] = '\0';
    sink.QueueLine(line);
    length = 0;
  };
  auto put = [&](char c) {
    if (length == kLineMax) flush();
    line[length++] = c;
  };
  auto atMark = [&] { return cursor_ + 1 < end_ && text_[cursor_] == '\\' && text_[cursor_ + 1] == '('; };
  while (cursor_ < end_) {
    if (atMark() && !ReadMark()) break;
    if (nextTime_ > seconds) break;
    while (cursor_ < end_ && !atMark()) {
      const char c = text_[cursor_++];
      if (c != '\\' || cursor_ >= end_) {
        put(c);
      } else if (text_[cursor_] == 'n') {
        ++cursor_;
        flush();
      } else if (end_ - cursor_ >= kLineBreakEscapeLength &&
                 strncasecmp(&text_[cursor_], kLineBreakEscape, kLineBreakEscapeLength) == 0) {
        cursor_ += kLineBreakEscapeLength;
        put('\n');
      } else {
        put(text_[cursor_++]);
      }
    }
    flush();
  }
}

}  // namespace zyn
