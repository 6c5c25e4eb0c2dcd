/*
 * Lays out shape description trees, primitive records and marker records at fixed byte offsets in
 * a ByteLayout. Each append function claims fresh space, fills it and returns its offset, which
 * callers use to add further fields or link the record. Links go through Point, which notes the
 * word as a pointer. WriteGeomDescs runs the tree writer on a layout of its own.
 */
#include "tools/packer/objects/physics/CollisionGeometryWriter.h"

#include <cstring>

#include "game/components/water/WaterContacts.h"

namespace packer {
namespace {

constexpr uint32_t kKindOffset = 8;
constexpr uint32_t kPositionOffset = 20;
// Position and the three parameter vectors take 12 bytes each, so 20, 32, 44 and 56 run without a
// gap to the record's end at 68.
constexpr uint32_t kParameterOffsets[3] = {32, 44, 56};
constexpr uint32_t kConvexDescOffset = 108;
constexpr uint32_t kMarkerSize = 32;
constexpr uint32_t kMarkerIdOffset = 4;
constexpr uint32_t kMarkerKeyOffset = 6;

struct PrimOffsets {
  uint32_t size, surfaceType, group, subGroup, modes, userValue;
};

// The default row serves kind 13 and also takes in a kind that no case names.
PrimOffsets OffsetsOf(uint8_t kind) {
  switch (kind) {
    case 1:
      return {40, 2, 3, 4, 36, 28};
    case 5:
      return {80, 50, 51, 52, 68, 60};
    case 10:
      return {64, 34, 35, 36, 56, 48};
    default:
      return {128, 86, 87, 88, 104, 96};
  }
}

void PutFloats(ByteLayout& out, uint32_t at, const float (&values)[3]) {
  for (int i = 0; i < 3; ++i) out.Put<float>(at + 4 * i, values[i]);
}

}  // namespace

uint32_t AppendGeomDescs(ByteLayout& out, const std::vector<GeomDescSource>& records) {
  // The whole block is claimed before a record is filled, so a child may stand later in the list
  // than its parent. With the block at 0, record 0 with second = 2 gets its word at 4 pointed at
  // 136.
  const uint32_t first = out.Append(records.size() * kGeomDescSize);
  for (size_t i = 0; i < records.size(); ++i) {
    const GeomDescSource& record = records[i];
    const uint32_t at = first + static_cast<uint32_t>(i) * kGeomDescSize;
    if (record.first >= 0) out.Point(at, first + record.first * kGeomDescSize);
    if (record.second >= 0) out.Point(at + 4, first + record.second * kGeomDescSize);
    out.Put<int16_t>(at + kKindOffset, record.kind);
    PutFloats(out, at + kPositionOffset, record.position);
    PutFloats(out, at + kParameterOffsets[0], record.parameters1);
    PutFloats(out, at + kParameterOffsets[1], record.parameters2);
    PutFloats(out, at + kParameterOffsets[2], record.parameters3);
  }
  return first;
}

ByteLayout WriteGeomDescs(const std::vector<GeomDescSource>& records) {
  ByteLayout out;
  AppendGeomDescs(out, records);
  return out;
}

uint32_t AppendPrimRecord(ByteLayout& out, uint8_t kind, const PrimFields& fields, int64_t descOffset) {
  const PrimOffsets offsets = OffsetsOf(kind);
  const uint32_t at = out.Append(offsets.size);
  out.Put<uint8_t>(at + offsets.surfaceType, fields.surfaceType);
  out.Put<uint8_t>(at + offsets.group, fields.group);
  out.Put<uint8_t>(at + offsets.subGroup, fields.subGroup);
  for (int i = 0; i < 4; ++i) out.Put<uint8_t>(at + offsets.modes + i, fields.modes[i]);
  out.Put<uint32_t>(at + offsets.userValue, fields.userValue);
  // An offset of 0 means the kind has no float bytes, and both percentages are then left out.
  if (const uint32_t floating = zyn::WaterFloatBytesOffset(kind); floating != 0) {
    out.Put<int8_t>(at + floating, fields.floatPercent);
    out.Put<uint8_t>(at + floating + 1, fields.floatPushPercent);
  }
  if (kind == 13 && descOffset >= 0) out.Point(at + kConvexDescOffset, static_cast<uint32_t>(descOffset));
  return at;
}

uint32_t AppendMarkerRecord(ByteLayout& out, uint16_t id, uint16_t key) {
  const uint32_t at = out.Append(kMarkerSize);
  out.Put<uint16_t>(at + kMarkerIdOffset, id);
  out.Put<uint16_t>(at + kMarkerKeyOffset, key);
  return at;
}

}  // namespace packer
