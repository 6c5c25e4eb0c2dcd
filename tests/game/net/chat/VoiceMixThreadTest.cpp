// The voice stream's read callback runs on the mixer's thread while the main thread
// delivers packets and grows the rings for a larger one: every read sees whole samples of
// the one speaker's constant value or silence, never a torn or stale ring.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "game/net/chat/VoiceChatPC.h"
#include "tests/game/net/chat/FakeVoiceServices.h"

namespace {

TEST(VoiceMixThreadTest, TheMixerThreadReadsWholeSamplesWhilePacketsArriveAndRingsGrow) {
  voice_test::ScopedFakeVoice fake;
  fake.services.sampleRate = 1000;  // small rings, so later packets make them grow
  zyn::VoiceChatPC voice;
  ASSERT_TRUE(voice.Open());
  constexpr int16_t kValue = 1234;

  std::atomic<bool> done{false};
  std::atomic<uint32_t> reads{0};
  std::atomic<uint32_t> bad{0};
  std::thread mixer([&] {
    while (!done.load()) {
      for (int16_t sample : fake.services.Pull(64)) {
        if (sample != 0 && sample != kValue) bad.fetch_add(1);
      }
      reads.fetch_add(1);
    }
  });
  constexpr uint32_t kPackets = 400;
  uint32_t delivered = 0;
  for (uint32_t i = 0; i < kPackets; ++i) {
    const std::vector<uint8_t> packet = voice_test::Packet(kValue, 100 + (i % 40) * 100);
    delivered += voice.Receive(1, packet.data(), packet.size()) ? 1u : 0u;
    std::this_thread::yield();
  }
  while (reads.load() < 10) std::this_thread::yield();
  done.store(true);
  mixer.join();
  EXPECT_EQ(bad.load(), 0u);
  EXPECT_EQ(delivered, kPackets) << "every packet decoded (up to one second each)";
  EXPECT_EQ(voice.Speakers().RingBytes(), 2u * 4000u) << "grown to the largest packet";
}

}  // namespace
