#pragma once
// Loaded collision geometry as model data lays it out: shape description trees (68-byte
// records whose children the loader relocates), primitive records of the four kinds with
// their fields, and marker records.
//
//   std::vector<packer::GeomDescSource> tree = {
//       {.kind = 5, .first = 1, .second = 2},                     // a sweep of
//       {.kind = 0, .parameters1 = {0.5f}},                        //   a sphere
//       {.kind = 7, .parameters2 = {0, 0, 2}}};                    //   along a segment
//   packer::ByteLayout out = packer::WriteGeomDescs(tree);      // record i at i * 68

#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

/// Size of one description record.
inline constexpr uint32_t kGeomDescSize = 68;

struct GeomDescSource {
  int16_t kind = 0;
  float position[3] = {};
  float parameters1[3] = {};
  float parameters2[3] = {};
  float parameters3[3] = {};
  /// Indices of the child records in the same list; -1 for none.
  int first = -1;
  int second = -1;
};

/// Appends the records in order (record i at `at + i * 68`, `at` the first record's offset)
/// with their child words noted as pointers; returns the first record's offset.
uint32_t AppendGeomDescs(ByteLayout& out, const std::vector<GeomDescSource>& records);
/// A layout holding only the records.
ByteLayout WriteGeomDescs(const std::vector<GeomDescSource>& records);

/// The fields every primitive record of kinds 1, 5, 10 and 13 carries.
struct PrimFields {
  uint8_t surfaceType = 0;
  uint8_t group = 0;
  uint8_t subGroup = 0;
  uint8_t modes[4] = {};
  uint32_t userValue = 0;
  /// Kinds 1, 5 and 10: the share of a water volume's buoyancy (signed) and push it takes, in percent.
  int8_t floatPercent = 0;
  uint8_t floatPushPercent = 0;
};

/// Appends a primitive record of kind 1 (sphere), 5 (box), 10 (capsule) or 13 (convex) with
/// its fields; a convex record's description word points at `descOffset` when it is not
/// negative. Returns the record's offset.
uint32_t AppendPrimRecord(ByteLayout& out, uint8_t kind, const PrimFields& fields, int64_t descOffset = -1);
/// Appends a 32-byte marker record with its id and key; returns its offset.
uint32_t AppendMarkerRecord(ByteLayout& out, uint16_t id, uint16_t key);

}  // namespace packer
