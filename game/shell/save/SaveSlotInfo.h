#pragma once
// The 40-byte description of a save slot, as stored at the start of every saved-state
// record and after the record in every game save file.
//
//   zyn::SaveSlotInfo info;
//   info.Clear();                       // date 1601-01-01, everything else zero
//   FillDate(&info);                    // the storage manager stamps the local time

#include <cstddef>
#include <cstdint>

namespace zyn {

struct SaveSlotInfo {
  uint32_t fileTimeLow;       // local time as a FILETIME (100 ns since 1601-01-01)
  uint32_t fileTimeHigh;
  uint16_t year;              // 1601 when empty
  uint16_t millisecond;
  uint8_t month;
  uint8_t dayOfWeek;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t reserved0[2];
  uint32_t playTimeSeconds;   // total play time
  uint32_t region;            // region of the player
  uint8_t corrupted;          // set by a failed slot check
  uint8_t reserved1[3];
  float completionPercent;
  uint8_t reserved2[4];       // zero

  /// The empty slot: date 1601-01-01, all else zero.
  void Clear();
};

static_assert(sizeof(SaveSlotInfo) == 40);
static_assert(offsetof(SaveSlotInfo, year) == 8);
static_assert(offsetof(SaveSlotInfo, month) == 12);
static_assert(offsetof(SaveSlotInfo, second) == 17);
static_assert(offsetof(SaveSlotInfo, playTimeSeconds) == 20);
static_assert(offsetof(SaveSlotInfo, region) == 24);
static_assert(offsetof(SaveSlotInfo, corrupted) == 28);
static_assert(offsetof(SaveSlotInfo, completionPercent) == 32);

/// Bytes at the start of a slot info that a checkpoint copies into the record: the date
/// block and the play time.
constexpr uint32_t kSlotInfoHeadBytes = 24;

inline void SaveSlotInfo::Clear() {
  *this = SaveSlotInfo{};
  year = 1601;
  month = 1;
  day = 1;
}

}  // namespace zyn
