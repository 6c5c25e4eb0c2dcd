#pragma once
// The sound system's start-up, per-frame step and shutdown over the sound kit. Start-up
// gives the kit its pool from the game heap, picks the driver, falls back to stereo and then
// to no sound when the output will not open, and keeps the values every sound part reads:
// the speaker mode, the output rate, the master channel group and the global reverb.
//
//   zyn::InitSound();                 // game start-up, once
//   per frame: zyn::UpdateSoundStreams(dt); ...cinematic...; zyn::UpdateSound(dt);
//   zyn::ShutdownSoundEngine();       // exit
//
// Main thread only; the kit runs its own mixer and stream threads.

#include <cstdint>

#include "platform/sound/SoundKit.h"

namespace zyn {

/// The kit's pool: one block of the game heap.
inline constexpr uint32_t kSoundPoolBytes = 0x2500000;
inline constexpr uint32_t kSoundPoolAlignment = 2048;
inline constexpr int32_t kSoundSoftwareChannels = 48;
inline constexpr int32_t kSoundVirtualChannels = 512;
inline constexpr uint32_t kSoundInitFlags = 0x200080;
inline constexpr int32_t kSoundDecoders = 48;

/// Holder of the global SFX-reverb unit under the master channel group.
class GlobalReverb {
 public:
  explicit GlobalReverb(KitDsp* unit) : unit_(unit) {}
  KitDsp* Unit() const { return unit_; }

 private:
  KitDsp* unit_;
};

/// The sound system's globals.
struct SoundSystemState {
  SoundKit* kit = nullptr;  // null before start-up and after shutdown
  bool initialised = false;
  void* pool = nullptr;
  int32_t speakerMode = kKitSpeakerStereo;
  int32_t outputRate = 0;
  KitChannelGroup* masterGroup = nullptr;
  GlobalReverb* reverb = nullptr;
};
SoundSystemState& GetSoundSystem();

/// The whole start-up: the kit, then the sound parts' tables.
void InitSound();
/// The kit's start-up with its fallbacks (the last one fatal).
void InitSoundEngine();
/// Driver selection (again on a device change).
void InitAudio();
/// The kit's system callback: type 0 re-runs InitAudio. Always 0.
KitResult OnAudioDeviceChanged(SoundKit* kit, int32_t type, void* data1, void* data2);
/// Exercises the pool once after start-up.
void WarmUpSoundEngine();
/// Steps the open multiplexed streams.
void UpdateSoundStreams(float dt);
/// The per-frame sound step, in its fixed order.
void UpdateSound(float dt);
/// The per-player state put back when a script stops a playing cinematic: each local
/// player's listener is reset (and follows its player again), and the players' subtitle
/// slots are emptied so the stopped scene's lines leave the screen.
void ResetCinematicState();
/// The output's native object for the movie player: always null here (no such output).
void* GetSoundOutputHandle();
/// Takes the kit down and gives its pool back.
void ShutdownSoundEngine();

}  // namespace zyn
