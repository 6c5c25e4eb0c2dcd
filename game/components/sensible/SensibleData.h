#pragma once
// The sensing record of an object's data: the points NPC senses aim at, the default range
// and second value, and which point is current. Loaded data, read in place.
//
//   const auto* data = static_cast<const zyn::SensibleData*>(component.definition);
//   for (const zyn::SensiblePoint& p : data->Points()) ... p.flags & zyn::kSensibleKind2

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"

namespace zyn {

/// Bits of a sensible point's flags byte: the kinds the queries ask for.
inline constexpr uint8_t kSensibleKind1 = 0x01;
inline constexpr uint8_t kSensibleKind2 = 0x02;
inline constexpr uint8_t kSensibleKind4 = 0x04;
inline constexpr uint8_t kSensibleKind8 = 0x08;
inline constexpr uint8_t kSensibleKind16 = 0x10;

/// One point (32 bytes).
struct SensiblePoint {
  uint32_t anchor;     ///< +0 resolved to a world position by the NPC targeting routine
  float heightOffset;  ///< +4 added to the resolved z
  float radius;        ///< +8
  uint8_t unused0[8];  ///< +12
  uint8_t flags;       ///< +20 kSensibleKind bits
  uint8_t unused1[11];
};
static_assert(sizeof(SensiblePoint) == 32);
static_assert(offsetof(SensiblePoint, flags) == 20);

/// The record (32 bytes).
struct SensibleData {
  uint32_t firstWord;            ///< +0 0: no usable data; byte 2 marks a grapple point
  Ptr32<const char> name;        ///< +4
  float range;                   ///< +8
  float secondValue;             ///< +12
  Ptr32<const SensiblePoint> points;  ///< +16
  uint16_t pointCount;           ///< +20
  uint16_t unused0;
  uint32_t fixedPoint;           ///< +24 the anchor used without the point list
  uint8_t useList;               ///< +28 non-zero: the current point comes from the list
  uint8_t unused1;
  int16_t currentIndex;          ///< +30 -1 none

  /// The points; empty without a list.
  std::span<const SensiblePoint> Points() const {
    return points == nullptr ? std::span<const SensiblePoint>{} : std::span<const SensiblePoint>(points.Get(), pointCount);
  }
};
static_assert(sizeof(SensibleData) == 32);
static_assert(offsetof(SensibleData, points) == 16);
static_assert(offsetof(SensibleData, currentIndex) == 30);

}  // namespace zyn
