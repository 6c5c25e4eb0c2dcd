#pragma once
// The base camps' save block (saved-state entry 17): a 20-byte head (the pool's own 8-byte
// block head, the current and forward base camp ids, the entry count) and one 8-byte pair
// per camp, in the registry's iteration order. Little-endian, as every save block.

#include <cstdint>

namespace zyn {

struct BaseCampSaveHead {
  uint32_t poolHead[2];  ///< written by the saved-state pool
  uint32_t currentBaseCamp;
  uint32_t forwardBaseCamp;
  uint32_t count;
};
static_assert(sizeof(BaseCampSaveHead) == 20);

struct BaseCampSavePair {
  uint32_t campId;
  int32_t state;
};
static_assert(sizeof(BaseCampSavePair) == 8);

}  // namespace zyn
