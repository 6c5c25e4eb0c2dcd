#pragma once
// An object's network values as its data stores them: one record appended to the object
// data (the project's own place for it; the object data's word at +200 points at it, null
// for an object without network values). Loading checks it and turns it into the
// ObjectNetProperties instances read.
//
//   zyn::ObjectNetProperties values;
//   zyn::ReadObjectNetRecord(*data->netRecord, values);   // a broken divisor or tolerance mended

#include <cstddef>
#include <cstdint>

namespace zyn {

struct ObjectNetProperties;

/// The stored record (20 bytes, little-endian words).
struct StoredObjectNetRecord {
  /// Bits of a synchronisation group byte: the group is synchronised; its x, y and z axes;
  /// the other axes keep their own values.
  static constexpr uint8_t kGroupEnabled = 0x01;
  static constexpr uint8_t kGroupAxisX = 0x02;
  static constexpr uint8_t kGroupAxisY = 0x04;
  static constexpr uint8_t kGroupAxisZ = 0x08;
  static constexpr uint8_t kGroupKeep = 0x10;
  static constexpr uint8_t kGroupBits = 0x1F;

  uint32_t mode;              ///< +0 0 the player character, 1 or 2 replicated by the host, else none
  uint8_t networkAnimation;   ///< +4 non-zero: animation commands and time reach the duplicas
  uint8_t positionGroup;      ///< +5 the position's group bits
  uint8_t rotationGroup;      ///< +6 the rotation's group bits
  uint8_t reserved7;          ///< +7 0
  float driftTolerance;       ///< +8 seconds
  float followDivisor;        ///< +12 at least 1
  uint32_t overrideObjectId;  ///< +16 the object duplicas are born from; 0 none
};
static_assert(sizeof(StoredObjectNetRecord) == 20);
static_assert(offsetof(StoredObjectNetRecord, positionGroup) == 5 && offsetof(StoredObjectNetRecord, driftTolerance) == 8);
static_assert(offsetof(StoredObjectNetRecord, followDivisor) == 12 &&
              offsetof(StoredObjectNetRecord, overrideObjectId) == 16);

/// The values instances read: a follow divisor below 1 (or not a number) becomes 1, a drift
/// tolerance that is negative or not finite 0, group bits beyond the five named ones are
/// ignored. False when anything had to be mended.
bool ReadObjectNetRecord(const StoredObjectNetRecord& stored, ObjectNetProperties& out);

}  // namespace zyn
