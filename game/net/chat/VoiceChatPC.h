#pragma once
// The station's voice layer: records and fetches the player's voice through the store,
// decodes received packets into one ring per speaker and plays their sum through the sound
// kit's voice stream, whose read callback (Mix) runs on the mixer's thread. Users in the
// mute list are never heard.
//
//   zyn::VoiceChatPC voice;
//   if (voice.Open()) voice.Pump([&](const std::vector<uint8_t>& packet) { Send(packet); });
//   if (voice.Receive(speaker, bytes, count)) MarkTalking(speaker);

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/net/chat/VoiceSpeakers.h"

namespace zyn {

class VoiceChatPC {
 public:
  /// The most samples per second: the codec's rate is capped here.
  static constexpr uint32_t kMostSampleRate = 8000;
  /// The most bytes a ring grows to for a packet: one second at the most rate. A packet
  /// that decodes to more is dropped.
  static constexpr size_t kMostRingBytes = 2 * kMostSampleRate;
  /// The most bytes one step sends: a voice payload's 16-bit count.
  static constexpr size_t kMostPayloadBytes = 0xFFFF;

  using SendFunction = std::function<void(const std::vector<uint8_t>& payload)>;

  /// Prepares the microphone's mixer first.
  VoiceChatPC();
  ~VoiceChatPC();
  VoiceChatPC(const VoiceChatPC&) = delete;
  VoiceChatPC& operator=(const VoiceChatPC&) = delete;

  /// Sizes the rings from the store's rate and plays the voice stream; false (closed) when
  /// the store has no user or the kit refuses the stream.
  bool Open();
  /// Stops the stream and the recording and frees the rings; nothing when closed.
  void Close();
  bool IsOpen() const { return open_; }

  /// One voice step: records while the player wants to talk, sets the stream's volume and
  /// hands what was captured to `send` as one payload (nothing when none was).
  void Pump(const SendFunction& send);
  /// Decodes a speaker's packet into the speaker's ring; true when the speaker is not muted
  /// and the packet decoded (even when the ring had no room for it).
  bool Receive(uint64_t speaker, const uint8_t* data, size_t count);
  /// The voice stream's read callback (`user` is the voice layer).
  static void Mix(void* user, uint8_t* out, size_t length);

  void Mute(uint64_t user);
  void Unmute(uint64_t user);
  bool IsMuted(uint64_t user) const;

  uint32_t SampleRate() const { return sampleRate_; }
  bool IsRecording() const { return recording_; }
  const VoiceSpeakers& Speakers() const { return speakers_; }

 private:
  std::vector<uint64_t> mutedUsers_;
  VoiceSpeakers speakers_;
  std::vector<uint8_t> decoded_;  // main thread: one packet's samples
  uint32_t sampleRate_ = 0;
  bool open_ = false;
  bool recording_ = false;
};

}  // namespace zyn
