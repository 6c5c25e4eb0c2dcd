/*
 * Runs the sound system's life cycle, its channel table and the mixing of its blocks. Create sets
 * up the pool and mixer, Init adds the channel table, the master group and the output, and Release
 * takes all of it down so that Create can follow again. Blocks are mixed either on the output
 * device's thread or, with no device, by Update from a clock; both end in MixBlockLocked. One
 * recursive lock guards the shared state, so public methods may call each other while holding it.
 * Device start and close and the program's callbacks happen outside that lock.
 */
#include "platform/sound/SoundKit.h"

#include <time.h>

#include <cstdlib>
#include <cstring>

#include "platform/sound/KitMixer.h"
#include "platform/sound/KitScriptedOutput.h"

namespace zyn {

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

// The pool a kit makes for itself when the program gives none.
constexpr size_t kOwnPoolBytes = 64u << 20;

// Monotonic, so a change of the wall clock neither skips nor repeats sound when Update turns
// elapsed time into blocks.
double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

SoundKit::SoundKit() : clock_(&MonotonicSeconds) {}

SoundKit::~SoundKit() { Release(); }

// Memory ------------------------------------------------------------------------------------

bool SoundKit::InitializeMemory(void* block, size_t size) {
  Hold hold(lock_);
  // Once created, the mixer and other objects live in the pool, so its block can no longer be
  // exchanged.
  if (created_) return false;
  // A block of the kit's own is still here when an earlier Create got its pool but no mixer.
  free(ownPool_);
  ownPool_ = nullptr;
  pool_.Initialize(block, size);
  return true;
}

KitResult SoundKit::GetMemoryStats(uint64_t* current, uint64_t* max, bool blocking) {
  if (blocking) {
    Hold hold(lock_);  // waits for the block being mixed
  }
  if (current != nullptr) *current = pool_.CurrentBytes();
  if (max != nullptr) *max = pool_.MaxBytes();
  return kKitOk;
}

// System ------------------------------------------------------------------------------------

KitResult SoundKit::Create() {
  Hold hold(lock_);
  Record("System_Create");
  if (created_) return kKitOk;
  // A block given through InitializeMemory before this call is used as it is; otherwise the kit
  // allocates its own.
  if (!pool_.IsInitialized()) {
    ownPool_ = malloc(kOwnPoolBytes);
    pool_.Initialize(ownPool_, kOwnPoolBytes);
  }
  mixer_ = KitNew<KitMixer>(pool_, this);
  if (mixer_ == nullptr) return kKitErrMemory;
  created_ = true;
  // The same object can be created again after Release, so the settings below go back to their
  // defaults here. Anything the program set before Create among them is lost: set them between
  // Create and Init.
  initialized_ = false;
  outputType_ = kKitOutputAuto;
  openedOutput_ = kKitOutputNoSound;
  driver_ = 0;
  speakerMode_ = kKitSpeakerStereo;
  rate_ = kDefaultRate;
  blockFrames_ = kDefaultBlockFrames;
  softwareChannels_ = 64;
  advanced_ = KitAdvancedSettings{};
  systemCallback_ = nullptr;
  files_ = KitFileSystem{};
  dspClock_ = 0;
  blocksMixed_ = 0;
  lastClock_ = -1.0;
  pendingFrames_ = 0.0;
  return kKitOk;
}

KitResult SoundKit::Release() {
  KitOutputDevice* device = nullptr;
  {
    Hold hold(lock_);
    if (!created_) return kKitOk;
    Record("System::release");
    device = device_;
    // Taken out under the lock, so that a second caller cannot close the same device.
    device_ = nullptr;
  }
  // The device's thread mixes under the lock: close it without holding the lock.
  if (device != nullptr) device->Close();
  // With the device closed no block is being mixed on its thread any more, so the objects it used
  // can go.
  Hold hold(lock_);
  for (int32_t i = 0; i < maxChannels_; ++i) {
    // Channels stop before the streams below are released, because a playing channel points at its
    // sound. No end events are queued: the program gets no callbacks for channels cut off by
    // Release.
    if (channels_[i].inUse) StopChannel(static_cast<uint32_t>(i), false);
  }
  streamStopping_.store(true, std::memory_order_release);
  {
    std::unique_lock<std::mutex> streams(streamLock_);
    // Set under the mutex that goes with the condition variable, so a thread testing the flag
    // under it cannot miss the wake-up between its test and its wait.
    streamStop_ = true;
  }
  streamWake_.notify_all();
  if (streamThread_.joinable()) streamThread_.join();
  streamStop_ = false;
  while (!streams_.empty()) ReleaseSoundLocked(streams_.back());
  events_.clear();
  // Every other object lives in the pool and goes with it.
  channels_ = nullptr;
  // With a table size of 0, Resolve turns down channel handles the program still keeps instead of
  // reading the table.
  maxChannels_ = 0;
  master_ = nullptr;
  mixer_ = nullptr;
  // Codecs do not outlive a release: they must be registered again after the next Create.
  codecs_.clear();
  created_ = false;
  initialized_ = false;
  sounds_ = 0;
  pool_.Reset();
  free(ownPool_);
  ownPool_ = nullptr;
  return kKitOk;
}

KitResult SoundKit::GetVersion(uint32_t* version) const {
  *version = kKitVersion;
  return kKitOk;
}

KitResult SoundKit::SetDebugLevel(uint32_t level) {
  Record("Debug_SetLevel", static_cast<int32_t>(level));
  return kKitOk;
}

KitResult SoundKit::GetAdvancedSettings(KitAdvancedSettings* settings) const {
  Hold hold(lock_);
  // The caller fills in size even for reading; a different size means a structure of another
  // layout, which must not be written over.
  if (settings->size != advanced_.size) return kKitErrInvalidParam;
  *settings = advanced_;
  return kKitOk;
}

KitResult SoundKit::SetAdvancedSettings(const KitAdvancedSettings& settings) {
  Hold hold(lock_);
  Record("System::setAdvancedSettings", settings.maxMpegDecoders, settings.maxAdpcmDecoders);
  if (settings.size != advanced_.size) return kKitErrInvalidParam;
  advanced_ = settings;
  return kKitOk;
}

KitResult SoundKit::SetSoftwareChannels(int32_t count) {
  Hold hold(lock_);
  Record("System::setSoftwareChannels", count);
  // Fixed once Init has run. Zero is accepted.
  if (initialized_ || count < 0) return kKitErrInvalidParam;
  softwareChannels_ = count;
  return kKitOk;
}

// A script that lists drivers replaces the sound card. The choice is made anew on each call, so
// the script has to be in place before Init for the opened device to be the scripted one. The kit
// does not own the device returned.
KitOutputDevice* SoundKit::AutoDevice() {
  if (script.drivers.has_value()) return &GetScriptedOutput(*this);
  return &GetSdlAudioOutput();
}

KitResult SoundKit::GetNumDrivers(int32_t* count) {
  Hold hold(lock_);
  *count = outputType_ == kKitOutputNoSound ? 0 : AutoDevice()->DriverCount();
  Record("System::getNumDrivers", *count);
  return kKitOk;
}

KitResult SoundKit::SetDriver(int32_t driver) {
  Hold hold(lock_);
  Record("System::setDriver", driver);
  driver_ = driver;
  return kKitOk;
}

KitResult SoundKit::GetDriver(int32_t* driver) const {
  *driver = driver_;
  return kKitOk;
}

KitResult SoundKit::SetOutput(int32_t type) {
  Hold hold(lock_);
  Record("System::setOutput", type);
  // Other output types, kKitOutputDirectSound among them, are refused and leave the earlier choice
  // in place.
  if (type != kKitOutputAuto && type != kKitOutputNoSound) return kKitErrUnsupported;
  outputType_ = type;
  return kKitOk;
}

// Before Init this is the type asked for, afterwards the one in use. They can differ: automatic
// output on a machine without drivers reads back as kKitOutputNoSound.
KitResult SoundKit::GetOutput(int32_t* type) const {
  Hold hold(lock_);
  *type = initialized_ ? openedOutput_ : outputType_;
  return kKitOk;
}

KitResult SoundKit::GetDriverCaps(int32_t driver, uint32_t* caps, int32_t* minFrequency, int32_t* maxFrequency,
                                  int32_t* speakerMode) {
  Hold hold(lock_);
  KitOutputDevice* device = AutoDevice();
  if (driver < 0 || driver >= device->DriverCount()) return kKitErrInvalidParam;
  const KitDriver info = device->Driver(driver);
  if (caps != nullptr) *caps = info.caps;
  if (minFrequency != nullptr) *minFrequency = info.minFrequency;
  if (maxFrequency != nullptr) *maxFrequency = info.maxFrequency;
  if (speakerMode != nullptr) *speakerMode = KitSpeakerModeFor(info.channels);
  return kKitOk;
}

KitResult SoundKit::GetDriverInfo(int32_t driver, char* name, int32_t length) {
  Hold hold(lock_);
  KitOutputDevice* device = AutoDevice();
  if (driver < 0 || driver >= device->DriverCount() || length <= 0) return kKitErrInvalidParam;
  const KitDriver info = device->Driver(driver);
  // strncpy writes no terminator when it cuts a name short, so the last byte is set by hand: with
  // length 5, "Speakers" becomes "Spea".
  strncpy(name, info.name.c_str(), static_cast<size_t>(length) - 1);
  name[length - 1] = '\0';
  return kKitOk;
}

KitResult SoundKit::SetSpeakerMode(int32_t mode) {
  Hold hold(lock_);
  Record("System::setSpeakerMode", mode);
  if (mode < kKitSpeakerRaw || mode > kKitSpeaker7Point1) return kKitErrInvalidParam;
  speakerMode_ = mode;
  return kKitOk;
}

KitResult SoundKit::GetSpeakerMode(int32_t* mode) const {
  *mode = speakerMode_;
  return kKitOk;
}

KitResult SoundKit::SetDspBufferSize(uint32_t frames, int32_t count) {
  Hold hold(lock_);
  Record("System::setDSPBufferSize", static_cast<int32_t>(frames), count);
  // The block size is fixed at Init, because the device is opened with it and MixForDevice accepts
  // no other.
  if (initialized_ || frames == 0 || frames > 16384 || count < 2) return kKitErrInvalidParam;
  blockFrames_ = frames;
  blockCount_ = count;
  return kKitOk;
}

KitResult SoundKit::GetDspBufferSize(uint32_t* frames, int32_t* count) const {
  if (frames != nullptr) *frames = blockFrames_;
  if (count != nullptr) *count = blockCount_;
  return kKitOk;
}

KitResult SoundKit::SetSoftwareFormat(int32_t rate, KitFormat format, int32_t outputChannels, int32_t maxInputChannels,
                                      int32_t resampler) {
  Hold hold(lock_);
  Record("System::setSoftwareFormat", rate, static_cast<int32_t>(format));
  if (initialized_ || rate < 8000 || rate > 192000) return kKitErrInvalidParam;
  // A request only: InitLocked replaces it with the rate the device reports once opened, so read
  // it back after Init.
  rate_ = rate;
  format_ = format;
  (void)outputChannels;  // 0: the speaker mode's
  // Zero or less keeps the earlier limit.
  if (maxInputChannels > 0) maxInputChannels_ = maxInputChannels;
  resampler_ = resampler;
  return kKitOk;
}

KitResult SoundKit::GetSoftwareFormat(int32_t* rate, KitFormat* format, int32_t* outputChannels,
                                      int32_t* maxInputChannels, int32_t* resampler) const {
  Hold hold(lock_);
  if (rate != nullptr) *rate = rate_;
  if (format != nullptr) *format = format_;
  if (outputChannels != nullptr) *outputChannels = OutputChannels();
  if (maxInputChannels != nullptr) *maxInputChannels = maxInputChannels_;
  if (resampler != nullptr) *resampler = resampler_;
  return kKitOk;
}

// Follows the speaker mode alone. kKitSpeakerRaw has no channel count of its own and gives 2.
int32_t SoundKit::OutputChannels() const { return KitSpeakerChannels(speakerMode_); }

KitResult SoundKit::SetCallback(KitSystemCallback callback) {
  Hold hold(lock_);
  systemCallback_ = callback;
  return kKitOk;
}

// Splits the work so that InitLocked opens the device under the lock and playing starts after it
// is let go. The last argument is ignored.
KitResult SoundKit::Init(int32_t maxChannels, uint32_t flags, void*) {
  KitOutputDevice* opened = nullptr;
  KitResult result;
  {
    Hold hold(lock_);
    result = InitLocked(maxChannels, flags);
    opened = device_;
  }
  // The device's thread mixes under the lock while holding the device's own: start it
  // playing without holding the lock, as Release closes it.
  if (result == kKitOk && opened != nullptr) opened->Play();
  return result;
}

KitResult SoundKit::InitLocked(int32_t maxChannels, uint32_t flags) {
  Record("System::init", maxChannels, static_cast<int32_t>(flags));
  if (!created_) return kKitErrUninitialised;
  if (initialized_) return kKitErrInvalidParam;
  // A script can make the next calls fail in order, one result used up per call. A scripted kKitOk
  // does not end the call: the real set-up below still runs.
  if (!script.initResults.empty()) {
    const KitResult scripted = script.initResults.front();
    script.initResults.pop_front();
    if (scripted != kKitOk) return scripted;
  }
  if (maxChannels < 1 || maxChannels > kMaxChannelTable) return kKitErrInvalidParam;
  KitOutputDevice* device = nullptr;
  if (outputType_ != kKitOutputNoSound) {
    device = AutoDevice();
    // A machine without drivers still gets a working kit: Init succeeds and Update mixes by the
    // clock.
    if (device->DriverCount() == 0) device = nullptr;  // nothing to open: no sound
  }
  channels_ = static_cast<ChannelState*>(pool_.Alloc(sizeof(ChannelState) * static_cast<size_t>(maxChannels)));
  master_ = KitNew<KitChannelGroup>(pool_, this, "master");
  if (channels_ == nullptr || master_ == nullptr || !mixer_->Prepare()) return kKitErrMemory;
  // The pool hands out plain memory, so each entry is constructed in place before its fields are
  // used.
  for (int32_t i = 0; i < maxChannels; ++i) new (&channels_[i]) ChannelState();
  maxChannels_ = maxChannels;
  initFlags_ = flags;
  if (!mixer_->BuildGroup(master_)) return kKitErrMemory;
  if (device != nullptr) {
    // A chosen driver index at or past the current count, as after a device was unplugged, opens
    // driver 0 instead.
    const KitResult opened =
        device->Open(driver_ < device->DriverCount() ? driver_ : 0, rate_, OutputChannels(), blockFrames_,
                     &SoundKit::MixForDevice, this);
    // The table and the master group are given back and initialized_ stays false, so the program
    // can change its settings and call Init again.
    if (opened != kKitOk) {
      pool_.Free(channels_);
      channels_ = nullptr;
      maxChannels_ = 0;
      KitDelete(pool_, master_);
      master_ = nullptr;
      return opened;
    }
    // Update and later readers must work with the device's rate, not the requested one.
    rate_ = device->OpenedRate();
    device_ = device;
    openedOutput_ = kKitOutputAuto;
  } else {
    openedOutput_ = kKitOutputNoSound;
  }
  initialized_ = true;
  lastClock_ = -1.0;
  return kKitOk;
}

KitResult SoundKit::GetMasterChannelGroup(KitChannelGroup** group) {
  Hold hold(lock_);
  *group = master_;
  return master_ != nullptr ? kKitOk : kKitErrUninitialised;
}

KitResult SoundKit::SetFileSystem(const KitFileSystem& callbacks) {
  Hold hold(lock_);
  Record("System::setFileSystem", callbacks.blockAlign);
  files_ = callbacks;
  return kKitOk;
}

KitResult SoundKit::SetStreamBufferSize(uint32_t size, uint32_t) {
  Hold hold(lock_);
  streamBufferSize_.store(size, std::memory_order_relaxed);
  return kKitOk;
}

// Gives a null handle and still reports kKitOk, so callers have to test the handle rather than the
// result.
KitResult SoundKit::GetOutputHandle(void** handle) const {
  *handle = nullptr;
  return kKitOk;
}

KitResult SoundKit::GetDspClock(uint64_t* clock) const {
  Hold hold(lock_);
  *clock = dspClock_;
  return kKitOk;
}

KitResult SoundKit::GetCpuUsage(float* dsp, float* stream, float* total) const {
  Hold hold(lock_);
  // A scripted figure wins over the measured one; before Create there is no mixer and the usage is
  // 0.
  const float usage = script.cpuUsage.has_value() ? *script.cpuUsage : (mixer_ != nullptr ? mixer_->Usage() : 0.0f);
  if (dsp != nullptr) *dsp = usage;
  if (stream != nullptr) *stream = 0.0f;
  if (total != nullptr) *total = usage;
  return kKitOk;
}

uint64_t SoundKit::BlocksMixed() const {
  Hold hold(lock_);
  return blocksMixed_;
}

// Read under the lock because the device's thread changes the limiter while it mixes. Without a
// mixer the result is an empty meter.
KitOutputMeter SoundKit::OutputMeter() const {
  Hold hold(lock_);
  if (mixer_ == nullptr) return {};
  const KitOutputLimiter& limiter = mixer_->Limiter();
  return KitOutputMeter{limiter.Peak(), limiter.ClippedSamples(), limiter.LimitedFrames()};
}

uint32_t SoundKit::SoundCount() const {
  Hold hold(lock_);
  return sounds_;
}

void SoundKit::SetClockHook(KitClockHook hook) {
  Hold hold(lock_);
  // Null brings back the monotonic clock.
  clock_ = hook != nullptr ? hook : &MonotonicSeconds;
  // The new clock may count from another origin, so the next Update only notes its time. Without
  // this, going from a clock at 10 s to one at 1000 s would look like 990 s of sound to catch up.
  lastClock_ = -1.0;
}

void SoundKit::Record(const char* op, int32_t a, int32_t b, float value) {
  if (!recordCalls) return;
  // Most callers hold the lock already, which works because it is recursive; SetDebugLevel does
  // not hold it.
  Hold hold(lock_);
  calls.push_back(KitCall{op, a, b, value});
}

KitResult SoundKit::RegisterCodec(const KitCodecDescription& codec) {
  Hold hold(lock_);
  Record("System::createCodec", codec.soundType);
  // One entry per sound type: registering a type again replaces its codec in place.
  for (KitCodecDescription& known : codecs_) {
    if (known.soundType == codec.soundType) {
      known = codec;
      return kKitOk;
    }
  }
  codecs_.push_back(codec);
  return kKitOk;
}

// Per frame -------------------------------------------------------------------------------------

KitResult SoundKit::Update() {
  std::vector<ChannelEvent> events;
  bool deviceChanged = false;
  KitSystemCallback systemCallback = nullptr;
  {
    Hold hold(lock_);
    if (!initialized_) return kKitErrUninitialised;
    if (device_ != nullptr) {
      deviceChanged = device_->TakeDeviceChange();
    } else {
      // The no-sound output mixes as far as its clock has gone, at most a few blocks.
      const double now = clock_();
      // The first call after Init or SetClockHook only sets the starting point and adds no time.
      if (lastClock_ < 0.0) lastClock_ = now;
      // A clock that stands still or steps back adds nothing.
      if (now > lastClock_) pendingFrames_ += (now - lastClock_) * rate_;
      lastClock_ = now;
      // Only whole blocks are mixed and the rest carries over. At 48000 Hz with blocks of 1024, 50
      // ms adds 2400 frames: 2 blocks now, 352 frames kept for the next call.
      uint32_t blocks = static_cast<uint32_t>(pendingFrames_ / blockFrames_);
      if (blocks > kMaxCatchUpBlocks) {
        blocks = kMaxCatchUpBlocks;
        // After a long pause the time beyond the limit is dropped: the subtraction below then
        // leaves 0, so later calls do not go on catching up.
        pendingFrames_ = static_cast<double>(blocks) * blockFrames_;
      }
      pendingFrames_ -= static_cast<double>(blocks) * blockFrames_;
      MixBlocks(blocks, nullptr);
    }
    // Takes the whole queue, so events queued while the callbacks run wait for the next Update.
    events.swap(events_);
    systemCallback = systemCallback_;
  }
  // Callbacks run without the lock so that they may call the kit freely.
  if (deviceChanged && systemCallback != nullptr) systemCallback(this, kKitSystemDeviceListChanged, nullptr, nullptr);
  // A channel that ended was reset when its event was queued, so the handle passed here serves to
  // tell which one it was and no longer resolves.
  for (const ChannelEvent& event : events) event.callback(event.channel, event.type, nullptr, nullptr);
  return kKitOk;
}

// The device thread's way in. It waits for the lock, so a kit call that holds it for long delays
// the sound.
void SoundKit::MixForDevice(void* kit, float* out, uint32_t frames) {
  auto* self = static_cast<SoundKit*>(kit);
  Hold hold(self->lock_);
  // One call mixes exactly one block of blockFrames_. A request of another size, or one outside
  // Init and Release, gets silence so that the buffer is neither overrun nor left unfilled.
  if (!self->initialized_ || frames != self->blockFrames_) {
    memset(out, 0, sizeof(float) * frames * static_cast<uint32_t>(self->OutputChannels()));
    return;
  }
  self->MixBlockLocked(out);
}

// A non-null buffer must hold blocks * blockFrames_ * OutputChannels() floats: 2 stereo blocks of
// 1024 frames need 4096. With null, as Update passes, no samples are handed back but the clock and
// block count still advance.
void SoundKit::MixBlocks(uint32_t blocks, float* out) {
  Hold hold(lock_);
  if (!initialized_) return;
  for (uint32_t i = 0; i < blocks; ++i) {
    MixBlockLocked(out);
    if (out != nullptr) out += blockFrames_ * static_cast<uint32_t>(OutputChannels());
  }
}

void SoundKit::MixBlockLocked(float* out) {
  mixer_->MixBlock(out);
  // Counts frames, not samples, and moves in whole blocks: after 3 blocks of 1024 it reads 3072.
  dspClock_ += blockFrames_;
  ++blocksMixed_;
}

// Channels --------------------------------------------------------------------------------------

SoundKit::ChannelState* SoundKit::Resolve(KitChannel channel) {
  // The low 16 bits of a handle are the table index and the high 16 bits the generation:
  // 0x00030005 is entry 5, generation 3.
  const uint32_t index = channel.Id() & 0xFFFF;
  if (channel.Id() == 0 || static_cast<int32_t>(index) >= maxChannels_) return nullptr;
  ChannelState& state = channels_[index];
  // An entry is reused for later sounds. The generation tells them apart, so a handle to a sound
  // that has ended gives null instead of steering its successor.
  return state.inUse && state.generation == (channel.Id() >> 16) ? &state : nullptr;
}

const SoundKit::ChannelState* SoundKit::Resolve(KitChannel channel) const {
  return const_cast<SoundKit*>(this)->Resolve(channel);
}

void SoundKit::DetachChannelFromGroup(uint32_t index) {
  ChannelState& state = channels_[index];
  if (state.group != nullptr) state.group->mixer_->DisconnectFrom(state.head);
  state.group = nullptr;
}

void SoundKit::AttachChannelToGroup(uint32_t index, KitChannelGroup* group) {
  ChannelState& state = channels_[index];
  state.group = group;
  if (group != nullptr) group->mixer_->Connect(state.head, 1.0f);
}

// Ends an entry in use and frees it for the next sound; the lock must be held. With notify set,
// the end callback is only queued here, and Update calls it later.
void SoundKit::StopChannel(uint32_t index, bool notify) {
  ChannelState& state = channels_[index];
  if (notify && state.callback != nullptr) {
    // Queued before the reset below, which clears the callback and moves on the generation this
    // handle is built from.
    events_.push_back(ChannelEvent{KitChannel(index | static_cast<uint32_t>(state.generation) << 16), kKitChannelEnd,
                                   state.callback});
  }
  // The group's mixer must let go of the head before it is deleted, or the next block would reach
  // a unit that is gone.
  DetachChannelFromGroup(index);
  KitDelete(pool_, state.head);
  const uint16_t generation = static_cast<uint16_t>(state.generation + 1 == 0 ? 1 : state.generation + 1);
  state = ChannelState();
  // The one value carried over the reset, so that old handles stop resolving.
  state.generation = generation;
}

// Claims a free entry, fills it from the sound's defaults and then starts it, all under one lock,
// so the mixer does not see a half-filled channel. A null sound is answered with kKitErrNotReady,
// like one still opening.
KitResult SoundKit::PlaySound(KitSound* sound, bool paused, KitChannel* channel) {
  Hold hold(lock_);
  *channel = KitChannel();
  if (!initialized_) return kKitErrUninitialised;
  if (sound == nullptr || sound->openState_ != kKitOpenReady) return kKitErrNotReady;
  if (sound->Samples() == nullptr && sound->codec_ == nullptr) {
    // A parent with sub-sounds plays its first.
    if (sound->subSounds_.Count() == 0) return kKitErrInvalidParam;
    // From here on the defaults, mode and distances are the sub-sound's, not the parent's.
    sound = sound->subSounds_[0];
  }
  int32_t i = 0;
  if (const KitResult claimed = ClaimChannel(&i); claimed != kKitOk) return claimed;
  ChannelState& state = channels_[i];
  state.sound = sound;
  state.frequency = sound->defaults_.frequency;
  state.volume = sound->defaults_.volume;
  state.pan = sound->defaults_.pan;
  state.priority = sound->defaults_.priority;
  state.mode = sound->mode_;
  // A stream loops as its thread decodes it; the channel plays the frames in order.
  const bool loops = (sound->mode_ & (kKitModeLoopNormal | kKitModeLoopBidi)) && sound->ring_ == nullptr;
  state.loopCount = loops ? sound->loopCount_.load(std::memory_order_relaxed) : 0;
  state.minDistance = sound->minDistance_;
  state.maxDistance = sound->maxDistance_;
  *channel = StartChannel(i, paused);
  return kKitOk;
}

KitResult SoundKit::PlayDsp(KitDsp* unit, bool paused, KitChannel* channel) {
  Hold hold(lock_);
  *channel = KitChannel();
  if (!initialized_) return kKitErrUninitialised;
  if (unit == nullptr) return kKitErrInvalidParam;
  int32_t i = 0;
  if (const KitResult claimed = ClaimChannel(&i); claimed != kKitOk) return claimed;
  ChannelState& state = channels_[i];
  if (state.head->Connect(unit, 1.0f) == nullptr) {
    // The entry is not yet marked in use, so deleting the head is enough to leave it free.
    KitDelete(pool_, state.head);
    return kKitErrMemory;
  }
  unit->active_ = true;
  state.source = unit;
  *channel = StartChannel(i, paused);
  return kKitOk;
}

// Picks the first free entry and gives it a head unit, but does not mark it in use. The caller
// must reach StartChannel or delete the head before it lets go of the lock. A full table gives
// kKitErrNoChannel: no playing channel is stopped to make room, whatever its priority.
KitResult SoundKit::ClaimChannel(int32_t* index) {
  for (int32_t i = 0; i < maxChannels_; ++i) {
    ChannelState& state = channels_[i];
    if (state.inUse) continue;
    state.head = KitNew<KitDsp>(pool_, this, kKitDspChannel);
    if (state.head == nullptr) return kKitErrMemory;
    state.head->channel_ = i;
    state.head->active_ = true;
    *index = i;
    return kKitOk;
  }
  return kKitErrNoChannel;
}

// The last step for a claimed entry: marks it in use, connects it to the master group and builds
// its handle from index and generation.
KitChannel SoundKit::StartChannel(int32_t index, bool paused) {
  ChannelState& state = channels_[index];
  state.inUse = true;
  state.paused = paused;
  AttachChannelToGroup(static_cast<uint32_t>(index), master_);
  return KitChannel(static_cast<uint32_t>(index) | static_cast<uint32_t>(state.generation) << 16);
}

// Groups and units ------------------------------------------------------------------------------

KitResult SoundKit::CreateChannelGroup(const char* name, KitChannelGroup** group) {
  Hold hold(lock_);
  *group = nullptr;
  // Create is enough; groups can be made before Init.
  if (!created_ || mixer_ == nullptr) return kKitErrUninitialised;
  KitChannelGroup* made = KitNew<KitChannelGroup>(pool_, this, name);
  if (made == nullptr) return kKitErrMemory;
  if (!mixer_->BuildGroup(made)) {
    KitDelete(pool_, made);
    return kKitErrMemory;
  }
  *group = made;
  return kKitOk;
}

KitResult SoundKit::CreateDspByType(int32_t type, KitDsp** unit) {
  Hold hold(lock_);
  Record("System::createDSPByType", type);
  *unit = nullptr;
  if (!created_) return kKitErrUninitialised;
  if (script.refuseDsps) return kKitErrMemory;
  int32_t count = 0;
  float values[kKitDspMaxParameters];
  // The defaults are asked for only to learn the parameter count. A type without parameters counts
  // as unsupported, apart from the mixer, which is allowed to have none.
  KitDspDefaults(type, &count, values);
  if (count == 0 && type != kKitDspMixer) return kKitErrUnsupported;
  *unit = KitNew<KitDsp>(pool_, this, type);
  return *unit != nullptr ? kKitOk : kKitErrMemory;
}

KitResult SoundKit::CreateDsp(const KitDspDescription& description, KitDsp** unit) {
  Hold hold(lock_);
  Record("System::createDSP", description.parameterCount);
  *unit = nullptr;
  if (!created_) return kKitErrUninitialised;
  if (script.refuseDsps) return kKitErrMemory;
  // A unit holds at most kKitDspMaxParameters values, so a larger count is refused before anything
  // is allocated.
  if (description.parameterCount < 0 || description.parameterCount > kKitDspMaxParameters) return kKitErrInvalidParam;
  KitDsp* made = KitNew<KitDsp>(pool_, this, kKitDspProgram);
  if (made == nullptr) return kKitErrMemory;
  made->read_ = description.read;
  made->userData_ = description.userData;
  made->parameterCount_ = description.parameterCount;
  *unit = made;
  return kKitOk;
}

SoundKit& GetSoundKit() {
  // Made on the first call, which the language keeps to one thread; its destructor releases the
  // kit at program exit.
  static SoundKit kit;
  return kit;
}

}  // namespace zyn
