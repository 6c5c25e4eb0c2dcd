#pragma once
// The player-progression data: the resident data record of the object the content manager
// chooses for progression (kind 1), loaded once, and the index from id to each of its
// 12-byte records. The whole record is checked when it is loaded and handed down to the
// player's progression queries (zyn::ProgressionData::Current), which read the rest of it.
//
//   zyn::LoadProgressionData();                   // InitGame, once
//   const zyn::ProgressionRecord* record = zyn::FindProgressionRecord(id);
//   const zyn::ProgressionTrait* trait = zyn::ProgressionData::Current().GetItem(n);
//
// Main thread only.

#include <cstdint>

#include "game/shell/data/GlobalBanks.h"

namespace zyn {

/// A 12-byte record of the progression data, found by its id.
struct ProgressionRecord {
  uint32_t id;
  uint32_t words[2];
};
static_assert(sizeof(ProgressionRecord) == 12);

/// Byte offsets in the progression data record: the count and the address of the 12-byte
/// records, in the words between the multiplayer data id at 32 and the first special trait
/// at 46 that the progression queries leave alone.
enum : uint32_t {
  kProgressionRecordCount = 36,
  kProgressionRecords = 40,
};

/// Loads the progression object once (nothing when the content manager names none), builds
/// the index and hands the record down; fatal when it is too short or any of its tables lies
/// outside its data.
void LoadProgressionData();
/// Rebuilds the index over the loaded data's 12-byte records.
void BuildProgressionIndex();
/// The record of an id, null when absent or not loaded.
const ProgressionRecord* FindProgressionRecord(uint32_t id);
/// The progression object and its data record (empty when not loaded).
const ResidentData& GetProgressionData();
/// Forgets the data, its index and the handed-down view (the next LoadProgressionData loads
/// it again).
void ForgetProgressionData();
/// Lets the loaded progression object go and forgets it (a content change).
void UnloadProgressionData();

}  // namespace zyn
