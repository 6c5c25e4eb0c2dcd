// The sound system played through the real output: SDL's audio with its file-writing driver
// ("disk"). A stream's markers reach its owner in order while the device pulls the mix, the
// stream's tone comes back at its pitch, and no sample of the file is at full scale. The only
// pace is the driver's own: the test waits on the kit's mixer clock.
#include <chrono>
#include <thread>
#include <vector>

#include "tests/engine/sound/StreamFixture.h"
#include "tests/platform/sound/SdlOutputFile.h"

namespace zyn::test::sdl_output {

// One channel: a square tone of period 40 at 22,050 Hz, a second long.
constexpr uint32_t kStreamFrames = 22050;
constexpr float kStreamHertz = 22050.0f / 40.0f;
// Steps of the game's frame while waiting; a hang guard, never a time the test asserts.
constexpr int kMaxSteps = 20000;

class SdlOutputTest : private DiskDriverFile, public StreamPlayTest {
 protected:
  SdlOutputTest() : StreamPlayTest(true) {}

  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < kMaxSteps; ++i) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  uint64_t MixedFrames() {
    uint64_t clock = 0;
    kit.GetDspClock(&clock);
    return clock;
  }

  using DiskDriverFile::path;
};

TEST_F(SdlOutputTest, AStreamsMarkersArriveInOrderWhileTheDevicePlaysIt) {
  int32_t output = kKitOutputNoSound;
  kit.GetOutput(&output);
  ASSERT_EQ(output, kKitOutputAuto) << "SDL's disk driver did not open";
  AddStream("marks", packer::WriteMulFile(StreamToneSource(1, kStreamFrames, {{2000, 4, 40}, {9000, -5, 50}, {15000, 6, 60}})));
  packer::SoundResourceWriter sound(5101);
  Place(5101, sound.Finish(sound.Stream("marks", 1)));
  const uint64_t start = MixedFrames();
  ASSERT_NE(Play(5101), nullptr);
  std::vector<int32_t> markers;
  ASSERT_TRUE(RunUntil([&] {
    if (handle.Get() == nullptr) return true;
    if (handle.Get()->marker.hit) {
      markers.push_back(handle.Get()->marker.id);
      handle.Get()->marker.hit = false;
    }
    return false;
  }));
  EXPECT_EQ(markers, (std::vector<int32_t>{4, -5, 6}));

  // The driver writes through a buffer: a second more of mix puts the stream in the file.
  const uint64_t end = MixedFrames() + kDeviceRate;
  ASSERT_TRUE(RunUntil([&] { return MixedFrames() >= end; }));
  const std::vector<float> left = ReadLeftChannel(path);
  const size_t at = SoundOnset(left, start > SoundKit::kDefaultBlockFrames ? start - SoundKit::kDefaultBlockFrames : 0);
  const size_t frames = static_cast<size_t>(kStreamFrames) * kDeviceRate / 22050;
  ASSERT_LT(at + frames, left.size());
  const ToneMeasure heard = MeasureTone(left, at + frames / 8, frames * 3 / 4);
  EXPECT_NEAR(heard.hertz, kStreamHertz, kStreamHertz * kPitchTolerance);
  EXPECT_EQ(MeasureFile(left).fullScale, 0u);
}

}  // namespace zyn::test::sdl_output
