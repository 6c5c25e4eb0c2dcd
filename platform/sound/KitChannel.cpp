/*
 * Carries out calls on a channel handle by resolving it to the kit's state for that channel and
 * reading or changing part of that state. The kit's recursive lock is held from the lookup to the
 * return, so the mixer, which works under the same lock, sees each change whole. Plain setters
 * only store a value, which takes effect when the mixer next builds a block; stopping and group
 * moves go through the kit by channel index. A sound with a non-null ring_ is a stream, and mode
 * and position treat it differently. On a stale handle, output arguments stay untouched, except
 * for IsPlaying.
 */
#include <cstring>
#include <mutex>

#include "platform/sound/KitObjects.h"
#include "platform/sound/SoundKit.h"

namespace zyn {

namespace {
using Hold = std::lock_guard<std::recursive_mutex>;
// GetSpeakerMix and SetSpeakerMix copy this many floats, so the caller's array must hold eight
// even when the output has fewer channels.
constexpr int32_t kSpeakers = 8;
}  // namespace

// Each operation resolves the handle under the kit's lock; a stale one is refused.
#define KIT_CHANNEL(state)                      \
  SoundKit& kit = GetSoundKit();                \
  Hold hold(kit.Lock());                        \
  auto* state = kit.Resolve(*this);             \
  if (state == nullptr) return kKitErrInvalidHandle

KitResult KitChannel::SetPaused(bool paused) {
  KIT_CHANNEL(state);
  state->paused = paused;
  return kKitOk;
}

KitResult KitChannel::GetPaused(bool* paused) const {
  KIT_CHANNEL(state);
  *paused = state->paused;
  return kKitOk;
}

// Both clocks are compared with the kit's dspClock_ once per block, so they act at block
// boundaries. An endClock of 0 means no end.
KitResult KitChannel::SetDelay(uint64_t startClock, uint64_t endClock) {
  KIT_CHANNEL(state);
  state->startClock = startClock;
  state->endClock = endClock;
  return kKitOk;
}

KitResult KitChannel::SetVolume(float volume) {
  KIT_CHANNEL(state);
  // Negative volumes become silence; there is no upper bound, so 2.0 doubles the level before the
  // limiter.
  state->volume = volume < 0.0f ? 0.0f : volume;
  return kKitOk;
}

KitResult KitChannel::GetVolume(float* volume) const {
  KIT_CHANNEL(state);
  *volume = state->volume;
  return kKitOk;
}

KitResult KitChannel::SetFrequency(float frequency) {
  KIT_CHANNEL(state);
  // The mixer steps by frequency / output rate source frames per output frame: 24000 at an output
  // of 48000 moves half a frame each time, and 0 holds the position.
  state->frequency = frequency < 0.0f ? 0.0f : frequency;
  return kKitOk;
}

KitResult KitChannel::GetFrequency(float* frequency) const {
  KIT_CHANNEL(state);
  *frequency = state->frequency;
  return kKitOk;
}

KitResult KitChannel::SetPan(float pan) {
  KIT_CHANNEL(state);
  state->pan = pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
  // The mixer looks at speaker levels before the pan, so levels left in force would hide the new
  // pan.
  state->hasLevels = false;
  return kKitOk;
}

KitResult KitChannel::GetSpeakerMix(float* levels) const {
  KIT_CHANNEL(state);
  // A channel without a mix of its own is heard at full level on every speaker.
  if (!state->hasLevels) {
    for (int32_t i = 0; i < kSpeakers; ++i) levels[i] = 1.0f;
    return kKitOk;
  }
  memcpy(levels, state->levels, sizeof(float) * kSpeakers);
  return kKitOk;
}

KitResult KitChannel::SetSpeakerMix(const float* levels) {
  KIT_CHANNEL(state);
  memcpy(state->levels, levels, sizeof(float) * kSpeakers);
  state->hasLevels = true;
  return kKitOk;
}

KitResult KitChannel::SetSpeakerLevels(int32_t speaker, const float* levels, int32_t count) {
  KIT_CHANNEL(state);
  // Only levels[0] is read, so any count from 1 up is accepted.
  if (speaker < 0 || speaker >= kSpeakers || count < 1) return kKitErrInvalidParam;
  // The kit mixes every input channel to a speaker at the first level given.
  state->levels[speaker] = levels[0];
  state->hasLevels = true;
  return kKitOk;
}

KitResult KitChannel::Set3DAttributes(const float* position, const float* velocity) {
  KIT_CHANNEL(state);
  // A null vector keeps the stored one, so position and velocity can be updated separately.
  if (position != nullptr) memcpy(state->position3D, position, sizeof(state->position3D));
  if (velocity != nullptr) memcpy(state->velocity3D, velocity, sizeof(state->velocity3D));
  return kKitOk;
}

KitResult KitChannel::Set3DMinMaxDistance(float minDistance, float maxDistance) {
  KIT_CHANNEL(state);
  state->minDistance = minDistance;
  state->maxDistance = maxDistance;
  return kKitOk;
}

KitResult KitChannel::Set3DSpread(float angle) {
  KIT_CHANNEL(state);
  state->spread = angle;
  return kKitOk;
}

KitResult KitChannel::Set3DPanLevel(float level) {
  KIT_CHANNEL(state);
  state->panLevel = level;
  return kKitOk;
}

KitResult KitChannel::SetMode(uint32_t mode) {
  KIT_CHANNEL(state);
  state->mode = mode;
  // Only the loop-off bit acts at once; the other bits are just stored for the mixer and GetMode
  // to read.
  if (mode & kKitModeLoopOff) {
    state->loopCount = 0;
    // A stream loops where its thread decodes: it reads on to its end from now on.
    if (state->sound != nullptr && state->sound->ring_ != nullptr) {
      state->sound->loopCount_.store(0, std::memory_order_relaxed);
    }
  }
  return kKitOk;
}

KitResult KitChannel::GetMode(uint32_t* mode) const {
  KIT_CHANNEL(state);
  *mode = state->mode;
  return kKitOk;
}

// A stale handle is an ordinary answer here, false with kKitOk, which is why this does not use the
// macro that would return an error.
KitResult KitChannel::IsPlaying(bool* playing) const {
  SoundKit& kit = GetSoundKit();
  Hold hold(kit.Lock());
  *playing = kit.Resolve(*this) != nullptr;
  return kKitOk;
}

KitResult KitChannel::IsVirtual(bool* isVirtual) const {
  KIT_CHANNEL(state);
  *isVirtual = state->isVirtual;
  return kKitOk;
}

KitResult KitChannel::GetAudibility(float* audibility) const {
  KIT_CHANNEL(state);
  *audibility = state->audibility;
  return kKitOk;
}

KitResult KitChannel::GetPosition(uint32_t* position, uint32_t timeUnit) const {
  KIT_CHANNEL(state);
  // A stream's position counts the frames it played; where it looped, the sample's own.
  const bool stream = state->sound != nullptr && state->sound->ring_ != nullptr;
  const uint32_t frames =
      static_cast<uint32_t>(stream ? state->sound->StreamSamplePosition(state->position) : state->position);
  // Any unit other than kKitTimePcm is answered in bytes of 16-bit samples: 1000 stereo frames
  // give 1000 * 2 * 2 = 4000. Without a sound, one channel is assumed.
  const int32_t channels = state->sound != nullptr ? state->sound->channels_ : 1;
  *position = timeUnit == kKitTimePcm ? frames : frames * static_cast<uint32_t>(channels) * 2;
  return kKitOk;
}

KitResult KitChannel::GetPriority(int32_t* priority) const {
  KIT_CHANNEL(state);
  *priority = state->priority;
  return kKitOk;
}

KitResult KitChannel::SetPriority(int32_t priority) {
  KIT_CHANNEL(state);
  // Smaller numbers are more important: they are the last to turn virtual when software channels
  // run short.
  state->priority = priority;
  return kKitOk;
}

KitResult KitChannel::SetChannelGroup(KitChannelGroup* group) {
  KIT_CHANNEL(state);
  // The low 16 bits of a handle are the channel's index; the bits above hold the generation.
  const uint32_t index = id_ & 0xFFFF;
  // Detached first, so the channel is not listed in two groups at once. A null group means the
  // master group.
  kit.DetachChannelFromGroup(index);
  kit.AttachChannelToGroup(index, group != nullptr ? group : kit.master_);
  (void)state;
  return kKitOk;
}

KitResult KitChannel::GetChannelGroup(KitChannelGroup** group) const {
  KIT_CHANNEL(state);
  *group = state->group;
  return kKitOk;
}

KitResult KitChannel::SetCallback(KitChannelCallback callback) {
  KIT_CHANNEL(state);
  state->callback = callback;
  return kKitOk;
}

KitResult KitChannel::SetUserData(void* data) {
  KIT_CHANNEL(state);
  state->userData = data;
  return kKitOk;
}

KitResult KitChannel::GetUserData(void** data) const {
  KIT_CHANNEL(state);
  *data = state->userData;
  return kKitOk;
}

KitResult KitChannel::GetCurrentSound(KitSound** sound) const {
  KIT_CHANNEL(state);
  *sound = state->sound;
  return kKitOk;
}

KitResult KitChannel::GetDspHead(KitDsp** head) const {
  KIT_CHANNEL(state);
  *head = state->head;
  return kKitOk;
}

KitResult KitChannel::Stop() {
  KIT_CHANNEL(state);
  (void)state;
  kit.StopChannel(id_ & 0xFFFF, true);
  return kKitOk;
}

#undef KIT_CHANNEL

}  // namespace zyn
