#pragma once
// The loaded layouts of barks: a speaking object's VocalData (its "BarkComponent"
// definition), the BarkTable data resources with their entries and group lists, and the
// bark group definitions of the global sound data. Every count and pointer is checked
// against what was read before use: a table that does not fit is not used.
//
//   const BarkTable* table = zyn::FindBarkTable(id);      // null: unknown or broken
//   const BarkEntry* entry = zyn::BarkAt(*table, index);  // null past the count

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// Bark priorities: a smaller number is more important.
inline constexpr uint32_t kNoBarkPriority = 0x7FFFFFFF;
inline constexpr uint32_t kNeverInterruptedPriority = 0xFFFFFFFF;
/// A group list's index that names no bark.
inline constexpr uint32_t kNoBarkIndex = 0xFFFFFFFF;

struct BarkEntry {
  uint32_t soundId;          // +0 the data resource of the line's sound
  uint8_t enabled;           // +4
  uint8_t measureWholeLine;  // +5 forces the loudness measuring while it plays
  uint8_t reserved6[2];
  Ptr32<const char> name;    // +8 shown in the arbitration messages
  uint32_t priority;         // +12
  float speakerDelay;        // +16 seconds before the same speaker repeats it
  float globalDelay;         // +20 seconds before anyone repeats it
};
static_assert(sizeof(BarkEntry) == 24);
static_assert(offsetof(BarkEntry, name) == 8 && offsetof(BarkEntry, globalDelay) == 20);

struct BarkGroupList {
  uint8_t group;                  // +0
  uint8_t reserved1[3];
  Ptr32<const uint32_t> indices;  // +4 bark indices (kNoBarkIndex: none)
  uint32_t count;                 // +8
  uint8_t reserved12[4];
};
static_assert(sizeof(BarkGroupList) == 16);
static_assert(offsetof(BarkGroupList, indices) == 4 && offsetof(BarkGroupList, count) == 8);

struct BarkTable {
  uint32_t barkCount;                 // +0
  Ptr32<const BarkEntry> barks;       // +4
  Ptr32<const BarkGroupList> groups;  // +8
  uint32_t groupListCount;            // +12
};
static_assert(sizeof(BarkTable) == 16);

struct VocalData {
  uint32_t barkTableId;        // +0
  int16_t attachment;          // +4 segment the voice sounds from, -1 none
  uint8_t measuringOn;         // +6 loudness measuring at start
  uint8_t reserved7;
  float holdTime;              // +8 seconds the level lingers after the line goes quiet
  float levelScale;            // +12
  uint16_t talkingVariable;    // +16 symbol of the instance variable with the talking flag
  uint16_t levelVariable;      // +18 symbol of the instance variable with the level
  uint32_t startEvent;         // +20 0: none
  uint32_t stopEvent;          // +24 0: none
  uint32_t ownBarkCount;       // +28
  Ptr32<const BarkEntry> ownBarks;  // +32 played by index by object events
};
static_assert(sizeof(VocalData) == 36);
static_assert(offsetof(VocalData, holdTime) == 8 && offsetof(VocalData, talkingVariable) == 16 &&
              offsetof(VocalData, startEvent) == 20 && offsetof(VocalData, ownBarks) == 32);

struct BarkGroupDef {
  uint32_t maxActive;       // +0
  float coolDown;           // +4 seconds
  uint32_t priority;        // +8
  Ptr32<const char> name;   // +12 null: "unknown"
  float queueTime;          // +16 seconds a blocked bark may wait
};
static_assert(sizeof(BarkGroupDef) == 20);

inline constexpr const char* kBarkComponentName = "BarkComponent";

/// True when a table of `size` bytes holds its entries, their names and its group lists
/// with their index arrays.
bool BarkTableFits(const BarkTable* table, uint32_t size);
/// The checked table of a data resource; null when unknown, not ready or broken.
const BarkTable* FindBarkTable(uint32_t id);
/// The entry `index` of a table, or null past its count.
const BarkEntry* BarkAt(const BarkTable& table, uint32_t index);
/// True when a VocalData and its own barks lie inside the object's section.
bool VocalDataFits(const VocalData* data, const void* section, uint32_t size, const char** why);

}  // namespace zyn
