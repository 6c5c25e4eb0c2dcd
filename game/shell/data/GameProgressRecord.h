#pragma once
// The game-progress record: the values the reward natives, the unlockables and the loadout
// screen's entry read, loaded at start-up from the bank the game flow chooses. The landed
// game-flow data names no such bank yet, so nothing is loaded and every reader answers as
// without a record; a loader hands its bytes over once they are read.
//
//   if (const zyn::GameProgressRecord* progress = zyn::GetGameProgressRecord()) id = progress->firstId;
//   zyn::SetGameProgressRecord(bytes, size);   // false (none kept) when too short

#include <cstddef>
#include <cstdint>

namespace zyn {

struct GameProgressRecord {
  int32_t firstValue = 0;  ///< the first reward value
  uint32_t reserved4 = 0;
  int32_t thirdValue = 0;
  uint32_t reserved12 = 0;
  int32_t fifthValue = 0;  ///< the second reward value
  uint32_t reserved20[3] = {};
  uint32_t unlockablesDataId = 0;  ///< the data resource of the unlockables
  uint8_t reserved36[10] = {};
  uint16_t firstId = 0;  ///< the loadout screen's game-flow id of the first source
  uint8_t reserved48[4] = {};
  uint16_t secondId = 0;  ///< that of the second source
  uint16_t reserved54 = 0;
};
static_assert(offsetof(GameProgressRecord, thirdValue) == 8);
static_assert(offsetof(GameProgressRecord, fifthValue) == 16);
static_assert(offsetof(GameProgressRecord, unlockablesDataId) == 32);
static_assert(offsetof(GameProgressRecord, firstId) == 46);
static_assert(offsetof(GameProgressRecord, secondId) == 52);
static_assert(sizeof(GameProgressRecord) == 56);

/// The loaded record; null without one.
const GameProgressRecord* GetGameProgressRecord();
/// Keeps a copy of the record that `size` bytes at `bytes` hold; false, and no record kept,
/// when they are too few (or null, which forgets the record).
bool SetGameProgressRecord(const void* bytes, uint32_t size);

}  // namespace zyn
