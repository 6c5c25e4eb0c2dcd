// The patch descriptor of a patched archive section as the section patcher uses it: gathered
// in the section's memory, checked against the section, then its ranges applied to patch data
// arriving in pieces and its inline blocks copied. Nothing may be touched outside the section.
// Input: u16 section size - 1, u16 piece size, then the descriptor.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/resource/PatchDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint32_t sectionSize = static_cast<uint32_t>(data[0] | (data[1] << 8)) + 1;
  const uint32_t piece = static_cast<uint32_t>(data[2] | (data[3] << 8)) % 4096 + 1;
  const uint8_t* descriptor = data + 4;
  const size_t available = size - 4;
  uint32_t descriptorSize;
  memcpy(&descriptorSize, descriptor, sizeof(descriptorSize));
  // The patcher refuses a descriptor that cannot sit in its section before gathering it.
  if (descriptorSize < sizeof(zyn::PatchDescriptorHeader) || descriptorSize > sectionSize ||
      descriptorSize > available)
    return 0;
  std::vector<uint8_t> section(sectionSize);
  memcpy(section.data(), descriptor, descriptorSize);
  if (zyn::CheckPatchDescriptor(section.data(), descriptorSize, sectionSize) != nullptr) return 0;
  const std::vector<uint8_t> copy(section.begin(), section.begin() + descriptorSize);

  zyn::PatchDescriptorHeader header;
  memcpy(&header, copy.data(), sizeof(header));
  if (header.patchSize > (1u << 20)) return 0;
  std::vector<uint8_t> patchData(header.patchSize);
  for (uint32_t i = 0; i < header.patchSize; ++i) patchData[i] = static_cast<uint8_t>(i * 31);
  uint32_t rangeIndex = 0;
  for (uint32_t at = 0; at < header.patchSize; at += piece) {
    const uint32_t count = header.patchSize - at < piece ? header.patchSize - at : piece;
    zyn::ApplyPatchRanges(copy.data(), section.data(), patchData.data() + at, count, at, &rangeIndex);
  }
  zyn::ApplyPatchInlineBlocks(copy.data(), section.data());
  return 0;
}
