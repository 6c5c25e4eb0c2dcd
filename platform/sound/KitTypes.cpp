/*
 * Maps the kit's sample formats and speaker modes to sizes and channel counts, and narrows single
 * PCM samples to 16 bits.
 */
#include "platform/sound/KitTypes.h"

#include <cstring>

namespace zyn {

uint32_t KitFormatBytes(KitFormat format) {
  switch (format) {
    case KitFormat::kPcm8: return 1;
    case KitFormat::kPcm16: return 2;
    case KitFormat::kPcm24: return 3;
    case KitFormat::kPcm32:
    case KitFormat::kPcmFloat: return 4;
    default: return 0;
  }
}

int32_t KitSpeakerChannels(int32_t speakerMode) {
  switch (speakerMode) {
    case kKitSpeakerMono: return 1;
    case kKitSpeakerQuad: return 4;
    case kKitSpeakerSurround: return 5;
    case kKitSpeaker5Point1: return 6;
    case kKitSpeaker7Point1: return 8;
    default: return 2;
  }
}

int32_t KitSpeakerModeFor(int32_t channels) {
  switch (channels) {
    case 1: return kKitSpeakerMono;
    case 4: return kKitSpeakerQuad;
    case 5: return kKitSpeakerSurround;
    case 6: return kKitSpeaker5Point1;
    case 8: return kKitSpeaker7Point1;
    // Two channels, and counts no mode has such as 3 or 7, give stereo.
    default: return kKitSpeakerStereo;
  }
}

int16_t KitSampleToPcm16(const uint8_t* sample, KitFormat format) {
  switch (format) {
    case KitFormat::kPcm8: return static_cast<int16_t>(static_cast<int8_t>(sample[0]) * 256);
    // Little-endian bytes: the lowest is dropped, so 0x123456 becomes 0x1234.
    case KitFormat::kPcm24: return static_cast<int16_t>(sample[1] | sample[2] << 8);
    case KitFormat::kPcm32: return static_cast<int16_t>(sample[2] | sample[3] << 8);
    case KitFormat::kPcmFloat: {
      float value;
      // Copied because the sample may sit at an address not aligned for a float.
      memcpy(&value, sample, 4);
      if (value != value) return 0;  // not a number: silence
      // Clamped before scaling, because converting a float outside int16_t's range is undefined:
      // 1.5 gives 32767, -1.5 gives -32767.
      value = value > 1.0f ? 1.0f : (value < -1.0f ? -1.0f : value);
      return static_cast<int16_t>(value * 32767.0f);
    }
    default: {
      int16_t value;
      memcpy(&value, sample, 2);
      return value;
    }
  }
}

}  // namespace zyn
