#pragma once
// Full-screen video files. This build has no video decoder: a file that is present opens as a
// blank movie (black frames of a fixed size and length, one sound track) whose frames come due
// on the program's clock; a missing file does not open. The calls keep the shape a decoding
// library has (wait, decode, skip late frames, copy out, next), so the player above is the
// same either way.
//
//   platform::VideoHandle video = platform::OpenVideo("movies/intro.bik", track);
//   if (video != platform::kNoVideo) {
//     while (platform::IsVideoEarly(video)) yield;
//     platform::DecodeVideoFrame(video);
//     platform::CopyVideoFrame(video, pixels, pitch, height);
//     platform::NextVideoFrame(video);
//     platform::CloseVideo(video);
//   }

#include <cstdint>

namespace platform {

using VideoHandle = uint64_t;
constexpr VideoHandle kNoVideo = 0;

/// What an open video says of itself.
struct VideoInfo {
  static constexpr uint32_t kMaxTracks = 8;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t frameCount = 0;
  uint32_t frameRate = 0;         ///< frames per frameRateDivisor seconds
  uint32_t frameRateDivisor = 1;
  uint32_t trackCount = 0;
  uint32_t trackIds[kMaxTracks] = {};
};

/// The blank movie a present file plays as: 30 frames a second for five seconds, 1280 x 720.
constexpr uint32_t kBlankVideoWidth = 1280;
constexpr uint32_t kBlankVideoHeight = 720;
constexpr uint32_t kBlankVideoFrameRate = 30;
constexpr uint32_t kBlankVideoFrames = 150;

/// Opens the file (read-only) with the sound track `track`; kNoVideo when it is not found.
VideoHandle OpenVideo(const char* path, uint32_t track);
void CloseVideo(VideoHandle video);
VideoInfo GetVideoInfo(VideoHandle video);
/// The frame the video stands at, from 1.
uint32_t GetVideoFrame(VideoHandle video);
/// True while it is too early on the clock for the current frame.
bool IsVideoEarly(VideoHandle video);
/// Decodes the current frame.
void DecodeVideoFrame(VideoHandle video);
/// True when the clock has already passed the frame after the current one.
bool IsVideoLate(VideoHandle video);
/// Moves to the next frame (the last frame stays the last).
void NextVideoFrame(VideoHandle video);
/// Copies the decoded frame as 32-bit pixels into rows of `pitch` bytes; 0 when copied.
int32_t CopyVideoFrame(VideoHandle video, void* pixels, uint32_t pitch, uint32_t height);
/// Stops (true) and restarts the clock of the video.
void PauseVideo(VideoHandle video, bool paused);
/// The volume of a sound track, 32768 = full.
void SetVideoVolume(VideoHandle video, uint32_t track, int32_t volume);
int32_t GetVideoVolume(VideoHandle video, uint32_t track);

/// The clock the videos follow, in microseconds; null restores the monotonic clock (tests
/// step their own).
void SetVideoClock(uint64_t (*microseconds)());

}  // namespace platform
