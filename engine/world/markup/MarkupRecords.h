#pragma once
// The loaded forms of markups: the data record (a model's markup table is an array of them,
// read in place; one is built for each unit markup), its point block, and the markup record
// of a stream unit's data. All are read straight from data, so their addresses are 32-bit
// words and their layouts are fixed.
//
//   const zyn::MarkupData& data = table[i];
//   if (data.points) { int32_t n = data.points->count; zyn::Vector3 p = data.points->Points()[0]; }

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct Markup;
struct TraversalData;

/// A count, padding to 16 bytes, then `count` points of four floats.
struct MarkupPointBlock {
  int32_t count;
  uint32_t padding[3];

  /// The points that follow the header.
  Vector3* Points() { return reinterpret_cast<Vector3*>(this + 1); }
  const Vector3* Points() const { return reinterpret_cast<const Vector3*>(this + 1); }
};
static_assert(sizeof(MarkupPointBlock) == 16);

/// A markup's data record.
struct MarkupData {
  /// The frame keeps only its rotation about z.
  static constexpr uint32_t kYawOnlyFrame = 1u << 28;
  /// Flags come from the type table.
  static constexpr uint8_t kKindTypeFlags = 0;
  /// The type byte comes from the unit record's extra data.
  static constexpr uint8_t kKindExtraType = 1;

  uint32_t reserved[3];
  uint8_t unread1[28];
  /// Flags to start from; 0 takes them from the type.
  uint32_t flags;
  int16_t introId;
  int16_t markupId;
  /// The owner's segment matrix that is the markup frame.
  int16_t boneIndex;
  uint8_t kind;
  uint8_t type;
  uint32_t frameBits;
  uint8_t unread2[4];
  float centre[3];
  /// Relative to the centre.
  float boxMinimum[3];
  float boxMaximum[3];
  /// Null for box markups.
  Ptr32<MarkupPointBlock> points;
  /// Read by the game's rules.
  Ptr32<const void> extra;
};
static_assert(sizeof(MarkupData) == 104);
static_assert(offsetof(MarkupData, flags) == 40);
static_assert(offsetof(MarkupData, markupId) == 46);
static_assert(offsetof(MarkupData, kind) == 50);
static_assert(offsetof(MarkupData, frameBits) == 52);
static_assert(offsetof(MarkupData, centre) == 60);
static_assert(offsetof(MarkupData, boxMinimum) == 72);
static_assert(offsetof(MarkupData, boxMaximum) == 84);
static_assert(offsetof(MarkupData, points) == 96);
static_assert(offsetof(MarkupData, extra) == 100);

/// One point of a unit markup record: the position, then data the manager does not read.
struct UnitMarkupPoint {
  float position[3];
  uint8_t unread[20];
};
static_assert(sizeof(UnitMarkupPoint) == 32);

/// A markup record of a stream unit's data.
struct UnitMarkupRecord {
  /// Frame bit: the frame keeps only its rotation about z.
  static constexpr uint8_t kYawOnlyFrame = 1u << 4;
  /// The type whose first and last points are a box's corners.
  static constexpr uint8_t kBoxType = 10;

  /// Row-major placement matrix (loaded data: not aligned for the math type).
  float placement[4][4];
  uint8_t unread1[8];
  int16_t markupId;
  int16_t introId;
  uint8_t kind;
  uint8_t type;
  uint8_t unread2[4];
  uint8_t frameBits;
  uint8_t unread3[1];
  /// The markup's traversal data (null: it has none), a word of bytes the engine leaves unread.
  Ptr32<const TraversalData> traversal;
  uint8_t unread4[32];
  /// For kind 1 the first byte is the type; the game reads widths from it.
  Ptr32<const uint8_t> extra;
  int32_t pointCount;
  Ptr32<const UnitMarkupPoint> points;
  /// The unit part the markup belongs to.
  uint32_t key;
  /// The markup made from this record, written back at creation.
  Ptr32<Markup> markup;
};
static_assert(sizeof(UnitMarkupRecord) == 140);
static_assert(offsetof(UnitMarkupRecord, markupId) == 72);
static_assert(offsetof(UnitMarkupRecord, kind) == 76);
static_assert(offsetof(UnitMarkupRecord, frameBits) == 82);
static_assert(offsetof(UnitMarkupRecord, traversal) == 84);
static_assert(offsetof(UnitMarkupRecord, extra) == 120);
static_assert(offsetof(UnitMarkupRecord, pointCount) == 124);
static_assert(offsetof(UnitMarkupRecord, points) == 128);
static_assert(offsetof(UnitMarkupRecord, key) == 132);
static_assert(offsetof(UnitMarkupRecord, markup) == 136);

}  // namespace zyn
