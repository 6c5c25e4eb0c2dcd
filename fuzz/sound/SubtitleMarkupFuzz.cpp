// Subtitle texts of arbitrary bytes: queued (several texts split at zero bytes), shown, their
// markup parsed, their slots timed out frame by frame, then cleared. No crash, no read past a
// text or a slot, no hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sound/Subtitles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    const std::string text = input.substr(start, end - start);
    zyn::SubtitleStyle style;
    zyn::ParseSubtitleMarkup(text.c_str(), style);
    zyn::QueueSubtitle(text.c_str());
    start = end + 1;
  }
  zyn::FlushSubtitles(false);
  for (int frame = 0; frame < 200; ++frame) zyn::UpdateSubtitles();
  zyn::ClearSubtitles();
  return 0;
}
