#pragma once
// The extra resource sections of scene cells and units: a stream group's section is requested
// as "StreamGroups\<name>.drm", its items take their data tables when it arrives, and it is
// released again, with the streaming callbacks told at both ends.
//
//   zyn::RequestStreamGroupSection(entry);   // completion: OnStreamGroupLoaded
//   zyn::ReleaseStreamGroupSection(entry);
//
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class ResolveObject;

/// An object of a loaded stream-group section; its record's flag word is the record's first.
struct StreamGroupObject {
  static constexpr uint32_t kRecordFlag = 0x4;
  Ptr32<const uint32_t> record;  ///< null when the object has no record
};

/// One 16-byte entry of an item's data table: the index word becomes the object's address.
struct StreamGroupTableEntry {
  static constexpr uint32_t kHasFlaggedRecord = 0x1;
  uint32_t object;  ///< the object-table index, then the object (a 32-bit address)
  uint32_t flags;
  uint32_t words[2];
};
static_assert(sizeof(StreamGroupTableEntry) == 16);

/// The object table of a loaded section.
struct StreamGroupObjectTable {
  const Ptr32<StreamGroupObject>* objects = nullptr;
  uint32_t count = 0;
};

/// An item of a stream group (the resource system's).
class StreamGroupItem {
 public:
  virtual ~StreamGroupItem() = default;
  /// The id of the item's data table in the data-table section.
  virtual uint32_t SectionId() const = 0;
  /// The loaded section's object table (asked of the first item).
  virtual StreamGroupObjectTable ObjectTable() const = 0;
  /// The item takes its rewritten data table.
  virtual void TakeDataTable(StreamGroupTableEntry* entries, uint32_t count) = 0;
  /// The group's section is about to be released.
  virtual void Unload() = 0;
};

struct StreamGroupEntry {
  uint32_t itemCount = 0;
  StreamGroupItem** items = nullptr;
  const char* name = nullptr;        ///< the section's name; null for none
  ResolveObject* request = nullptr;  ///< null until requested
};

/// The section type of data tables.
inline constexpr uint32_t kDataTableSectionType = 7;

void RequestStreamGroupSection(StreamGroupEntry& entry);
/// The section's completion (the entry is the user word).
void OnStreamGroupLoaded(StreamGroupEntry& entry);
void ReleaseStreamGroupSection(StreamGroupEntry& entry);

}  // namespace zyn
