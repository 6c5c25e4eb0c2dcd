#pragma once
// The sound kit: a software mixer with 512 virtual channels of which the 48 most audible
// are mixed, channel groups and effect units in a graph, sounds held in memory or streamed
// through the program's file callbacks, program codecs, IMA ADPCM and MPEG decoding, and
// every allocation from one pool the program hands over. Its output is the sound card
// (SDL), or no sound: then Update mixes as far as the clock hook says and drops the blocks.
//
//   kit.InitializeMemory(block, size);        // before Create
//   kit.Create();
//   kit.SetSoftwareChannels(48);
//   kit.GetNumDrivers(&n);  kit.SetDriver(0);  kit.SetOutput(zyn::kKitOutputAuto);
//   kit.Init(512, 0x200080);                  // kKitErrOutputInit: the device would not open
//   per frame: kit.Update();                  // callbacks, no-sound mixing
//   kit.Release();
//
// Tests script it (drivers, init results, refusals, CPU use), read a record of calls and
// drive the no-sound clock by hand; they never open the sound card.
// Thread-safe: one lock guards the kit; the device thread mixes a block under it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/KitCodec.h"
#include "platform/sound/KitDsp.h"
#include "platform/sound/KitObjects.h"
#include "platform/sound/KitOutput.h"
#include "platform/sound/KitPool.h"
#include "platform/sound/KitResult.h"
#include "platform/sound/KitTypes.h"

namespace zyn {

/// Decoder counts (and the size the program passes for the record).
struct KitAdvancedSettings {
  int32_t size = 84;
  int32_t maxMpegDecoders = 16;
  int32_t maxAdpcmDecoders = 32;
};

/// One asynchronous read the kit asks of the program's file callbacks.
struct KitAsyncRead {
  void* handle = nullptr;
  uint32_t offset = 0;
  uint32_t sizeBytes = 0;
  void* buffer = nullptr;
  uint32_t bytesRead = 0;  // set by the program before the result
  std::atomic<int32_t> result{kKitErrNotReady};  // the program stores its result (release) when done
  void* userData = nullptr;  // the program's
};

/// The program's file callbacks: the kit reads streams only through them.
struct KitFileSystem {
  KitResult (*open)(const char* name, uint32_t* size, void** handle, void** userData) = nullptr;
  KitResult (*close)(void* handle, void* userData) = nullptr;
  KitResult (*asyncRead)(KitAsyncRead* read, void* userData) = nullptr;
  KitResult (*asyncCancel)(KitAsyncRead* read, void* userData) = nullptr;
  int32_t blockAlign = 0;
};

/// One call of the program, for tests to read back.
struct KitCall {
  std::string op;
  int32_t a = 0;
  int32_t b = 0;
  float value = 0.0f;
};

/// Test scripting; the defaults make the kit behave as on a real machine.
struct KitScript {
  std::optional<std::vector<KitDriver>> drivers;  // scripted devices instead of SDL's
  std::deque<KitResult> initResults;              // consumed one per Init; failures leave the kit uninitialised
  bool refuseSounds = false;
  bool refuseDsps = false;
  bool deviceThread = false;  // a scripted device mixes on its own thread
  std::optional<float> cpuUsage;
};

/// The output stage's meters (KitOutputLimiter).
struct KitOutputMeter {
  float peak = 0.0f;
  uint64_t clippedSamples = 0;
  uint64_t limitedFrames = 0;
};

/// The no-sound output's clock in seconds (monotonic).
using KitClockHook = double (*)();
/// The system callback (type 0: the device list changed).
using KitSystemCallback = KitResult (*)(SoundKit* kit, int32_t type, void* data1, void* data2);

class SoundKit {
 public:
  static constexpr int32_t kDefaultRate = 48000;
  static constexpr uint32_t kDefaultBlockFrames = 1024;
  static constexpr int32_t kMaxChannelTable = 4096;
  static constexpr uint32_t kMaxCatchUpBlocks = 8;  // the no-sound clock mixes at most this much per Update
  static constexpr uint32_t kKitVersion = 0x00044400;

  SoundKit();
  ~SoundKit();
  SoundKit(const SoundKit&) = delete;
  SoundKit& operator=(const SoundKit&) = delete;

  // Memory --------------------------------------------------------------------------------
  /// Hands the kit its pool (before Create); false while a system exists.
  bool InitializeMemory(void* block, size_t size);
  /// Bytes in use now and the most so far (blocking: waits for the mixer's block).
  KitResult GetMemoryStats(uint64_t* current, uint64_t* max, bool blocking);
  KitPool& Pool() { return pool_; }

