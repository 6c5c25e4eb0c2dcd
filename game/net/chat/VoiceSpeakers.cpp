#include "game/net/chat/VoiceSpeakers.h"

#include "game/net/chat/VoiceSamples.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zyn {
namespace {

/// The mixer reads each speaker in chunks of this many bytes (on the stack).
constexpr size_t kMixChunkBytes = 512;

int16_t Saturate(int32_t value) {
  return static_cast<int16_t>(
      std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

}  // namespace

void VoiceSpeakers::Reallocate(size_t bytes) {
  platform::ScopedLock hold(lock_);
  for (Speaker& speaker : speakers_) speaker.ring.Reset(bytes);
  speakerCount_ = 0;
  ringBytes_ = bytes;
}

size_t VoiceSpeakers::RingBytes() const {
  platform::ScopedLock hold(lock_);
  return ringBytes_;
}

size_t VoiceSpeakers::SpeakerCount() const {
  platform::ScopedLock hold(lock_);
  return speakerCount_;
}

bool VoiceSpeakers::Deliver(uint64_t userId, const uint8_t* samples, size_t count) {
  platform::ScopedLock hold(lock_);
  Speaker* found = nullptr;
  for (size_t i = 0; i < speakerCount_; ++i) {
    if (speakers_[i].userId == userId) found = &speakers_[i];
  }
  if (found == nullptr) {
    if (speakerCount_ == kMaxSpeakers) return false;
    found = &speakers_[speakerCount_++];
    // A slot that carried another speaker before must not play that speaker's leftovers.
    if (found->userId != userId) found->ring.Reset(ringBytes_);
    found->userId = userId;
  }
  return found->ring.Write(samples, count - count % kVoiceSampleBytes);
}

void VoiceSpeakers::MixInto(uint8_t* out, size_t length) {
  if (length != 0) std::memset(out, 0, length);  // an empty read may come with no buffer
  const size_t whole = length - length % kVoiceSampleBytes;
  uint8_t chunk[kMixChunkBytes];  // the mixer thread allocates nothing
  platform::ScopedLock hold(lock_);
  for (size_t s = 0; s < speakerCount_; ++s) {
    for (size_t at = 0; at < whole;) {
      const size_t got = speakers_[s].ring.Read(chunk, std::min(kMixChunkBytes, whole - at));
      if (got == 0) break;
      for (size_t i = 0; i < got; i += kVoiceSampleBytes) {
        StoreVoiceSample(out + at + i, Saturate(int32_t{LoadVoiceSample(out + at + i)} + LoadVoiceSample(chunk + i)));
      }
      at += got;
    }
  }
  speakerCount_ = 0;
}

}  // namespace zyn
