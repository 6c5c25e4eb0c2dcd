// Voice packets of any bytes from any speaker into the voice layer's receive path, mixed
// with mutes, unmutes and reads of the voice stream: no packet may grow a ring past one
// second at the most rate, a muted speaker is never decoded, and a read fills exactly the
// bytes asked for.
//
// Input: the first byte picks the store's sample rate; then steps of one byte whose low
// two bits pick the step (packet, mute, unmute, read) and the rest the speaker or the read's
// length; a packet step is followed by a 16-bit length and that many packet bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/net/chat/VoiceChatPC.h"
#include "tests/game/net/chat/FakeVoiceServices.h"

namespace {

constexpr uint32_t kRates[] = {0, 1, 2000, 7999, 8000, 44100, 48000, 0xFFFFFFFFu};
constexpr size_t kRateCount = sizeof kRates / sizeof kRates[0];
constexpr size_t kReadUnit = 37;  // odd, so reads end inside a sample too

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  voice_test::ScopedFakeVoice fake;
  fake.services.sampleRate = kRates[data[0] % kRateCount];
  zyn::VoiceChatPC voice;
  const bool open = voice.Open();
  Check(open == (fake.services.sampleRate != 0));
  size_t at = 1;
  while (at < size) {
    const uint8_t step = data[at++];
    const uint64_t speaker = step >> 2;
    switch (step & 3) {
      case 0: {
        if (size - at < 2) return 0;
        const size_t length = std::min<size_t>(size - at - 2, data[at] | data[at + 1] << 8);
        at += 2;
        const uint32_t decodesBefore = fake.services.decodes;
        voice.Receive(speaker, data + at, length);
        at += length;
        if (voice.IsMuted(speaker)) Check(fake.services.decodes == decodesBefore);
        Check(voice.Speakers().RingBytes() <= zyn::VoiceChatPC::kMostRingBytes);
        Check(voice.Speakers().SpeakerCount() <= zyn::VoiceSpeakers::kMaxSpeakers);
        break;
      }
      case 1:
        voice.Mute(speaker);
        break;
      case 2:
        voice.Unmute(speaker);
        break;
      default: {
        std::vector<uint8_t> out(speaker * kReadUnit, 0xEE);
        zyn::VoiceChatPC::Mix(&voice, out.data(), out.size());
        // A half sample at the end of a read is silence.
        if (out.size() % 2 != 0) Check(out.back() == 0);
        Check(voice.Speakers().SpeakerCount() == 0);
        break;
      }
    }
  }
  return 0;
}
