#pragma once
// Streams played end to end in tests: the sound system on its no-sound output, stream memory,
// ".mul" files written by the packer in a file system held in memory, and frames stepped as
// the shell steps them (streams, then the sound update, then the file system's deliveries).

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/sound/BankCodec.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/sound/stream/MultiplexTable.h"
#include "engine/sound/stream/StreamChannel.h"
#include "engine/sound/stream/StreamMemory.h"
#include "engine/sound/voice/SoundVoice.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tools/packer/archives/MulWriter.h"
#include "tools/packer/archives/SoundBankWriter.h"

namespace zyn::test {

inline constexpr uint32_t kStreamTestRate = 22050;
inline constexpr float kStreamTestFrame = 1.0f / 30.0f;

/// A one-sample bank of `frames` frames of a square tone.
inline std::vector<uint8_t> StreamToneBank(uint32_t frames, uint32_t period) {
  packer::SoundBankSample sample;
  sample.name = "tone";
  sample.frequency = kStreamTestRate;
  sample.pcm = packer::ToneSamples(frames, period, 8000, 1);
  return packer::WriteSoundBank({sample}, {});
}

/// A stream of `channels` tone channels of `frames` frames each, with the given markers.
inline packer::MulSource StreamToneSource(uint32_t channels, uint32_t frames,
                                          std::vector<packer::MulMarker> markers = {}) {
  packer::MulSource source;
  source.sampleRate = kStreamTestRate;
  source.loopEnd = static_cast<int32_t>(frames);
  source.duration = static_cast<float>(frames) * 30.0f / kStreamTestRate;
  for (uint32_t c = 0; c < channels; ++c) source.channels.push_back(StreamToneBank(frames, 40 + 10 * c));
  source.markers = std::move(markers);
  return source;
}

class StreamPlayTest : public SoundPlayTest {
 protected:
  explicit StreamPlayTest(bool deviceOutput = false) : SoundPlayTest(deviceOutput) {
    InitStreamMemory();
    SetSoundStreamFolder("audio\\streams\\");
    freeBlocks = FreeStreamBlocks();
  }
  ~StreamPlayTest() override {
    // Everything that holds a stream goes first; the file system must outlive their reads.
    StopAllSounds();
    UpdateSoundOwners(0.0f);
    GetMultiplexTable().Clear();
    StopAllSoundStreams();
    for (int i = 0; i < 200 && (FirstSoundStream() != nullptr || ReleasedStreamChannelCount() != 0); ++i) {
      for (MultiplexStreamImpl* stream = FirstSoundStream(); stream != nullptr;) {
        MultiplexStreamImpl* next = stream->Next();
        if (stream->State() != kStreamDoomed) CloseSoundStream(stream);
        stream = next;
      }
      Step();
    }
    EXPECT_EQ(FirstSoundStream(), nullptr);
    EXPECT_EQ(ReleasedStreamChannelCount(), 0u);
    EXPECT_EQ(FreeStreamBlocks(), freeBlocks);
  }

  void AddStream(const char* name, const std::vector<uint8_t>& file) {
    memory.Add(std::string("audio\\streams\\") + name + ".mul", file);
  }

  /// One shell frame: the streams, the sound update, the file system's deliveries.
  void Step() {
    g_soundTestSeconds += kStreamTestFrame;
    UpdateSoundStreams(kStreamTestFrame);
    UpdateSound(kStreamTestFrame);
    memory.Update();
    std::this_thread::yield();
  }

  /// Frames until `done` holds (at most `limit`); true when it did.
  template <class Done>
  bool FramesUntil(Done done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  MemoryFileSystem memory;
  ScopedTopFileSystem top{&memory};
  uint32_t freeBlocks = 0;
};

}  // namespace zyn::test
