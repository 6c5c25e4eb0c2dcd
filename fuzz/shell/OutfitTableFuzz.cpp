// The outfit table read in place from fuzzed bytes whose marked words the loader's relocation
// turns into addresses inside (or just past) the block: a table is taken or refused whole, and
// every look-up of a taken one stays inside the block.
//
// Input: 8 bytes of look-up (object id, index and variant as bytes, variant sign), then the
// table.
#include <cstdint>
#include <cstring>

#include "fuzz/LowBlock.h"
#include "game/shell/outfit/OutfitTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kLookUp = 8;
  if (size < kLookUp || size > (1u << 14)) return 0;
  uint32_t objectId;
  std::memcpy(&objectId, data, sizeof objectId);
  const int32_t index = static_cast<int8_t>(data[4]);
  const int32_t variant = data[7] != 0 ? -1 : static_cast<int32_t>(data[5]) + 256 * data[6];
  const size_t tableSize = size - kLookUp;
  const fuzz::LowBlock block(data + kLookUp, tableSize);
  block.RelocateMarkedWords(tableSize);
  const zyn::OutfitTable table(block.get(), static_cast<uint32_t>(tableSize));
  if (!table.IsValid()) return 0;
  for (int32_t probe = -1; probe <= index; ++probe) {
    const zyn::OutfitVariant* found = table.Find(objectId, probe, variant);
    if (found == nullptr) continue;
    const auto* at = reinterpret_cast<const uint8_t*>(found);
    if (at < block.get() || at + sizeof *found > block.get() + tableSize) __builtin_trap();
    volatile uint16_t outfit = found->outfitObject;
    (void)outfit;
  }
  return 0;
}
