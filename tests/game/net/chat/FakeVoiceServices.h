#pragma once
// A store and sound kit for voice chat on one station: captured samples are scripted and
// fetched as the local codec's frames, received packets decode with that codec, and the
// voice stream is a record of its shape and read callback that the test drives (Pull) as
// the kit's mixer would.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/net/chat/PcmVoiceFrames.h"
#include "game/net/chat/VoiceServices.h"

namespace voice_test {

class FakeVoiceServices final : public zyn::VoiceServices {
 public:
  bool IsStoreUserAvailable() override { return storeUser; }
  uint32_t OptimalSampleRate() override { return sampleRate; }
  void SetRecording(bool on) override { recording = on; }
  bool IsVoiceAvailable() override { return recording && !captured.empty(); }
  size_t FetchVoice(uint8_t* out, size_t capacity) override {
    const size_t samples = std::min(captured.size(), (capacity - kFrameHeaderBytes) / 2);
    const std::vector<uint8_t> frame = zyn::EncodePcmVoice(captured.data(), samples);
    captured.erase(captured.begin(), captured.begin() + static_cast<std::ptrdiff_t>(samples));
    std::copy(frame.begin(), frame.end(), out);
    return frame.size();
  }
  zyn::VoiceDecode Decompress(const uint8_t* in, size_t count, uint8_t* out, size_t capacity, uint32_t /*rate*/,
                              size_t* written) override {
    ++decodes;
    return zyn::DecodePcmVoice(in, count, out, capacity, written);
  }
  bool StartStream(const zyn::VoiceStreamShape& streamShape, zyn::VoiceMixFunction function, void* user) override {
    if (!kitAcceptsStream) return false;
    shape = streamShape;
    mix = function;
    mixUser = user;
    return true;
  }
  void SetStreamVolume(float value) override { volume = value; }
  void StopStream() override { mix = nullptr; }
  zyn::VoiceTalkInput ReadTalkInput() override { return talk; }
  uint32_t Now() override { return now; }
  int32_t CurrentMenuState() override { return menuState; }

  /// One read of the voice stream as 16-bit samples.
  std::vector<int16_t> Pull(size_t samples) {
    std::vector<uint8_t> bytes(samples * 2, 0xEE);
    if (mix != nullptr) mix(mixUser, bytes.data(), bytes.size());
    std::vector<int16_t> out(samples);
    for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
  }

  static constexpr size_t kFrameHeaderBytes = 2;
  bool storeUser = true;
  bool kitAcceptsStream = true;
  uint32_t sampleRate = 8000;
  bool recording = false;
  std::vector<int16_t> captured;
  zyn::VoiceStreamShape shape;
  zyn::VoiceMixFunction mix = nullptr;
  void* mixUser = nullptr;
  float volume = -1.0f;
  zyn::VoiceTalkInput talk;
  uint32_t now = 0;
  int32_t menuState = -1;
  uint32_t decodes = 0;
};

/// The fake in force for a test's lifetime.
struct ScopedFakeVoice {
  FakeVoiceServices services;
  zyn::ScopedService<zyn::VoiceServices> scope{zyn::VoiceServicesSlot(), services};
};

/// A packet of `count` samples of `value`.
inline std::vector<uint8_t> Packet(int16_t value, size_t count) {
  const std::vector<int16_t> samples(count, value);
  return zyn::EncodePcmVoice(samples.data(), samples.size());
}

}  // namespace voice_test
