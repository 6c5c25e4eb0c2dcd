// The video stand-in: a missing file does not open; a present one plays black frames that come
// due on the clock, stand still while paused and stop at the last frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/video/VideoFile.h"
#include "tests/support/TempFolder.h"

namespace {

// Time moves only when a test changes this value, so the due times are exact and no test sleeps.
uint64_t g_nowUs = 0;
uint64_t StepClock() { return g_nowUs; }

// Length of a frame in microseconds, rounded down by the integer division.
constexpr uint64_t kFrameUs = 1000000 / platform::kBlankVideoFrameRate;

class VideoFileTest : public ::testing::Test {
 protected:
  // Each test starts at the same nonzero time with the clock in place before any video is opened.
  // The file holds just the word "video", as a blank movie needs a file that exists and not one
  // that can be decoded.
  void SetUp() override {
    g_nowUs = 5000000;
    platform::SetVideoClock(&StepClock);
    path_ = folder_.Path() + "/intro.bik";
    std::ofstream(path_) << "video";
  }
  // Takes StepClock out again, so that a later test is not timed by g_nowUs.
  void TearDown() override { platform::SetVideoClock(nullptr); }

  ::test::TempFolder folder_;
  std::string path_;
};

TEST_F(VideoFileTest, AMissingFileIsNotFoundAndAPresentOneIsABlankMovie) {
  EXPECT_EQ(platform::OpenVideo((folder_.Path() + "/absent.bik").c_str(), 0), platform::kNoVideo);
  EXPECT_EQ(platform::OpenVideo(nullptr, 0), platform::kNoVideo);
  const platform::VideoHandle video = platform::OpenVideo(path_.c_str(), 3);
  ASSERT_NE(video, platform::kNoVideo);
  const platform::VideoInfo info = platform::GetVideoInfo(video);
  EXPECT_EQ(info.width, platform::kBlankVideoWidth);
  EXPECT_EQ(info.frameCount, platform::kBlankVideoFrames);
  ASSERT_EQ(info.trackCount, 1u);
  EXPECT_EQ(info.trackIds[0], 0u) << "only track 0: another language falls back to it";
  const uint32_t pitch = info.width * 4;
  // The 0xAB fill shows that the copy really wrote black: the first and the last byte must both
  // have turned to 0.
  std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * info.height, 0xAB);
  EXPECT_EQ(platform::CopyVideoFrame(video, pixels.data(), pitch, info.height), 0);
  EXPECT_EQ(pixels.front(), 0);
  EXPECT_EQ(pixels.back(), 0);
  // A row needs width * 4 bytes; a pitch one pixel shorter must be refused with a nonzero result.
  EXPECT_NE(platform::CopyVideoFrame(video, pixels.data(), pitch - 4, info.height), 0) << "rows too short";
  platform::CloseVideo(video);
}

TEST_F(VideoFileTest, FramesComeDueOnTheClockAndWaitWhilePaused) {
  const platform::VideoHandle video = platform::OpenVideo(path_.c_str(), 0);
  ASSERT_NE(video, platform::kNoVideo);
  EXPECT_EQ(platform::GetVideoFrame(video), 1u);
  EXPECT_FALSE(platform::IsVideoEarly(video)) << "the first frame is due at once";
  // Frames count from 1. Moving on to frame 2 without moving the clock makes it early.
  platform::NextVideoFrame(video);
  EXPECT_TRUE(platform::IsVideoEarly(video));
  // One microsecond past a full frame, frame 2 is due but not yet late.
  g_nowUs += kFrameUs + 1;
  EXPECT_FALSE(platform::IsVideoEarly(video));
  EXPECT_FALSE(platform::IsVideoLate(video));
  platform::PauseVideo(video, true);
  // Ten frame lengths pass on g_nowUs, but the video does not count them. After the pause only the
  // two further frame lengths add up, so its own clock stands at three frames and 1 us, which is
  // late for frame 2.
  g_nowUs += 10 * kFrameUs;
  EXPECT_FALSE(platform::IsVideoLate(video)) << "the paused clock stands";
  platform::PauseVideo(video, false);
  g_nowUs += 2 * kFrameUs;
  EXPECT_TRUE(platform::IsVideoLate(video)) << "two frames later the next one is overdue";
  // Twice as many steps as there are frames runs well past the end, where the frame number must
  // stay at the last one.
  for (uint32_t i = 0; i < 2 * platform::kBlankVideoFrames; ++i) platform::NextVideoFrame(video);
  EXPECT_EQ(platform::GetVideoFrame(video), platform::kBlankVideoFrames) << "the last frame stays";
  EXPECT_FALSE(platform::IsVideoLate(video));
  platform::SetVideoVolume(video, 0, 16384);
  EXPECT_EQ(platform::GetVideoVolume(video, 0), 16384);
  platform::CloseVideo(video);
}

}  // namespace
