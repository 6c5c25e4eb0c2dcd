#pragma once
// The sound kit's numbers: sound modes, sample formats, speaker modes, outputs, unit types,
// and what the program tells the kit about a sound it creates.

#include <cstdint>

namespace zyn {

// Sound modes (bits, ORed).
inline constexpr uint32_t kKitModeLoopOff = 0x1;
inline constexpr uint32_t kKitModeLoopNormal = 0x2;
inline constexpr uint32_t kKitModeLoopBidi = 0x4;
inline constexpr uint32_t kKitMode2D = 0x8;
inline constexpr uint32_t kKitMode3D = 0x10;
inline constexpr uint32_t kKitModeHardware = 0x20;
inline constexpr uint32_t kKitModeSoftware = 0x40;
inline constexpr uint32_t kKitModeStream = 0x80;
inline constexpr uint32_t kKitModeDecompressAtLoad = 0x100;
inline constexpr uint32_t kKitModeCompressedSample = 0x200;
inline constexpr uint32_t kKitModeOpenMemory = 0x800;
inline constexpr uint32_t kKitModeOpenRaw = 0x1000;
inline constexpr uint32_t kKitModeNonBlocking = 0x10000;
inline constexpr uint32_t kKitModeHeadRelative = 0x40000;
inline constexpr uint32_t kKitModeIgnoreTags = 0x2000000;
inline constexpr uint32_t kKitModeLowMemory = 0x8000000;
inline constexpr uint32_t kKitModeOpenMemoryPoint = 0x10000000;

/// Sample formats a codec reports.
enum class KitFormat : uint8_t { kNone, kPcm8, kPcm16, kPcm24, kPcm32, kPcmFloat, kImaAdpcm, kMpeg };
/// Bytes of one sample of one channel, 0 for compressed formats.
uint32_t KitFormatBytes(KitFormat format);
/// One PCM sample of that format (8-bit signed) as 16 bits.
int16_t KitSampleToPcm16(const uint8_t* sample, KitFormat format);

/// Output types: chosen by the kit, no sound, and the one whose handle the movie player takes.
inline constexpr int32_t kKitOutputAuto = 0;
inline constexpr int32_t kKitOutputNoSound = 2;
inline constexpr int32_t kKitOutputDirectSound = 6;

/// Speaker modes and their channel counts.
inline constexpr int32_t kKitSpeakerRaw = 0;
inline constexpr int32_t kKitSpeakerMono = 1;
inline constexpr int32_t kKitSpeakerStereo = 2;
inline constexpr int32_t kKitSpeakerQuad = 3;
inline constexpr int32_t kKitSpeakerSurround = 4;
inline constexpr int32_t kKitSpeaker5Point1 = 5;
inline constexpr int32_t kKitSpeaker7Point1 = 6;
/// Output channels of a speaker mode (stereo for an unknown one).
int32_t KitSpeakerChannels(int32_t speakerMode);
/// The speaker mode that fits a device's channel count.
int32_t KitSpeakerModeFor(int32_t channels);

/// Driver capabilities: the device is emulated in software.
inline constexpr uint32_t kKitCapsHardwareEmulated = 0x2;
/// Init flag: channels at volume 0 become virtual.
inline constexpr uint32_t kKitInitVolumeZeroVirtual = 0x80;

/// Unit types.
enum KitDspType : int32_t {
  kKitDspUnknown = 0,
  kKitDspMixer = 1,
  kKitDspOscillator = 2,
  kKitDspLowpass = 3,
  kKitDspItLowpass = 4,
  kKitDspHighpass = 5,
  kKitDspEcho = 6,
  kKitDspFlange = 7,
  kKitDspDistortion = 8,
  kKitDspNormalize = 9,
  kKitDspParamEq = 10,
  kKitDspPitchShift = 11,
  kKitDspChorus = 12,
  kKitDspReverb = 13,
  kKitDspItEcho = 16,
  kKitDspCompressor = 17,
  kKitDspSfxReverb = 18,
  kKitDspLowpassSimple = 19,
  kKitDspProgram = 100,  // made by the program with a read callback
  kKitDspChannel = 101,  // a channel's head: its resampled sound
};

/// Time units for positions.
inline constexpr uint32_t kKitTimePcm = 0x2;
inline constexpr uint32_t kKitTimeRawBytes = 0x8;

/// Channel callback types.
inline constexpr int32_t kKitChannelEnd = 0;
inline constexpr int32_t kKitChannelVirtualChange = 1;
/// System callback type: the list of devices changed.
inline constexpr int32_t kKitSystemDeviceListChanged = 0;

/// What the program tells the kit about a sound it creates (the fields it gives).
struct KitCreateInfo {
  uint32_t length = 0;  // bytes of the data in memory, or of raw data
  int32_t channels = 0;
  int32_t defaultFrequency = 0;
  KitFormat format = KitFormat::kNone;  // raw data
  int32_t suggestedType = 0;
  void* userData = nullptr;
  const int32_t* inclusionList = nullptr;  // sub-sounds to load, or null for all
  int32_t inclusionCount = 0;
  int32_t subSoundCount = 0;
  int32_t channelOrder = 0;  // forced layout: 1 all mono, 2 all stereo, 3 5.1 in that order
};

/// The most channels of one frame a codec reads.
inline constexpr int32_t kKitMaxReadChannels = 8;

/// One sample as a codec describes it.
struct KitWaveFormat {
  char name[32] = {};
  KitFormat format = KitFormat::kPcm16;
  int32_t channels = 1;
  int32_t readChannels = 0;  // channels of each frame Read gives (0: channels); the extra ones are silent
  int32_t frequency = 0;
  uint32_t lengthPcm = 0;    // samples per channel
  uint32_t lengthBytes = 0;  // stored bytes
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;
  uint32_t mode = 0;         // loop and layout bits
  uint32_t blockAlign = 0;
  uint32_t channelMask = 0;
};

/// A sound's defaults.
struct KitSoundDefaults {
  float frequency = 0.0f;
  float volume = 1.0f;
  float pan = 0.0f;
  int32_t priority = 128;
};

}  // namespace zyn
