#pragma once
// The objectives' save block: a 16-byte head (the save entry's own head word, a reserved
// word, the objective count, the current primary objective's id) and one 24-byte row per
// objective. Little-endian, as every save block.

#include <cstdint>

namespace zyn {

struct ObjectiveSaveHead {
  uint32_t entryHead;  ///< written by the save code
  uint32_t reserved;   ///< 0
  uint32_t count;
  uint32_t currentId;
};
static_assert(sizeof(ObjectiveSaveHead) == 16);

struct ObjectiveSaveRow {
  uint32_t id;
  int32_t state;
  int32_t count;
  float mapX;
  float mapY;
  uint32_t unitId;
};
static_assert(sizeof(ObjectiveSaveRow) == 24);

}  // namespace zyn
