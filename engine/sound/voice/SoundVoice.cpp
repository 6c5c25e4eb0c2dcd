/*
 * Drives the kit's channels from the sound nodes' parameters, one voice to a channel, and gives
 * voices that become ready together a common start sample. The manager keeps live voices in a
 * linked list; its Update lets each voice write its settings and report whether it can start, then
 * starts the ready ones as a group. Channel end events only set a flag on the voice, and its
 * memory stays until ReleaseVoice. CreateVoice opens the channel paused, so settings can be
 * written before anything is heard.
 */
#include "engine/sound/voice/SoundVoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/math/Scalar.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/ResolveSection.h"
#include "engine/sound/KitFileCallbacks.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundSystem.h"
#include "platform/processor/PortableMath.h"
#include "engine/sound/WaveSection.h"
#include "engine/sound/voice/SoundListener.h"

namespace zyn {

namespace {

constexpr float kQuietest = 0.00001f;  // a keep-audible voice never goes below
constexpr float kTolerance = 0.001f;
// In semitones: 60 is five octaves, so the frequency factor stays between 1/32 and 32.
constexpr float kPitchLimit = 60.0f;
constexpr float kNoAttenuation = 1e10f;  // the program does its own distance gain
constexpr uint32_t kModeNo3D = ~kKitMode3D;

// Callers compare with the value last written, not last computed, so a slow drift is still written
// once it adds up to more than the tolerance.
bool Differs(float a, float b) { return std::fabs(a - b) > kTolerance; }

// The user data is the SoundVoice set by CreateVoice, and null once ReleaseVoice has let go of the
// channel; a late event then does nothing.
KitResult OnChannelEvent(KitChannel channel, int32_t type, void*, void*) {
  void* data = nullptr;
  channel.GetUserData(&data);
  if (type == kKitChannelEnd && data != nullptr) static_cast<SoundVoice*>(data)->ended = true;
  return kKitOk;
}

// A property value: the block's when not negative, else the default block's.
float OrDefault(float own, float fallback) { return own >= 0.0f ? own : fallback; }

}  // namespace

SoundVoiceFrame CurrentSoundVoiceFrame() { return {GetActiveSoundListener(), &DefaultSoundProperties()}; }

uint8_t SoundVoice::Update(const SoundVoiceFrame& frame) {
  // The kit's end event marks the voice ended (in its update, on this thread): no query of
  // the channel each frame.
  if (ended) return kVoiceNothingToStart;
  // Runs even without params, and comes first because both the volume and the reverb send are
  // scaled by its gain.
  const float gain = UpdateProperties(frame);
  const SoundParams* p = params;
  if (p != nullptr) {
    float volume = gain * p->volume;
    if (volume < kQuietest && keepAudible) volume = kQuietest;
    if (volume != lastGain) {
      lastGain = volume;
      channel.SetVolume(volume);
    }
    const float pitch = std::clamp(p->pitch, -kPitchLimit, kPitchLimit);
    // The base is compared too, so a new base frequency is applied at an unchanged pitch. A base
    // of 48000 at pitch -12 gives 48000 x 2^-1 = 24000.
    if (pitch != pitch_ || baseFrequency != pitchBase_) {
      pitch_ = pitch;
      pitchBase_ = baseFrequency;
      const float frequency = baseFrequency * Pow(2.0f, pitch / 12.0f);
      if (frequency != frequency_) {
        frequency_ = frequency;
        channel.SetFrequency(frequency);
      }
    }
    if (reverb != nullptr) {
      // The send follows the 3D gain but not the parameter volume.
      const float mix = p->levelThree * gain;
      if (Differs(mix, reverbMix_)) {
        reverbMix_ = mix;
        reverb->SetMix(mix);
      }
    }
  }
  const bool wantPaused = p != nullptr && (p->flags & kSoundParamPaused) != 0;
  // The channel's own pause state tells whether the manager has started it. While it is still
  // paused the voice reports ready, unless the node wants a pause or the channel is virtual; once
  // it runs, the pending start is cleared here, one Update after the manager's start.
  if (startPending) {
    bool channelPaused = false;
    channel.GetPaused(&channelPaused);
    if (channelPaused) {
      if (wantPaused) return kVoiceNothingToStart;
      bool isVirtual = false;
      channel.IsVirtual(&isVirtual);
      return isVirtual ? kVoiceHoldsBack : kVoiceReady;
    }
    startPending = false;
    paused = false;
    return kVoiceNothingToStart;
  }
  // With no start pending the channel follows the flag directly. As paused begins true, a voice
  // that never went through Start is unpaused here on its first frame without the flag, outside
  // the common start.
  if (wantPaused != paused) {
    paused = wantPaused;
    channel.SetPaused(wantPaused);
  }
  return kVoiceNothingToStart;
}

void SoundVoice::SetMode3D(bool is3D) {
  // The cache begins at -1, which matches neither mode, so the first call always writes. The kit's
  // other mode bits are read back and kept.
  if (mode3D_ == (is3D ? 1 : 0)) return;
  mode3D_ = is3D ? 1 : 0;
  uint32_t mode = 0;
  channel.GetMode(&mode);
  mode = is3D ? ((mode & ~kKitMode2D) | kKitMode3D) : ((mode & kModeNo3D) | kKitMode2D);
  channel.SetMode(mode);
}

void SoundVoice::SetSpeakerLevels(const SoundProperties& block, const SoundProperties& defaults) {
  int32_t speakerMode = GetSoundSystem().speakerMode;
  uint32_t speakers = 2;
  if (speakerMode == kKitSpeaker5Point1 || speakerMode == kKitSpeaker7Point1) speakers = 6;
  if (speakerMode == kKitSpeaker7Point1) speakers = 8;
  float levels[8][2] = {};
  for (uint32_t k = 0; k < speakers; ++k) {
    // The block holds eight left levels, then eight right ones; a negative level is unset.
    float left = block.speakerLevels[k];
    float right = block.speakerLevels[8 + k];
    // Side speakers fall back on the block's back pair before the default block.
    if (k >= 6) {
      // Speakers 6 and 7 take entries 4 and 5, on the right side 12 and 13.
      if (left < 0.0f) left = block.speakerLevels[k - 2];
      if (right < 0.0f) right = block.speakerLevels[8 + k - 2];
    }
    if (left < 0.0f) left = defaults.speakerLevels[k];
    if (right < 0.0f) right = defaults.speakerLevels[8 + k];
    levels[k][0] = std::max(left, 0.0f);
    levels[k][1] = std::max(right, 0.0f);
  }
  // levels_ begins as all zeros, so without levelsSet_ a first set of silent levels would be taken
  // as already written. The layout is not compared, so it takes effect only when the levels are
  // next written.
  if (levelsSet_ && std::memcmp(levels, levels_, sizeof levels) == 0) return;
  std::memcpy(levels_, levels, sizeof levels);
  levelsSet_ = true;
  if (channelCount == 1) {
    float mix[8] = {};
    for (uint32_t k = 0; k < speakers; ++k) {
      // One channel gets one level per speaker. For the pair 0.2 and 0.7, the left layout gives
      // 0.2, the right layout 0.7 and the others the louder, 0.7.
      mix[k] = layout == kVoiceLayoutLeft    ? levels[k][0]
               : layout == kVoiceLayoutRight ? levels[k][1]
                                             : std::max(levels[k][0], levels[k][1]);
    }
    channel.SetSpeakerMix(mix);
  } else {
    for (uint32_t k = 0; k < speakers; ++k) channel.SetSpeakerLevels(static_cast<int32_t>(k), levels[k], 2);
  }
}

// Flattened: the listener's gain and the spread and mode checks it calls are most of a
// positional voice's frame, and a call each cost a tenth as much again.
[[gnu::flatten]] float SoundVoice::UpdateProperties(const SoundVoiceFrame& frame) {
  if (props == nullptr) return 1.0f;
  const SoundProperties& block = *props;
  const SoundProperties& defaults = *frame.defaults;
  const uint32_t type = block.type != 0 ? block.type : defaults.type;
  if (type >= 1 && type <= 3) {
    // A block that is not positional plays at full gain with the channel untouched; ComputeGain
    // would answer 0 for it.
    if (block.positional == 0) return 1.0f;
    SetMode3D(true);
    const float lfe = OrDefault(block.lfeLevel, defaults.lfeLevel);
    if (lfe != lfe_) {
      lfe_ = lfe;
      float mix[8] = {};
      // The current mix is read back so that only entry 3 changes.
      channel.GetSpeakerMix(mix);
      mix[3] = std::max(lfe, 0.0f);
      channel.SetSpeakerMix(mix);
    }
    // Without a listener the distance stays -1, which makes the spread and pan steps below skip
    // themselves, and the gain is 1.
    float rel[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float d = -1.0f;
    const float gain = frame.listener != nullptr ? frame.listener->ComputeGain(&block, defaults, rel, &d) : 1.0f;
    distance = d;
    const float s = OrDefault(block.spread, defaults.spread);
    if (s >= 0.0f && d >= 0.0f && (s != spreadSize_ || d != spreadDistance_)) {
      spreadSize_ = s;
      spreadDistance_ = d;
      const float angle = SoundSpreadAngle(s, d);
      if (Differs(angle, spread)) {
        spread = angle;
        channel.Set3DSpread(angle);
      }
    }
    const float n = OrDefault(block.nearPan, defaults.nearPan);
    const float f = block.farPan >= 0.0f ? block.farPan : defaults.farPan;
    const float m = OrDefault(block.minDistance, defaults.minDistance);
    const float big = OrDefault(block.maxDistance, defaults.maxDistance);
    if (n >= 0.0f && f <= 1.0f && m >= 0.0f && big >= 0.0f && d >= 0.0f) {
      float level = n;
      // A maximum near zero means no falloff, as in ComputeGain, so the near level holds at any
      // distance.
      if (d <= m || std::fabs(big) < kTolerance) {
        level = n;
      } else if (d >= big) {
        level = f;
      } else {
        // Here m < d < big, so the divisor is above zero. With m 10, big 50, n 0.2 and f 1, a
        // distance of 20 gives (30 x 0.2 + 10 x 1) / 40 = 0.4.
        level = std::clamp(((big - d) * n + (d - m) * f) / (big - m), 0.0f, 1.0f);
      }
      if (Differs(level, panLevel_)) {
        panLevel_ = level;
        channel.Set3DPanLevel(level);
      }
    }
    // Only the position is compared: the fourth value is the gain, which reaches the channel
    // through the volume instead.
    if (std::memcmp(rel, relative, 3 * sizeof(float)) != 0) {
      const float velocity[3] = {0.0f, 0.0f, 0.0f};
      channel.Set3DAttributes(rel, velocity);
    }
    std::memcpy(relative, rel, sizeof rel);
    return gain;
  }
  SetMode3D(false);
  if (type == 6) {
    // A pan outside -1 to 1 counts as centre. The cache begins at -2, outside that range, so the
    // first pan is always written.
    const float pan = block.pan >= -1.0f && block.pan <= 1.0f ? block.pan : 0.0f;
    if (pan != pan_) {
      pan_ = pan;
      channel.SetPan(pan);
    }
  } else if (type == 4 || type == 5 || type >= 7) {
    // A type that is 0 in both blocks reaches neither branch and gets no pan or speaker levels.
    SetSpeakerLevels(block, defaults);
  }
  return 1.0f;
}

void SoundVoice::Start() {
  bool channelPaused = false;
  channel.GetPaused(&channelPaused);
  if (!channelPaused) return;
  startPending = true;
  keepAudible = true;
  channel.SetDelay(GetSoundStartTime(), 0);
  channel.SetPaused(false);
  // The channel has to end up paused: Update would take a running one as already started and never
  // report it ready.
  channel.SetPaused(true);
}

void SoundVoice::ConnectReverb(KitDsp* unit) {
  reverbUnit = unit;
  if (unit == nullptr) return;
  KitDsp* head = nullptr;
  if (channel.GetDspHead(&head) != kKitOk || head == nullptr) return;
  // When the connection fails, reverb stays null and Update skips the send. Otherwise the send and
  // its cache both begin at 0, so they agree.
  if (unit->AddInput(head, &reverb) != kKitOk) reverb = nullptr;
  if (reverb != nullptr) reverb->SetMix(0.0f);
  reverbMix_ = 0.0f;
}

SoundVoice* SoundVoiceManager::CreateVoice(KitSoundRecord* record) {
  // The voice limit counts as a refusal and leaves channelsAvailable_ alone; failing to get a
  // channel below does the reverse.
  if (live_ >= kSoundVoiceLimit) {
    ++refusals_;
    return nullptr;
  }
  SoundSystemState& system = GetSoundSystem();
  KitSound* sound = record != nullptr ? (record->subSound != nullptr ? record->subSound : record->sound) : nullptr;
  KitChannel channel;
  if (system.kit == nullptr || sound == nullptr || system.kit->PlaySound(sound, true, &channel) != kKitOk) {
    channelsAvailable_ = false;
    return nullptr;
  }
  channelsAvailable_ = true;
  // Built in game heap memory, which is why ReleaseVoice calls the destructor and frees the block
  // itself instead of using delete.
  auto* voice = new (GameHeap().Alloc(sizeof(SoundVoice), kMemMisc)) SoundVoice();
  voice->channel = channel;
  voice->sound = record;
  KitFormat format{};
  int32_t channels = 1;
  int32_t bits = 0;
  if (sound->GetFormat(&format, &channels, &bits) == kKitOk) voice->channelCount = channels;
  // Set before the callback, so that an event finds its voice.
  channel.SetUserData(voice);
  channel.SetCallback(&OnChannelEvent);
  KitSoundDefaults defaults;
  sound->GetDefaults(&defaults);
  voice->baseFrequency = defaults.frequency > 0.0f ? defaults.frequency : static_cast<float>(system.outputRate);
  channel.Set3DMinMaxDistance(kNoAttenuation, kNoAttenuation);
  voice->ConnectReverb(system.reverb != nullptr ? system.reverb->Unit() : nullptr);
  AddKitSoundUse(record);
  int32_t priority = 128;
  channel.GetPriority(&priority);
  // A channel of priority 0 is queued at once and can start at the manager's next Update; any
  // other waits for its owner to call Start.
  if (priority == 0) {
    voice->keepAudible = true;
    voice->Start();
  }
  voice->next = head_;
  if (head_ != nullptr) head_->prev = voice;
  head_ = voice;
  ++live_;
  peak_ = std::max(peak_, live_);
  return voice;
}

void SoundVoiceManager::ReleaseVoice(SoundVoice* voice) {
  if (voice == nullptr) return;
  ReleaseKitSoundUse(voice->sound);
  if (voice->prev != nullptr) voice->prev->next = voice->next;
  if (voice->next != nullptr) voice->next->prev = voice->prev;
  if (head_ == voice) head_ = voice->next;
  --live_;
  // The channel forgets the voice before it stops: its end event may arrive later.
  voice->channel.SetUserData(nullptr);
  // The reverb input is taken off while the channel still has its DSP head, so this comes before
  // Stop.
  if (voice->reverb != nullptr && voice->reverbUnit != nullptr) {
    KitDsp* head = nullptr;
    if (voice->channel.GetDspHead(&head) == kKitOk && head != nullptr) voice->reverbUnit->DisconnectFrom(head);
  }
  voice->channel.Stop();
  voice->~SoundVoice();
  GameHeap().Free(voice);
  channelsAvailable_ = true;
}

float SoundSpreadAngle(float size, float distance) {
  // Twice the angle whose tangent is half the size over the distance: size 2 at distance 1 gives
  // about 90 degrees, and a source at distance 0 fills 180.
  return std::clamp(2.0f * FastAtan2(size, 2.0f * distance) * 180.0f / kPi, 0.0f, 180.0f);
}

void SoundVoiceManager::Update() {
  toStart_.clear();
  bool heldBack = false;
  const SoundVoiceFrame frame = CurrentSoundVoiceFrame();
  for (SoundVoice* voice = head_; voice != nullptr; voice = voice->next) {
    const uint8_t answer = voice->Update(frame);
    if (answer == kVoiceReady) toStart_.push_back(voice->channel);
    heldBack = heldBack || answer == kVoiceHoldsBack;
  }
  lastStarted_ = 0;
  // One voice that holds back delays the whole group. The ready ones stay paused with their start
  // pending, so the next Update gathers them again.
  if (!toStart_.empty() && !heldBack) {
    // Read once for the group; reading it per channel could give layers different start samples.
    const uint64_t start = GetSoundStartTime();
    for (KitChannel& channel : toStart_) {
      channel.SetDelay(start, 0);
      channel.SetPaused(false);
    }
    lastStarted_ = static_cast<uint32_t>(toStart_.size());
  }
  peak_ = std::max(peak_, live_);
}

SoundVoiceManager& GetSoundVoiceManager() {
  static SoundVoiceManager manager;
  return manager;
}

uint64_t& SoundStartOffset() {
  static uint64_t offset = 0;
  return offset;
}

uint64_t GetSoundStartTime() {
  SoundSystemState& system = GetSoundSystem();
  if (system.kit == nullptr) return SoundStartOffset();
  uint64_t clock = 0;
  uint32_t frames = 0;
  int32_t count = 0;
  system.kit->GetDspClock(&clock);
  system.kit->GetDspBufferSize(&frames, &count);
  // One full set of mixer buffers ahead of the clock: 4 buffers of 1024 frames at clock 100000
  // give 104096 plus the offset. The product is taken in 64 bits, and a count below zero adds
  // nothing.
  return clock + static_cast<uint64_t>(frames) * static_cast<uint64_t>(count > 0 ? count : 0) + SoundStartOffset();
}

void UpdateSoundLight() {
  // Contexts go first so that voices read this step's parameters, and the kit last so that it gets
  // their settings. End events raised in the kit's update are therefore seen by the voices on the
  // next step.
  UpdateSoundContexts();
  GetSoundVoiceManager().Update();
  SoundSystemState& system = GetSoundSystem();
  if (system.initialised) {
    system.kit->Update();
    ServiceKitFileReads();
  }
}

}  // namespace zyn
