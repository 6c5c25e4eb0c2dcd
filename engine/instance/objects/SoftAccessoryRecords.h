#pragma once
// An object's soft accessory records: the sections its instances may load beside the object
// (a cape, a sling), each kept in the object data with the section it holds and the object
// built from it. A record gives its section back unless it is pinned; the soft accessory
// component and the object's unload release them through the same step.
//
//   if (zyn::ReleaseSoftAccessoryRecord(record)) ...   // its section and object are gone

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class ResolveObject;

/// What an accessory record builds from its section; releasing it is its first operation.
class SoftAccessoryObject {
 public:
  /// Gives the object back (it may delete itself).
  virtual void Release() = 0;

 protected:
  ~SoftAccessoryObject() = default;
};

/// One soft accessory record of the object data (28 bytes, as loaded). The section words and
/// the object pointer are the game's: the object table clears them when the object loads.
struct SoftAccessoryRecord {
  Ptr32<ResolveObject> section;  ///< +0 the section file held, or null
  uint32_t sectionWord;          ///< +4 the reference's second word
  uint32_t pinned;               ///< +8 non-zero: the section stays
  uint32_t further;              ///< +12
  Ptr32<SoftAccessoryObject> object;  ///< +16 built from the section, or null
  uint32_t reserved[2];
};
static_assert(sizeof(SoftAccessoryRecord) == 28);
static_assert(offsetof(SoftAccessoryRecord, pinned) == 8 && offsetof(SoftAccessoryRecord, object) == 16);

/// The most records an object may list: the release walk counts them in a byte.
inline constexpr uint32_t kMaxSoftAccessoryRecords = 255;

/// When the record holds a section and is not pinned: releases its object (when set), drops
/// the section use, clears the section words, the further word and the object, and answers
/// true; otherwise false, with the record untouched.
bool ReleaseSoftAccessoryRecord(SoftAccessoryRecord& record);
/// Zeroes the record.
void ClearSoftAccessoryRecord(SoftAccessoryRecord& record);
/// Stores the 64-bit value in the record's first two words (low word first).
void SetSoftAccessoryRecordValue(SoftAccessoryRecord& record, uint64_t value);
/// Clears the game's words of loaded records (section, second word, object): the file's
/// bytes arrive over them.
void ClearLoadedSoftAccessoryWords(SoftAccessoryRecord* records, uint32_t count);

}  // namespace zyn
