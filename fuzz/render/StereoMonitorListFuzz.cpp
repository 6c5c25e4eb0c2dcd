// Feeds arbitrary text to the stereo monitor list reader: no crash, no read outside the text,
// and every entry kept holds three capitals, a non-zero size and a 0/1 odd flag, within the
// entry limit. The text is copied into a block of exactly its size for AddressSanitizer.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/render/dx11/StereoMonitors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<char[]> text(new char[size]);
  if (size != 0) std::memcpy(text.get(), data, size);
  const zyn::StereoMonitorList list = zyn::ParseStereoMonitorList(text.get(), size);
  if (list.size() > zyn::kMaxStereoMonitors) std::abort();
  for (const zyn::StereoMonitorEntry& entry : list) {
    for (int i = 0; i < 3; ++i) {
      if (entry.manufacturer[i] < 'A' || entry.manufacturer[i] > 'Z') std::abort();
    }
    if (entry.manufacturer[3] != '\0' || entry.nativeWidth == 0 || entry.nativeHeight == 0 || entry.odd > 1) {
      std::abort();
    }
  }
  return 0;
}
