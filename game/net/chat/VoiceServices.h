#pragma once
// What voice chat asks of the machine around it: the store client's voice (its user, the
// codec's rate, recording, the captured packets and their decompression), the sound kit's
// voice stream whose read callback mixes the speakers on the mixer's thread, the player's
// talk settings, the game clock and the menu state. The least default has no store user,
// so voice chat never opens and nothing is recorded, sent or played.
//
//   zyn::VoiceServices& services = zyn::GetVoiceServices();
//   if (services.IsStoreUserAvailable()) rate = services.OptimalSampleRate();

#include <cstddef>
#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The voice stream's read callback: fills `length` bytes of 16-bit mono at `out`.
using VoiceMixFunction = void (*)(void* user, uint8_t* out, size_t length);

/// The player's talk settings, read at every voice step.
struct VoiceTalkInput {
  bool pushToTalk = true;   // the profile's push-to-talk option
  bool talkHeld = false;    // the talk action is held
  float volume = 1.0f;      // the profile's voice volume
};

enum class VoiceDecode { kOk, kBufferTooSmall, kFailed };

/// The voice stream's shape: one channel of 16-bit samples at `sampleRate`, `lengthBytes`
/// long, decoding `decodeSamples` samples at a time.
struct VoiceStreamShape {
  uint32_t sampleRate = 0;
  size_t lengthBytes = 0;
  size_t decodeSamples = 0;
};

class VoiceServices {
 public:
  virtual ~VoiceServices() = default;
  virtual bool IsStoreUserAvailable() = 0;
  virtual uint32_t OptimalSampleRate() = 0;
  virtual void SetRecording(bool on) = 0;
  /// Whether captured voice waits to be fetched.
  virtual bool IsVoiceAvailable() = 0;
  /// Fetches captured compressed voice into `out`; the bytes written (0: none).
  virtual size_t FetchVoice(uint8_t* out, size_t capacity) = 0;
  /// Decompresses a packet into 16-bit samples at `sampleRate`; with kBufferTooSmall,
  /// `*written` is the bytes it needs.
  virtual VoiceDecode Decompress(const uint8_t* in, size_t count, uint8_t* out, size_t capacity,
                                 uint32_t sampleRate, size_t* written) = 0;
  /// Creates and plays the looping voice stream; false when the kit refuses it.
  virtual bool StartStream(const VoiceStreamShape& shape, VoiceMixFunction mix, void* user) = 0;
  virtual void SetStreamVolume(float volume) = 0;
  /// Stops the stream; no read callback runs after it returns.
  virtual void StopStream() = 0;
  virtual VoiceTalkInput ReadTalkInput() = 0;
  /// The game clock in milliseconds.
  virtual uint32_t Now() = 0;
  /// The menu manager's current state id; -1 for none.
  virtual int32_t CurrentMenuState() = 0;
};

ServiceSlot<VoiceServices>& VoiceServicesSlot();
inline VoiceServices& GetVoiceServices() { return VoiceServicesSlot().Get(); }

}  // namespace zyn
