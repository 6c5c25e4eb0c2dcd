/*
 * Turns raw bytes into rope records. The two larger readers check the size, copy into a local,
 * test the kind and the floats, and write the output only when all of that passes; the save reader
 * needs only the size.
 */
#include "game/physics/families/ropes/HangingRopeRecords.h"

#include <cmath>
#include <cstring>

namespace zyn {

namespace {

// Returns false so a reader can refuse in one statement. CreateRope passes a null `why`, hence the
// test.
bool RefuseRopeRecord(const char** why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

bool AllFinite(const float* values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

}  // namespace

bool ReadHangingRopeFamilyData(std::span<const std::byte> bytes, HangingRopeFamilyData* out, const char** why) {
  if (bytes.size() < sizeof(HangingRopeFamilyData)) return RefuseRopeRecord(why, "the rope family record is short");
  HangingRopeFamilyData record;
  // A copy avoids any need for aligned input and keeps a refused record out of *out.
  std::memcpy(&record, bytes.data(), sizeof(record));
  if (FamilyOfRecord(&record.head) != kHangingRopeFamily) return RefuseRopeRecord(why, "the record is not a rope family's");
  // One NaN or infinity among the ten refuses the whole record.
  if (!AllFinite(record.parameters, kRopeParameterCount)) return RefuseRopeRecord(why, "a rope default is not finite");
  *out = record;
  return true;
}

bool ReadHangingRopeTuning(std::span<const std::byte> bytes, HangingRopeTuning* out, const char** why) {
  if (bytes.size() < sizeof(HangingRopeTuning)) return RefuseRopeRecord(why, "the rope tuning record is short");
  HangingRopeTuning record;
  std::memcpy(&record, bytes.data(), sizeof(record));
  if (record.kind != kHangingRopeTuningKind) return RefuseRopeRecord(why, "the record is no rope tuning");
  // -1 (the family's value) is finite, so one test covers both.
  if (!AllFinite(record.parameters, kRopeParameterCount)) return RefuseRopeRecord(why, "a rope parameter is not finite");
  const float placement[] = {record.tensionLow, record.tensionHigh, record.halfHeight, record.centreOffset[0],
                             record.centreOffset[1], record.centreOffset[2]};
  if (!AllFinite(placement, sizeof(placement) / sizeof(placement[0])))
    return RefuseRopeRecord(why, "a rope placement value is not finite");
  *out = record;
  return true;
}

bool ReadHangingRopeSave(std::span<const std::byte> bytes, HangingRopeSave* out, const char** why) {
  // An exact size, unlike the other two, which accept longer data and read only its start.
  if (bytes.size() != sizeof(HangingRopeSave)) return RefuseRopeRecord(why, "a rope's saved state is 8 bytes");
  std::memcpy(out, bytes.data(), sizeof(*out));
  return true;
}

}  // namespace zyn