  // System --------------------------------------------------------------------------------
  /// Makes the system object (a pool of its own when none was given).
  KitResult Create();
  /// Stops the output, frees every object; the pool stays the program's.
  KitResult Release();
  bool IsCreated() const { return created_; }
  KitResult GetVersion(uint32_t* version) const;
  KitResult SetDebugLevel(uint32_t level);
  KitResult GetAdvancedSettings(KitAdvancedSettings* settings) const;
  KitResult SetAdvancedSettings(const KitAdvancedSettings& settings);
  KitResult SetSoftwareChannels(int32_t count);
  KitResult GetNumDrivers(int32_t* count);
  KitResult SetDriver(int32_t driver);
  KitResult GetDriver(int32_t* driver) const;
  KitResult SetOutput(int32_t type);
  KitResult GetOutput(int32_t* type) const;
  KitResult GetDriverCaps(int32_t driver, uint32_t* caps, int32_t* minFrequency, int32_t* maxFrequency,
                          int32_t* speakerMode);
  /// The driver's name, cut to length - 1 characters.
  KitResult GetDriverInfo(int32_t driver, char* name, int32_t length);
  KitResult SetSpeakerMode(int32_t mode);
  KitResult GetSpeakerMode(int32_t* mode) const;
  KitResult SetDspBufferSize(uint32_t frames, int32_t count);
  KitResult GetDspBufferSize(uint32_t* frames, int32_t* count) const;
  KitResult SetSoftwareFormat(int32_t rate, KitFormat format, int32_t outputChannels, int32_t maxInputChannels,
                              int32_t resampler);
  KitResult GetSoftwareFormat(int32_t* rate, KitFormat* format, int32_t* outputChannels, int32_t* maxInputChannels,
                              int32_t* resampler) const;
  KitResult SetCallback(KitSystemCallback callback);
  /// Opens the output: 512 virtual channels, flags (0x80: volume 0 goes virtual).
  KitResult Init(int32_t maxChannels, uint32_t flags, void* extraDriverData);
  bool IsInitialized() const { return initialized_; }
  KitResult GetMasterChannelGroup(KitChannelGroup** group);
  KitResult SetFileSystem(const KitFileSystem& callbacks);
  KitResult SetStreamBufferSize(uint32_t size, uint32_t timeUnit);
  /// Per frame: device changes, channel callbacks, stream reads, no-sound mixing.
  KitResult Update();
  /// The output's native object; the kit has none to give.
  KitResult GetOutputHandle(void** handle) const;
  /// Frames mixed since Init.
  KitResult GetDspClock(uint64_t* clock) const;
  KitResult GetCpuUsage(float* dsp, float* stream, float* total) const;
  /// Registers a program codec (tried before the kit's own for its sound type).
  KitResult RegisterCodec(const KitCodecDescription& codec);
  /// What the kit allows its codecs (fixed once the system is initialised).
  KitCodecLimits CodecLimits() const { return KitCodecLimits{maxInputChannels_}; }
  /// A sound from memory (kKitModeOpenMemory, kKitModeOpenMemoryPoint with raw data) or a
  /// stream opened by name through the file callbacks (kKitModeStream).
  KitResult CreateSound(const void* nameOrData, uint32_t mode, KitCreateInfo* info, KitSound** sound);
  /// Plays on a free channel; kKitErrNoChannel when all are taken.
  KitResult PlaySound(KitSound* sound, bool paused, KitChannel* channel);
  KitResult PlayDsp(KitDsp* unit, bool paused, KitChannel* channel);
  KitResult CreateChannelGroup(const char* name, KitChannelGroup** group);
  KitResult CreateDspByType(int32_t type, KitDsp** unit);
  KitResult CreateDsp(const KitDspDescription& description, KitDsp** unit);

  // Facts for the program's log -----------------------------------------------------------
  int32_t OutputRate() const { return rate_; }
  uint64_t BlocksMixed() const;
  /// What left the output stage since Init: peak magnitude, samples at full scale (0 unless
  /// broken), frames the limiter turned down.
  KitOutputMeter OutputMeter() const;
  uint32_t SoundCount() const;

  // Tests ---------------------------------------------------------------------------------
  KitScript script;
  /// Calls of the program, while recording.
  std::vector<KitCall> calls;
  bool recordCalls = false;
  /// The no-sound output's clock (CLOCK_MONOTONIC unless set).
  void SetClockHook(KitClockHook hook);
  /// Mixes `blocks` blocks at once into `out` (null: dropped); the mixer's work for tests.
  void MixBlocks(uint32_t blocks, float* out);

  /// True on the kit's stream thread (which opens sounds without the kit's lock).
  bool OnStreamThread() const;
  /// The kit's lock (the objects' operations take it).
  std::recursive_mutex& Lock() const { return lock_; }
  void Record(const char* op, int32_t a = 0, int32_t b = 0, float value = 0.0f);

 private:
  // Init under the lock; the device, once opened, is started by Init after the lock.
  KitResult InitLocked(int32_t maxChannels, uint32_t flags);
  friend class KitSound;
  friend class KitChannel;
  friend class KitChannelGroup;
  friend class KitDsp;
  friend class KitMixer;

