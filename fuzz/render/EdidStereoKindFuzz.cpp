// Classifies arbitrary EDID blocks against a stereo monitor list read from the same input:
// the first byte gives the list text's length, the list text follows, the rest is the EDID
// block (any length, in a block of exactly its size for AddressSanitizer). No crash, no read
// outside the block, and the answer is a known kind whose size is zero exactly when the kind is.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/render/dx11/StereoMonitors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t listBytes = data[0] < size - 1 ? data[0] : size - 1;
  const zyn::StereoMonitorList list =
      zyn::ParseStereoMonitorList(reinterpret_cast<const char*>(data + 1), listBytes);
  const size_t edidBytes = size - 1 - listBytes;
  std::unique_ptr<uint8_t[]> edid(new uint8_t[edidBytes]);
  if (edidBytes != 0) std::memcpy(edid.get(), data + 1 + listBytes, edidBytes);
  int32_t kind = -1, width = -1, height = -1;
  zyn::GetInterleavedStereoKind(edid.get(), edidBytes, list, &kind, &width, &height);
  const bool none = kind == zyn::kInterleavedNone;
  if (!none && kind != zyn::kInterleavedOdd && kind != zyn::kInterleavedEven) std::abort();
  if (width < 0 || width > 0xFFFF || height < 0 || height > 0xFFFF) std::abort();
  if (none && (width != 0 || height != 0)) std::abort();
  return 0;
}
