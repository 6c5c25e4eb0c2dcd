// Subtitle texts, arbitrary: a cinematic frame's entries, a movie's subtitle file for every
// language shown over its whole length, and each queued line put into Arabic display order.
// No crash, no hang, no read past the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/cinematic/ArabicLine.h"
#include "engine/cinematic/CinematicHost.h"
#include "engine/cinematic/CinematicSubtitles.h"
#include "engine/cinematic/MovieSubtitles.h"

namespace {

// Sends each input down two routes: as a terminated copy through QueueCinematicSubtitles, and as
// raw bytes with their size through MovieSubtitles. Lines from the first reach FuzzHost, those
// from the second ArabicSink, and both reorder the line and add the result's length to g_sink.
// That sum is volatile, so the compiler can't drop the work as unused.
volatile size_t g_sink = 0;

class ArabicSink final : public zyn::MovieSubtitleSink {
 public:
  void QueueLine(const char* line) override { g_sink = g_sink + zyn::ReorderArabicLine(line).size(); }
};

class FuzzHost final : public zyn::CinematicHost {
 public:
  int32_t RunState() override { return 0; }
  bool FrameLocked() override { return false; }
  float FrameTime() override { return 1.0f / 30.0f; }
  void ScaleFrameTime(float) override {}
  float AspectRatio() override { return 1.0f; }
  int32_t SubtitleLanguageSetting() override { return setting; }
  int32_t CurrentLanguage() override { return 0; }
  void QueueSubtitle(const char* line) override { g_sink = g_sink + zyn::ReorderArabicLine(line).size(); }
  void NotifyAdrenalineInterrupt(bool) override {}
  void OnCinematicPlay() override {}
  const zyn::CinematicRenderSettings* RenderSettings() override { return &settings; }
  void BlendDepthOfField(int32_t, const zyn::CinematicDepthOfField&) override {}
  void BlendPostProcess(int32_t) override {}
  bool IsPlayerNotReady(const zyn::Instance&) override { return false; }
  void NotifyCinematicState(int32_t) override {}
  int32_t setting = -1;
  zyn::CinematicRenderSettings settings;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // The raw input has no terminator, so c_str() supplies one. A zero byte inside the input ends
  // the text early on this route, while Load below still gets the full size.
  const std::string text(reinterpret_cast<const char*>(data), size);
  FuzzHost host;
  for (int32_t setting : {-1, 0}) {
    host.setting = setting;
    zyn::QueueCinematicSubtitles(text.c_str(), 1, host);
  }
  ArabicSink sink;
  for (int32_t language = 0; language < 16; ++language) {
    // A new object for each language, so nothing loaded or shown for one carries over to the next.
    zyn::MovieSubtitles subtitles;
    if (!subtitles.Load(data, static_cast<uint32_t>(size), language)) continue;
    // At most 128 calls, from 0 to 63.5 seconds; half-second steps are exact in a float, so the
    // count doesn't drift.
    for (float seconds = 0.0f; seconds < 64.0f && !subtitles.IsDone(); seconds += 0.5f) subtitles.Show(seconds, sink);
    // Runs even when the loop stopped early, and asks for a time far beyond its last step.
    subtitles.Show(1e30f, sink);
  }
  return 0;
}
