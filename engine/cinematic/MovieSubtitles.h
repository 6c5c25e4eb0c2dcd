#pragma once
// A movie's timed subtitles: the script of the current language, chosen from the movie's
// subtitle file (one line per language key, the script between its first and last double
// quote), shown block by block as the movie time reaches each "\(seconds)" mark. Inside the
// script "\n" ends a line, "\uE020" breaks it, a backslash takes the next character as it is;
// lines longer than 255 characters go on in the next line.
//
//   zyn::MovieSubtitles subtitles;
//   if (subtitles.Load(fileBytes, size, language)) per frame: subtitles.Show(seconds, queue);

#include <cstdint>
#include <vector>

namespace zyn {

/// Receives each finished subtitle line.
class MovieSubtitleSink {
 public:
  virtual ~MovieSubtitleSink() = default;
  virtual void QueueLine(const char* line) = 0;
};

/// The language key of a language number ("lang_english" ...), null outside 0..15.
const char* MovieLanguageKey(int32_t language);

class MovieSubtitles {
 public:
  /// Longest subtitle line.
  static constexpr uint32_t kLineMax = 255;

  /// Keeps the file and finds the language's script; false (nothing kept) when no line of
  /// the language holds a script.
  bool Load(const uint8_t* file, uint32_t size, int32_t language);
  /// Queues every block whose time has come; stops at the first that is still ahead.
  void Show(float seconds, MovieSubtitleSink& sink);
  /// The script has been shown whole.
  bool IsDone() const { return cursor_ >= end_; }

 private:
  /// Reads a timed block's mark at the cursor; false (and the script ends) when it is broken.
  bool ReadMark();

  std::vector<char> text_;
  uint32_t cursor_ = 0;
  uint32_t end_ = 0;
  float nextTime_ = 0.0f;
};

}  // namespace zyn
