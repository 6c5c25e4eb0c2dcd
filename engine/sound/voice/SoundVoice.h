#pragma once
// Voices: a voice wraps one kit channel of a wave and, every frame, turns the node's combined
// parameters and properties into channel settings: volume from the parameter volume and the
// listener's 3D gain, frequency from the pitch, 3D position, spread and pan level, 2D pan or
// speaker levels, the reverb send and pausing. Settings are written only when they change.
// The manager limits voices to 512 and starts every voice that became ready in one frame on
// one mixer-clock sample, so layered waves stay aligned.
//
//   SoundVoice* voice = zyn::GetSoundVoiceManager().CreateVoice(record);   // null: refused
//   voice->params = &context->Combined();  voice->props = &context->CombinedProperties();
//   per frame: GetSoundVoiceManager().Update();
//   GetSoundVoiceManager().ReleaseVoice(voice);
//
// Main thread only (the kit's channel callback runs in its Update, on the main thread).

#include <cstdint>
#include <vector>

#include "engine/sound/KitSoundRecord.h"
#include "engine/sound/SoundParams.h"
#include "platform/sound/SoundKit.h"

namespace zyn {

inline constexpr uint32_t kSoundVoiceLimit = 512;
/// Layout words of a voice's channels.
inline constexpr uint8_t kVoiceLayoutMono = 0;
inline constexpr uint8_t kVoiceLayoutStereo = 1;
inline constexpr uint8_t kVoiceLayoutStreamMono = 2;  // a one-channel stream: both sides
inline constexpr uint8_t kVoiceLayoutLeft = 3;
inline constexpr uint8_t kVoiceLayoutRight = 4;
/// What a voice's Update answers.
inline constexpr uint8_t kVoiceNothingToStart = 0;
inline constexpr uint8_t kVoiceReady = 1;
inline constexpr uint8_t kVoiceHoldsBack = 2;

class SoundListener;

/// What every voice of a frame reads alike, looked up once per frame instead of once per voice.
struct SoundVoiceFrame {
  const SoundListener* listener;     ///< the active listener; null when there is none
  const SoundProperties* defaults;  ///< the global default property block
};

/// The frame's listener and default block as they stand now.
SoundVoiceFrame CurrentSoundVoiceFrame();

class SoundVoice {
 public:
  /// One frame's settings; kVoiceReady when its start waits for the manager.
  uint8_t Update(const SoundVoiceFrame& frame);
  /// The 3D gain (1 for 2D types), with the channel's 3D or 2D settings written.
  float UpdateProperties(const SoundVoiceFrame& frame);
  /// Holds a paused channel ready to start on the mixer clock with the others.
  void Start();
  void ConnectReverb(KitDsp* unit);
  bool IsEnded() const { return ended; }

  SoundVoice* prev = nullptr;
  SoundVoice* next = nullptr;
  KitChannel channel;
  KitDspConnection* reverb = nullptr;
  KitDsp* reverbUnit = nullptr;
  KitSoundRecord* sound = nullptr;
  float baseFrequency = 0.0f;
  float lastGain = -1.0f;
  int32_t channelCount = 1;
  uint8_t layout = kVoiceLayoutMono;
  const SoundParams* params = nullptr;
  const SoundProperties* props = nullptr;
  bool startPending = false;
  bool keepAudible = false;
  bool ended = false;
  bool paused = true;
  float spread = -1.0f;
  float distance = -1.0f;
  float relative[4] = {};

 private:
  // Change-only caches of what was last written to the channel.
  void SetMode3D(bool is3D);
  void SetSpeakerLevels(const SoundProperties& block, const SoundProperties& defaults);
  int8_t mode3D_ = -1;  // -1 unknown
  float frequency_ = -1.0f;
  float reverbMix_ = -1.0f;
  float panLevel_ = -1.0f;
  float lfe_ = -2.0f;
  float pan_ = -2.0f;
  float levels_[8][2] = {};
  bool levelsSet_ = false;
  // The inputs the spread angle and the frequency were last worked out from: most sources
  // keep them from frame to frame, and the angle and the power are the costly part.
  float spreadSize_ = -1.0f;
  float spreadDistance_ = -1.0f;
  float pitch_ = -1.0f;
  float pitchBase_ = -1.0f;
};

class SoundVoiceManager {
 public:
  /// A voice playing the record paused; null at 512 voices or when the kit has no channel.
  SoundVoice* CreateVoice(KitSoundRecord* record);
  void ReleaseVoice(SoundVoice* voice);
  /// Updates every voice and starts the ready ones together.
  void Update();

  bool ChannelsAvailable() const { return channelsAvailable_; }
  uint32_t LiveCount() const { return live_; }
  uint32_t PeakCount() const { return peak_; }
  uint32_t Refusals() const { return refusals_; }
  SoundVoice* First() const { return head_; }
  /// Voices that a frame started together (the last start), for the log and tests.
  uint32_t LastStarted() const { return lastStarted_; }

 private:
  bool channelsAvailable_ = true;
  SoundVoice* head_ = nullptr;
  std::vector<KitChannel> toStart_;
  uint32_t live_ = 0;
  uint32_t peak_ = 0;
  uint32_t refusals_ = 0;
  uint32_t lastStarted_ = 0;
};

SoundVoiceManager& GetSoundVoiceManager();
/// The mixer-clock sample a start scheduled now happens at.
uint64_t GetSoundStartTime();
/// Added to every start time (samples).
uint64_t& SoundStartOffset();
/// The angle in degrees (0 to 180) a source of `size` fills at `distance`.
float SoundSpreadAngle(float size, float distance);
/// The reduced step while the shell waits: contexts, voices, and the kit when it runs.
void UpdateSoundLight();

}  // namespace zyn
