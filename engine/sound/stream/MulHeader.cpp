#include "engine/sound/stream/MulHeader.h"

namespace zyn {

const char* CheckMulHeader(const MulHeader& header) {
  if (header.channelCount > kMulMaxChannels) return "more than 12 channels";
  // The last channelCount position slots are the channels' data sizes, not markers.
  if (header.markerCount >= kMulMarkerSlots - header.channelCount) return "markers overlap the channel sizes";
  if (header.HasAudio() && header.sampleRate == 0) return "audio without a sample rate";
  return nullptr;
}

}  // namespace zyn
