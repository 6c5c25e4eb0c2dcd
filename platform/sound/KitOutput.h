#pragma once
// Where the kit's mixed blocks go. The auto output is a device (the sound card through SDL,
// or a scripted device in tests); the no-sound output has no device: the kit mixes inside
// Update as far as its clock hook says time has passed, and drops the blocks.
//
//   output->Open(driver, 48000, 2, 1024, &SoundKit::MixForDevice, kit);
//   ... the device's thread calls the mix function for each block ...
//   output->Close();

#include <cstdint>
#include <string>

#include "platform/sound/KitResult.h"

namespace zyn {

/// What a driver (an output device) reports.
struct KitDriver {
  std::string name;
  uint32_t caps = 0;      // kKitCapsHardwareEmulated
  int32_t channels = 2;   // the device's channels; the speaker mode follows them
  int32_t minFrequency = 8000;
  int32_t maxFrequency = 48000;
};

/// Fills one block of interleaved float frames.
using KitMixFunction = void (*)(void* kit, float* out, uint32_t frames);

class KitOutputDevice {
 public:
  virtual ~KitOutputDevice() = default;
  virtual int32_t DriverCount() = 0;
  /// The driver's facts; index below DriverCount.
  virtual KitDriver Driver(int32_t index) = 0;
  /// Opens the device, not yet calling `mix`; kKitErrOutputInit when it will not open in that mode.
  virtual KitResult Open(int32_t driver, int32_t rate, int32_t channels, uint32_t blockFrames, KitMixFunction mix,
                         void* kit) = 0;
  /// Starts calling `mix` on the device's own thread. The kit calls it without holding its lock,
  /// since `mix` takes that lock while the device holds its own.
  virtual void Play() {}
  virtual void Close() = 0;
  /// True once when devices came or went since the last call.
  virtual bool TakeDeviceChange() = 0;
  /// The rate the device really runs at after Open.
  virtual int32_t OpenedRate() const = 0;
};

/// The sound card through SDL (drivers are SDL's output devices; none on a machine without
/// sound, and none in a test process that names no SDL_AUDIODRIVER).
KitOutputDevice& GetSdlAudioOutput();

}  // namespace zyn