  struct ChannelState {
    uint16_t generation = 1;
    bool inUse = false;
    KitSound* sound = nullptr;
    KitDsp* source = nullptr;  // PlayDsp
    KitChannelGroup* group = nullptr;
    KitDsp* head = nullptr;
    double position = 0.0;
    float frequency = 0.0f;
    float volume = 1.0f;
    float pan = 0.0f;
    float levels[8] = {};
    bool hasLevels = false;
    bool paused = false;
    bool isVirtual = false;
    int32_t loopCount = 0;
    uint32_t mode = 0;
    int32_t priority = 128;
    uint64_t startClock = 0;
    uint64_t endClock = 0;
    float position3D[3] = {};
    float velocity3D[3] = {};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float spread = 0.0f;
    float panLevel = 1.0f;
    void* userData = nullptr;
    KitChannelCallback callback = nullptr;
    uint64_t tick = 0;  // the last block that advanced it
    bool ended = false;
    float audibility = 0.0f;
  };
  struct ChannelEvent {
    KitChannel channel;
    int32_t type;
    KitChannelCallback callback;
  };

  /// Finds a channel not in use and gives it its head unit (the lock held).
  KitResult ClaimChannel(int32_t* index);
  /// Puts a claimed channel in use under the master group and answers its handle.
  KitChannel StartChannel(int32_t index, bool paused);
  ChannelState* Resolve(KitChannel channel);
  const ChannelState* Resolve(KitChannel channel) const;
  void StopChannel(uint32_t index, bool notify);
  void DetachChannelFromGroup(uint32_t index);
  void AttachChannelToGroup(uint32_t index, KitChannelGroup* group);
  void ReleaseSoundLocked(KitSound* sound);
  KitResult DecodeWhole(KitCodec* codec, int32_t index, KitSound* sound);
  KitResult DescribeSample(KitCodec* codec, int32_t index, KitSound* sound, KitWaveFormat* format);
  KitResult OpenStream(const char* name, uint32_t mode, KitCreateInfo* info, KitSound* sound);
  KitResult OpenStreamCodec(KitSound* sound);
  void CloseStream(KitSound* sound);
  void StreamThread();
  bool FillStream(KitSound* stream);
  /// Takes a looping stream back to its loop start; false while it must wait.
  bool LoopStream(KitSound* played, uint32_t loopStart, uint64_t read);
  KitResult OpenWithCodec(KitCodecFile& file, uint32_t mode, KitCreateInfo* info, KitSound* sound, bool stream);
  KitResult CreateRawSound(const void* data, uint32_t mode, const KitCreateInfo& info, KitSound* sound);
  KitOutputDevice* AutoDevice();
  int32_t OutputChannels() const;
  static void MixForDevice(void* kit, float* out, uint32_t frames);
  void MixBlockLocked(float* out);
  void DestroyGraph();

  mutable std::recursive_mutex lock_;
  KitPool pool_;
  void* ownPool_ = nullptr;  // the pool made when the program gave none
  bool created_ = false;
  bool initialized_ = false;
  KitAdvancedSettings advanced_;
  int32_t softwareChannels_ = 64;
  int32_t maxChannels_ = 0;
  uint32_t initFlags_ = 0;
  int32_t driver_ = 0;
  int32_t outputType_ = kKitOutputAuto;
  int32_t openedOutput_ = kKitOutputNoSound;
  int32_t speakerMode_ = kKitSpeakerStereo;
  uint32_t blockFrames_ = kDefaultBlockFrames;
  int32_t blockCount_ = 4;
  int32_t rate_ = kDefaultRate;
  KitFormat format_ = KitFormat::kPcmFloat;
  int32_t maxInputChannels_ = 6;
  int32_t resampler_ = 1;
  KitSystemCallback systemCallback_ = nullptr;
  KitFileSystem files_;
  // Read by the stream thread as it opens a stream, set by the program at any time.
  std::atomic<uint32_t> streamBufferSize_{16384};
  std::vector<KitCodecDescription> codecs_;
  KitChannelGroup* master_ = nullptr;
  ChannelState* channels_ = nullptr;  // maxChannels_ of them, from the pool
  std::vector<ChannelEvent> events_;
  // Streams: the list and each stream's codec belong to the stream thread under
  // streamLock_ (taken after lock_, never before it). The thread works on one stream at a
  // time without the lock (its reads may wait on the program), marking it busy; a stream is
  // closed only once it is not.
  std::mutex streamLock_;
  std::condition_variable streamWake_;
  std::condition_variable streamIdle_;
  std::vector<KitSound*> streams_;
  std::thread streamThread_;
  std::atomic<std::thread::id> streamThreadId_{};
  bool streamStop_ = false;
  std::atomic<bool> streamStopping_{false};  // cuts a read the stream thread waits on
  KitOutputDevice* device_ = nullptr;
  KitClockHook clock_ = nullptr;
  double lastClock_ = -1.0;
  double pendingFrames_ = 0.0;
  uint64_t dspClock_ = 0;
  uint64_t blocksMixed_ = 0;
  uint64_t tick_ = 0;
  uint32_t sounds_ = 0;
  class KitMixer* mixer_ = nullptr;
};

/// The process's kit.
SoundKit& GetSoundKit();

}  // namespace zyn
