// A fuzzed effect table walked for foot effects: the first four bytes give the key, the bone,
// the side bits and the direction byte, the rest is the table, copied to a block of exactly
// its size so that a read past it is caught. The walk must end (at the end head, or at the
// table's end) and its plays must lie inside the table.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/player/FootEffects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 4;
  constexpr uint32_t kCapacity = 16;
  if (size < kHeader) return 0;
  const zyn::FootEffectRequest request = {data[0], data[1], static_cast<uint32_t>(data[2]) << 8,
                                          static_cast<int8_t>(data[3])};
  const std::vector<uint8_t> table(data + kHeader, data + size);
  zyn::FootEffectPlay plays[kCapacity];
  const uint32_t count = zyn::CollectFootEffects(table.data(), static_cast<uint32_t>(table.size()), request, plays, kCapacity);
  if (count > kCapacity) std::abort();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* end = table.data() + table.size();
    if (plays[i].instruction > end || plays[i].instructionBytes > static_cast<size_t>(end - plays[i].instruction))
      std::abort();
  }
  return 0;
}
