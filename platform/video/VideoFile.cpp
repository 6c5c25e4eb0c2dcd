/*
 * Plays a present file as black frames timed by a clock, without reading its contents. OpenVideo
 * allocates a BlankVideo and returns its address as the handle, which the other calls turn back
 * into a pointer until CloseVideo deletes it. A frame's due time is computed from its number and
 * compared with the time since startUs, so NextVideoFrame only moves the number and pausing only
 * shifts the start.
 */
#include "platform/video/VideoFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/system/Clock.h"

namespace platform {
namespace {

constexpr uint64_t kMicrosecondsPerSecond = 1000000;
constexpr int32_t kFullVolume = 32768;
constexpr uint32_t kBytesPerPixel = 4;

struct BlankVideo {
  VideoInfo info;
  uint32_t frame = 1;
  uint64_t startUs = 0;     ///< the clock when frame 1 came due
  bool paused = false;
  uint64_t pausedAtUs = 0;  ///< the clock when paused
  int32_t volume = kFullVolume;
};

// Install a clock before opening videos: startUs and pausedAtUs are readings of it and compare
// only with later readings of the same clock.
uint64_t (*g_clock)() = nullptr;

uint64_t Now() { return g_clock != nullptr ? g_clock() : ReadMonotonicMicroseconds(); }

BlankVideo* From(VideoHandle video) { return reinterpret_cast<BlankVideo*>(static_cast<uintptr_t>(video)); }

// When a frame comes due, after the start.
uint64_t FrameDueUs(const BlankVideo& video, uint32_t frame) {
  // Multiplying before dividing keeps rounding from adding up over frames: at 30 frames a second
  // frame 2 is due at 33333 us and frame 4 at exactly 100000.
  return (frame - 1) * kMicrosecondsPerSecond * video.info.frameRateDivisor / video.info.frameRate;
}

uint64_t Elapsed(const BlankVideo& video) {
  // While paused the time stands still at the moment of the pause, so no further frame comes due.
  const uint64_t now = video.paused ? video.pausedAtUs : Now();
  return now - video.startUs;
}

}  // namespace

VideoHandle OpenVideo(const char* path, uint32_t /*track*/) {
  if (path == nullptr) return kNoVideo;
  // Opened only to learn whether the file can be read.
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return kNoVideo;
  std::fclose(file);
  auto video = std::make_unique<BlankVideo>();
  video->info.width = kBlankVideoWidth;
  video->info.height = kBlankVideoHeight;
  video->info.frameCount = kBlankVideoFrames;
  video->info.frameRate = kBlankVideoFrameRate;
  video->info.frameRateDivisor = 1;
  // A blank movie has one sound track, track 0.
  video->info.trackCount = 1;
  video->info.trackIds[0] = 0;
  video->startUs = Now();
  return static_cast<VideoHandle>(reinterpret_cast<uintptr_t>(video.release()));
}

// kNoVideo becomes a null pointer, which delete ignores; the calls that read or change a video
// need an open handle.
void CloseVideo(VideoHandle video) { delete From(video); }

VideoInfo GetVideoInfo(VideoHandle video) { return From(video)->info; }

uint32_t GetVideoFrame(VideoHandle video) { return From(video)->frame; }

bool IsVideoEarly(VideoHandle video) {
  const BlankVideo& v = *From(video);
  return Elapsed(v) < FrameDueUs(v, v.frame);
}

void DecodeVideoFrame(VideoHandle /*video*/) {}

bool IsVideoLate(VideoHandle video) {
  const BlankVideo& v = *From(video);
  // The last frame has no successor and is never late; frame 1 is late from 33333 us on.
  return v.frame < v.info.frameCount && Elapsed(v) >= FrameDueUs(v, v.frame + 1);
}

void NextVideoFrame(VideoHandle video) {
  BlankVideo& v = *From(video);
  if (v.frame < v.info.frameCount) ++v.frame;
}

int32_t CopyVideoFrame(VideoHandle video, void* pixels, uint32_t pitch, uint32_t height) {
  const BlankVideo& v = *From(video);
  // A row needs 1280 * 4 = 5120 bytes; bytes of a wider pitch past that are left untouched, as are
  // rows beyond the video's height.
  if (pixels == nullptr || pitch < v.info.width * kBytesPerPixel) return -1;
  const uint32_t rows = height < v.info.height ? height : v.info.height;
  for (uint32_t row = 0; row < rows; ++row)
    std::memset(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch, 0, v.info.width * kBytesPerPixel);
  return 0;
}

void PauseVideo(VideoHandle video, bool paused) {
  BlankVideo& v = *From(video);
  // A repeated pause must not move pausedAtUs, nor a repeated resume shift the start again.
  if (paused == v.paused) return;
  v.paused = paused;
  if (paused)
    v.pausedAtUs = Now();
  else
    v.startUs += Now() - v.pausedAtUs;
}

void SetVideoVolume(VideoHandle video, uint32_t track, int32_t volume) {
  if (track == 0) From(video)->volume = volume;
}

int32_t GetVideoVolume(VideoHandle video, uint32_t track) { return track == 0 ? From(video)->volume : 0; }

void SetVideoClock(uint64_t (*microseconds)()) { g_clock = microseconds; }

}  // namespace platform
