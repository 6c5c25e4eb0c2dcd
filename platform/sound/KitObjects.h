#pragma once
// The kit's sounds, channel groups and channels.
//
//   zyn::KitSound* sound = nullptr;
//   kit.CreateSound(bytes, zyn::kKitModeOpenMemory, &info, &sound);
//   zyn::KitChannel channel;
//   kit.PlaySound(sound, true, &channel);       // a free channel, paused
//   channel.SetVolume(0.5f);  channel.SetChannelGroup(group);  channel.SetPaused(false);
//   ... kit.Update();                            // end callbacks arrive here
//
// A KitChannel is a handle: once its channel ends or is reused, its operations answer
// kKitErrInvalidHandle. Every operation takes the kit's lock.

#include <atomic>
#include <cstdint>

#include "platform/sound/KitDsp.h"
#include "platform/sound/KitPool.h"
#include "platform/sound/KitResult.h"
#include "platform/sound/KitTypes.h"

namespace zyn {

class SoundKit;
class KitCodec;
class KitCodecFile;

/// A named point in a sound.
struct KitSyncPoint {
  uint32_t offset;  // PCM samples
  char name[64];
};

/// Open states of a sound.
inline constexpr int32_t kKitOpenReady = 0;
inline constexpr int32_t kKitOpenLoading = 1;
inline constexpr int32_t kKitOpenError = 2;

class KitSound {
 public:
  KitSound(SoundKit* kit, KitSound* parent) : kit_(kit), parent_(parent) {}
  ~KitSound();
  KitSound(const KitSound&) = delete;
  KitSound& operator=(const KitSound&) = delete;

  /// Ready: kKitOk and state 0; a failed open answers its result (state 2).
  KitResult GetOpenState(int32_t* state) const;
  KitResult GetSubSound(int32_t index, KitSound** sub);
  KitResult GetNumSubSounds(int32_t* count) const;
  /// Loop points in PCM samples, the end inclusive.
  KitResult SetLoopPoints(uint32_t start, uint32_t end);
  KitResult GetLoopPoints(uint32_t* start, uint32_t* end) const;
  /// -1 for ever, 0 once, n: n more times.
  KitResult SetLoopCount(int32_t count);
  KitResult GetLoopCount(int32_t* count) const;
  KitResult Set3DMinMaxDistance(float minDistance, float maxDistance);
  KitResult Get3DMinMaxDistance(float* minDistance, float* maxDistance) const;
  KitResult GetDefaults(KitSoundDefaults* defaults) const;
  KitResult SetDefaults(const KitSoundDefaults& defaults);
  /// The source format, channels and bits per sample.
  KitResult GetFormat(KitFormat* format, int32_t* channels, int32_t* bits) const;
  KitResult GetLength(uint32_t* length, uint32_t timeUnit) const;
  KitResult GetMode(uint32_t* mode) const;
  KitResult AddSyncPoint(uint32_t offset, const char* name);
  KitResult GetNumSyncPoints(int32_t* count) const;
  KitResult GetSyncPoint(int32_t index, KitSyncPoint* point) const;
  KitResult GetUserData(void** data) const;
  /// Frees the sound and its sub-sounds (channels playing it stop).
  KitResult Release();

 private:
  friend class SoundKit;
  friend class KitMixer;
  friend class KitChannel;

  SoundKit* kit_;
  KitSound* parent_;
  KitArray<KitSound*> subSounds_;
  int16_t* pcm_ = nullptr;  // interleaved 16-bit samples
  const int16_t* pointed_ = nullptr;  // raw data played where it lies
  uint32_t lengthPcm_ = 0;
  int32_t channels_ = 1;
  int32_t readChannels_ = 1;  // channels of each frame its codec reads; those past channels_ are dropped
  KitFormat format_ = KitFormat::kPcm16;
  uint32_t mode_ = 0;
  // Loop points and count: set under the kit's lock; a stream's thread reads them without
  // it while it decodes (relaxed: each value stands alone, a torn pair is checked).
  std::atomic<uint32_t> loopStart_{0};
  std::atomic<uint32_t> loopEnd_{0};
  std::atomic<int32_t> loopCount_{-1};
  KitSoundDefaults defaults_;
  float minDistance_ = 1.0f;
  float maxDistance_ = 10000.0f;
  KitArray<KitSyncPoint> syncPoints_;
  void* userData_ = nullptr;
  std::atomic<int32_t> openState_{kKitOpenReady};
  KitResult openResult_ = kKitOk;  // written before openState_ leaves loading
  // A stream (its first sub-sound): the kit's stream thread decodes ahead into a ring
  // that the mixer plays from; one writer, one reader.
  KitCodec* codec_ = nullptr;
  KitCodecFile* file_ = nullptr;
  uint32_t openMode_ = 0;
  KitCreateInfo openInfo_;
  int16_t* ring_ = nullptr;
  uint32_t ringFrames_ = 0;
  std::atomic<uint64_t> ringWritten_{0};  // frames decoded so far
  std::atomic<uint64_t> ringRead_{0};     // frames played so far
  std::atomic<bool> streamEnded_{false};
  bool streamBusy_ = false;   // the stream thread works on it (under the kit's stream lock)
  uint32_t decodeAt_ = 0;     // the sample frame the stream's codec reads next (stream thread)
  bool decodedSinceLoop_ = false;  // a pass between loop points gave frames (stream thread)
  bool loopDue_ = false;           // the pass reached its loop end; the loop waits for room
  // Where the stream looped: from ring frame `ringFrame` on, frames are the sample's from
  // `sample`. The stream thread overwrites only records the channel has passed. Made with
  // the ring (a stream's played sub-sound only).
  struct StreamWrap {
    std::atomic<uint64_t> ringFrame{0};
    std::atomic<uint32_t> sample{0};
  };
  static constexpr uint32_t kStreamWraps = 64;
  StreamWrap* wraps_ = nullptr;
  std::atomic<uint64_t> wrapsWritten_{0};

