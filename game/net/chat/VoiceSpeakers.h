#pragma once
// The speakers heard since the last mix, shared by the main thread (which writes their
// decoded packets) and the sound mixer's thread (which sums them into the voice stream):
// every access holds the ring-buffer lock.

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/net/chat/VoiceRingBuffer.h"
#include "platform/threads/CriticalSection.h"

namespace zyn {

class VoiceSpeakers {
 public:
  static constexpr size_t kMaxSpeakers = 8;

  /// Gives every ring `bytes` of room and forgets the listed speakers.
  void Reallocate(size_t bytes);
  size_t RingBytes() const;
  /// Writes one speaker's samples into its ring, listing the speaker when there is room in
  /// the list; false when the speaker found no slot or the samples do not fit (dropped).
  bool Deliver(uint64_t userId, const uint8_t* samples, size_t count);
  /// Sums `length` bytes of every listed speaker into `out` as saturating 16-bit samples
  /// (silence where nobody speaks), then unlists them all until their next packets.
  void MixInto(uint8_t* out, size_t length);
  size_t SpeakerCount() const;

 private:
  struct Speaker {
    uint64_t userId = 0;
    VoiceRingBuffer ring;
  };

  mutable platform::CriticalSection lock_;  // the "VoiceChatRingBuffer" lock
  std::array<Speaker, kMaxSpeakers> speakers_{};
  size_t speakerCount_ = 0;
  size_t ringBytes_ = 0;
};

}  // namespace zyn
