/*
 * Brings the sound kit up on a pool from the game heap, steps the sound parts once a frame and
 * takes everything down again. The kit, pool, reverb holder and read-back output values sit in one
 * SoundSystemState that the functions here share. Calls that shape the output, such as the speaker
 * mode and buffer size, come before the kit's Init, and start-up drops to a no-sound output when
 * Init keeps failing. The initialised flag is set last in start-up and gates the kit calls of the
 * frame step, the output handle and the shutdown.
 */
#include "engine/sound/SoundSystem.h"

#include "engine/sound/Subtitles.h"

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/ResolveSection.h"
#include "engine/sound/BankCodec.h"
#include "engine/sound/KitFileCallbacks.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/sound/stream/MultiplexTable.h"
#include "engine/sound/stream/StreamChannel.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/SoundPropagation.h"
#include "engine/sound/Subtitles.h"
#include "engine/sound/WaveSection.h"
#include "engine/sound/voice/SoundListener.h"
#include "engine/sound/voice/SoundVoice.h"

namespace zyn {

namespace {

constexpr int32_t kDriverNameLength = 256;
// Ten buffers of 1024 frames make 10240 frames, about 213 ms at 48000 Hz: the latency accepted
// when the driver reports emulated hardware.
constexpr uint32_t kEmulatedBufferFrames = 1024;
constexpr int32_t kEmulatedBufferCount = 10;
constexpr int32_t kWorkaroundRate = 48000;
constexpr int32_t kReverbDryLevel = 0;
constexpr float kReverbDrySilent = -10000.0f;
// The warm-up's groups and its silent sound.
constexpr int32_t kWarmUpGroups = 1023;
constexpr uint32_t kWarmUpBlockBytes = 96000;
constexpr uint32_t kWarmUpSoundBytes = 48000;
constexpr uint32_t kWarmUpMode = 0x1A041040;

void ReadStats(SoundKit& kit) {
  uint64_t current = 0;
  kit.GetMemoryStats(&current, nullptr, true);  // read and not used
}

}  // namespace

// Built on the first call, so code that runs before InitSound finds a state with a null kit.
SoundSystemState& GetSoundSystem() {
  static SoundSystemState state;
  return state;
}

void InitSound() {
  InitSoundEngine();
  InitSoundManager();
  GetSoundPropagation().Disable();
  // The stream tables come with their own parts; the pause state starts clear.
  ClearSoundPauseState();
}

// Needs state.kit, so InitSoundEngine stores the kit before calling this. With no driver it
// returns early, and state.speakerMode keeps its earlier value.
void InitAudio() {
  SoundSystemState& state = GetSoundSystem();
  SoundKit& kit = *state.kit;
  Log("Initalizing audio...");
  int32_t drivers = 0;
  kit.GetNumDrivers(&drivers);
  if (drivers == 0) {
    Log("Warning: no audio drivers. Disabling audio.");
    kit.SetOutput(kKitOutputNoSound);
    return;
  }
  kit.SetDriver(0);
  kit.SetOutput(kKitOutputAuto);
  uint32_t caps = 0;
  // Stereo is what goes to SetSpeakerMode if the caps call writes no mode.
  int32_t speakerMode = kKitSpeakerStereo;
  kit.GetDriverCaps(0, &caps, nullptr, nullptr, &speakerMode);
  kit.SetSpeakerMode(speakerMode);
  state.speakerMode = speakerMode;
  Log("Audio device found. FMOD reports %d driver(s).", drivers);
  if (caps & kKitCapsHardwareEmulated) {
    kit.SetDspBufferSize(kEmulatedBufferFrames, kEmulatedBufferCount);
    Log("Hardware acceleration is disabled. Increasing latency to compensate. This is bad.");
  }
  // Zero-filled, so the log and the search below read an empty name if the call writes nothing.
  char name[kDriverNameLength] = {};
  kit.GetDriverInfo(0, name, kDriverNameLength);
  Log("Audio Driver Name: %s", name);
  Log("Speaker Mode: %d", speakerMode);
  if (strstr(name, "SigmaTel") != nullptr) {
    kit.SetSoftwareFormat(kWorkaroundRate, KitFormat::kPcmFloat, 0, 0, 1);
    Log("Applying SigmaTel driver workaround!");
  }
}

KitResult OnAudioDeviceChanged(SoundKit*, int32_t type, void*, void*) {
  if (type == kKitSystemDeviceListChanged) {
    Log("Audio device change detected. Reinitializing audio.");
    InitAudio();
  }
  return kKitOk;
}

void InitSoundEngine() {
  SoundSystemState& state = GetSoundSystem();
  SoundKit& kit = GetSoundKit();
  // 0x2500000 bytes is 37 MiB. The kit gets its pool before Create, because creating it already
  // allocates; state.pool keeps the address for shutdown to free.
  state.pool = GameHeap().AllocAligned(kSoundPoolAlignment, kSoundPoolBytes, kMemMisc);
  kit.InitializeMemory(state.pool, kSoundPoolBytes);
  kit.Create();
  state.kit = &kit;
  uint32_t version = 0;
  kit.GetVersion(&version);  // not checked
  kit.SetDebugLevel(0);
  KitAdvancedSettings settings;
  kit.GetAdvancedSettings(&settings);
  settings.maxMpegDecoders = kSoundDecoders;
  settings.maxAdpcmDecoders = kSoundDecoders;
  kit.SetAdvancedSettings(settings);
  kit.SetSoftwareChannels(kSoundSoftwareChannels);
  InitAudio();
  kit.SetCallback(&OnAudioDeviceChanged);
  KitResult result = kit.Init(kSoundVirtualChannels, kSoundInitFlags, nullptr);
  // This error alone earns the stereo retry; another one goes straight to the no-sound step below.
  // A retry that fails lands there too, with its own result.
  if (result == kKitErrOutputInit) {
    kit.SetSpeakerMode(kKitSpeakerStereo);
    result = kit.Init(kSoundVirtualChannels, kSoundInitFlags, nullptr);
  }
  if (result != kKitOk) {
    Log("FMOD Failed Initialization (%s). Switching to NOSOUND mode.", KitResultText(result));
    kit.SetOutput(kKitOutputNoSound);
    result = kit.Init(kSoundVirtualChannels, kSoundInitFlags, nullptr);
    if (result != kKitOk) {
      Log("NOSOUND FMOD Failed Initialization (%s).", KitResultText(result));
      FatalError("A fatal error occured while initializing the audio subsystem.");
    }
  }
  // Read back from the kit, since the fallbacks above may have left it with other values than
  // InitAudio asked for.
  kit.GetSpeakerMode(&state.speakerMode);
  kit.GetSoftwareFormat(&state.outputRate, nullptr, nullptr, nullptr, nullptr);
  kit.GetMasterChannelGroup(&state.masterGroup);
  RegisterBankCodec(kit);

  KitDsp* unit = nullptr;
  kit.CreateDspByType(kKitDspSfxReverb, &unit);
  // Without a unit start-up goes on and state.reverb stays null, which ShutdownSoundEngine checks
  // for.
  if (unit != nullptr) {
    state.reverb = new GlobalReverb(unit);
    SoundKit* system = nullptr;
    unit->GetSystemObject(&system);
    KitChannelGroup* master = nullptr;
    system->GetMasterChannelGroup(&master);
    KitDsp* head = nullptr;
    master->GetDspHead(&head);
    // The unit becomes one more input of the master group's head. Its own dry signal is silenced,
    // so it adds just the reverb to what the head already mixes.
    head->AddInput(unit, nullptr);
    unit->SetParameter(kReverbDryLevel, kReverbDrySilent);
    unit->SetActive(true);
  }
  kit.SetFileSystem(KitFileCallbacks());
  WarmUpSoundEngine();
  state.initialised = true;
}

void WarmUpSoundEngine() {
  SoundKit& kit = *GetSoundSystem().kit;
  KitChannelGroup** groups = new KitChannelGroup*[kWarmUpGroups];
  ReadStats(kit);
  for (int32_t i = 0; i < kWarmUpGroups; ++i) {
    // Cleared first, so a group that could not be created is skipped by the release loop.
    groups[i] = nullptr;
    kit.CreateChannelGroup(nullptr, &groups[i]);
  }
  ReadStats(kit);
  auto* block = static_cast<uint8_t*>(GameHeap().Alloc(kWarmUpBlockBytes, kMemMisc));
  memset(block, 0, kWarmUpBlockBytes);
  // 48000 bytes of 16-bit mono are 24000 samples, half a second at 48000 Hz. The zeroed block is
  // twice that long.
  KitCreateInfo info;
  info.length = kWarmUpSoundBytes;
  info.channels = 1;
  info.defaultFrequency = 48000;
  info.format = KitFormat::kPcm16;
  KitSound* sound = nullptr;
  kit.CreateSound(block, kWarmUpMode, &info, &sound);
  ReadStats(kit);
  if (sound != nullptr) {
    KitChannel channel;
    kit.PlaySound(sound, false, &channel);
    ReadStats(kit);
    sound->Release();
  }
  ReadStats(kit);
  for (int32_t i = 0; i < kWarmUpGroups; ++i) {
    if (groups[i] != nullptr) groups[i]->Release();
  }
  ReadStats(kit);
  // Freed after the sound made from it has been released.
  GameHeap().Free(block);
  delete[] groups;
}

void UpdateSoundStreams(float dt) { UpdateStreamList(dt); }

void UpdateSound(float dt) {
  SoundSystemState& state = GetSoundSystem();
  if (dt == 0.0f) UpdateSoundStreams(dt);  // a paused frame: the shell did not step them
  // A line shown this frame keeps its whole time.
  UpdateSubtitles();
  FlushSubtitles(false);
  UpdateSoundOwners(dt);
  UpdateSoundMixTable(dt);
  UpdateSoundContexts();
  GetMultiplexTable().Update();
  SoundPropagation& propagation = GetSoundPropagation();
  // Switched off first, so a frame without an active listener leaves it off.
  propagation.Disable();
  if (const SoundListener* listener = GetActiveSoundListener()) propagation.Update(listener->distancePosition);
  GetSoundVoiceManager().Update();
  // The cast gives null when no handler is installed for waves or when it is of another kind; the
  // step is then skipped.
  if (auto* waves = dynamic_cast<IWaveSection*>(GetResolveSection(kWaveSectionType))) waves->Update(dt);
  // The combined input device's step is the shell's own, right after this one.
  LatchSoundMode();
  // The kit is stepped after the parts above have made this frame's changes. Before start-up and
  // after shutdown its pointer is null, hence the check.
  if (state.initialised) {
    state.kit->Update();
    ServiceKitFileReads();
    ServiceReleasedStreamChannels();
  }
}

void ResetCinematicState() {
  GetSoundViewListeners().ResetPlayerListeners();
  ClearPlayerSubtitleSlots();
}

void* GetSoundOutputHandle() {
  SoundSystemState& state = GetSoundSystem();
  if (!state.initialised) return nullptr;
  // Starts as no-sound, so a call that writes nothing leads to a null handle.
  int32_t output = kKitOutputNoSound;
  state.kit->GetOutput(&output);
  void* handle = nullptr;
  if (output == kKitOutputDirectSound) state.kit->GetOutputHandle(&handle);
  return handle;
}

// The multiplex table and the streams go first, while the kit still exists. The reverb unit is
// disconnected and released before the kit, and the pool is freed last because the kit's memory
// lies in it. Cleared pointers make a second call pass over the kit and the pool.
void ShutdownSoundEngine() {
  SoundSystemState& state = GetSoundSystem();
  GetMultiplexTable().Clear();
  ShutdownSoundStreams();
  if (state.initialised) {
    if (state.reverb != nullptr) {
      state.reverb->Unit()->DisconnectAll(true, true);
      state.reverb->Unit()->Release();
      delete state.reverb;
      state.reverb = nullptr;
    }
    state.kit->Release();
    state.kit = nullptr;
    state.initialised = false;
    state.masterGroup = nullptr;
  }
  if (state.pool != nullptr) {
    GameHeap().Free(state.pool);
    state.pool = nullptr;
  }
}

}  // namespace zyn