  /// The sample frame a stream plays at ring frame `ringFrame` (the mixer's position).
  double StreamSamplePosition(double ringFrame) const;

  const int16_t* Samples() const { return pcm_ != nullptr ? pcm_ : pointed_; }
};

class KitChannelGroup {
 public:
  KitChannelGroup(SoundKit* kit, const char* name);
  ~KitChannelGroup();
  KitChannelGroup(const KitChannelGroup&) = delete;
  KitChannelGroup& operator=(const KitChannelGroup&) = delete;

  /// Hangs `child` below this group (leaving its old parent).
  KitResult AddGroup(KitChannelGroup* child);
  /// The unit the group's output leaves through.
  KitResult GetDspHead(KitDsp** head) const;
  /// Inserts `unit` right below the head.
  KitResult AddDsp(KitDsp* unit, KitDspConnection** connection);
  KitResult SetPaused(bool paused);
  KitResult GetPaused(bool* paused) const;
  KitResult SetVolume(float volume);
  KitResult GetVolume(float* volume) const;
  KitResult GetNumChannels(int32_t* count) const;
  /// The index-th channel playing in this group.
  KitResult GetChannel(int32_t index, class KitChannel* channel) const;
  KitResult GetNumGroups(int32_t* count) const;
  KitResult GetGroup(int32_t index, KitChannelGroup** group) const;
  KitResult GetParentGroup(KitChannelGroup** group) const;
  KitResult GetName(char* name, int32_t length) const;
  /// Frees the group: its channels move to the master group, its children are cut loose.
  KitResult Release();

 private:
  friend class SoundKit;
  friend class KitMixer;
  friend class KitChannel;

  void Detach();

  SoundKit* kit_;
  char name_[64] = {};
  KitDsp* head_ = nullptr;
  KitDsp* mixer_ = nullptr;  // sums the group's channels and child groups
  KitChannelGroup* parent_ = nullptr;
  KitArray<KitChannelGroup*> children_;
  bool paused_ = false;
  float volume_ = 1.0f;
};

class KitChannel;
/// A channel's callback: type 0 end, 1 virtual change; runs in the kit's Update.
using KitChannelCallback = KitResult (*)(KitChannel channel, int32_t type, void* data1, void* data2);

class KitChannel {
 public:
  KitChannel() = default;
  explicit KitChannel(uint32_t id) : id_(id) {}
  uint32_t Id() const { return id_; }
  bool operator==(const KitChannel& other) const { return id_ == other.id_; }

  KitResult SetPaused(bool paused);
  KitResult GetPaused(bool* paused) const;
  /// Starts (or ends) the channel at a mixer clock value.
  KitResult SetDelay(uint64_t startClock, uint64_t endClock);
  KitResult SetVolume(float volume);
  KitResult GetVolume(float* volume) const;
  KitResult SetFrequency(float frequency);
  KitResult GetFrequency(float* frequency) const;
  /// -1 left to 1 right.
  KitResult SetPan(float pan);
  /// Levels of the eight speakers (front left, front right, centre, LFE, back, side).
  KitResult GetSpeakerMix(float* levels) const;
  KitResult SetSpeakerMix(const float* levels);
  KitResult SetSpeakerLevels(int32_t speaker, const float* levels, int32_t count);
  KitResult Set3DAttributes(const float* position, const float* velocity);
  KitResult Set3DMinMaxDistance(float minDistance, float maxDistance);
  KitResult Set3DSpread(float angle);
  KitResult Set3DPanLevel(float level);
  KitResult SetMode(uint32_t mode);
  KitResult GetMode(uint32_t* mode) const;
  KitResult IsPlaying(bool* playing) const;
  KitResult IsVirtual(bool* isVirtual) const;
  /// How loud the channel is heard: its volume times its groups' (as of the last block).
  KitResult GetAudibility(float* audibility) const;
  KitResult GetPosition(uint32_t* position, uint32_t timeUnit) const;
  KitResult GetPriority(int32_t* priority) const;
  KitResult SetPriority(int32_t priority);
  KitResult SetChannelGroup(KitChannelGroup* group);
  KitResult GetChannelGroup(KitChannelGroup** group) const;
  KitResult SetCallback(KitChannelCallback callback);
  KitResult SetUserData(void* data);
  KitResult GetUserData(void** data) const;
  KitResult GetCurrentSound(KitSound** sound) const;
  /// The channel's head unit (what a send connects from).
  KitResult GetDspHead(KitDsp** head) const;
  KitResult Stop();

 private:
  uint32_t id_ = 0;  // index | generation << 16; 0 is no channel
};

}  // namespace zyn
