/*
 * Parses saved instance records in place and gives access to the store that keeps them.
 * ReadSavedBirthRecord checks the sizes in stages, each before the reads that depend on it, and
 * any failure resets the output and logs the reason. FindSavedBirthRecord fetches a record from
 * the installed store and passes it through the same checks.
 */
#include "engine/instance/lifecycle/SavedBirthRecord.h"

#include <cstring>

#include "engine/core/log/Log.h"

namespace zyn {

namespace {

// Offsets shared by both kinds.
constexpr uint32_t kUnitOffset = 4;
constexpr uint32_t kMessageLengthOffset = 8;
constexpr uint32_t kStateLengthOffset = 12;
constexpr uint32_t kIdOffset = 16;
// Kind 4.
constexpr uint32_t kObjectOffset = 20;
constexpr uint32_t kPlacementUnitOffset = 24;
constexpr uint32_t kAttachOffset = 28;
constexpr uint32_t kSpawnedPositionOffset = 36;
constexpr uint32_t kSpawnedRotationOffset = 48;
constexpr uint32_t kSpawnedHeadBytes = 60;
// Kind 5.
constexpr uint32_t kLinkedIntroOffset = 24;
constexpr uint32_t kPositionPresentOffset = 28;
constexpr uint32_t kRotationPresentOffset = 30;
constexpr uint32_t kPlacedVectorsOffset = 32;
constexpr uint32_t kVectorBytes = 12;

constexpr uint32_t kWordBytes = 4;
constexpr uint32_t kLengthMask = 0xFFFFFF;

// Copied with memcpy because a record's address need not be aligned.
uint32_t U32(const uint8_t* at) {
  uint32_t v;
  std::memcpy(&v, at, sizeof(v));
  return v;
}
int16_t I16(const uint8_t* at) {
  int16_t v;
  std::memcpy(&v, at, sizeof(v));
  return v;
}
Vector3 Vec(const uint8_t* at) {
  float f[3];
  std::memcpy(f, at, sizeof(f));
  return Vector3{f[0], f[1], f[2], 0};
}

// Leaves nothing of a refused record behind.
bool Refuse(SavedBirthRecord& out, const char* why, uint32_t id) {
  out = SavedBirthRecord{};
  Log("Saved instance record %u dropped: %s", id, why);
  return false;
}

}  // namespace

bool ReadSavedBirthRecord(const uint8_t* bytes, uint32_t available, SavedBirthRecord& out) {
  out = SavedBirthRecord{};
  // 32 bytes cover every fixed field read before the record's own length is known, including the
  // kind-5 presence flags at 28 and 30. The id has not been read yet, so 0 is logged.
  if (bytes == nullptr || available < kPlacedVectorsOffset) return Refuse(out, "shorter than its head", 0);
  const uint8_t kind = bytes[0];
  const uint32_t id = U32(bytes + kIdOffset);
  if (kind != kSavedSpawnedInstance && kind != kSavedPlacedInstance) return Refuse(out, "not an instance record", id);
  // The first word holds the kind in its low byte and the length in words above it: 0x00001405 is
  // kind 5 with 0x14 = 20 words, so 80 bytes.
  const uint64_t recordBytes = uint64_t{(U32(bytes) >> 8) & kLengthMask} * kWordBytes;
  if (recordBytes > available) return Refuse(out, "longer than the saved state holds", id);
  out.kind = kind;
  out.recordBytes = static_cast<uint32_t>(recordBytes);
  out.unitId = static_cast<int32_t>(U32(bytes + kUnitOffset));
  out.messageBytes = U32(bytes + kMessageLengthOffset);
  out.stateBytes = U32(bytes + kStateLengthOffset);
  out.uniqueId = id;
  uint64_t head = kSpawnedHeadBytes;
  if (kind == kSavedSpawnedInstance) {
    if (recordBytes < kSpawnedHeadBytes) return Refuse(out, "shorter than its head", id);
    out.objectId = U32(bytes + kObjectOffset);
    out.placementUnitId = U32(bytes + kPlacementUnitOffset);
    out.attachToId = U32(bytes + kAttachOffset);
    out.hasPosition = out.hasRotation = true;
    out.position = Vec(bytes + kSpawnedPositionOffset);
    out.rotation = Vec(bytes + kSpawnedRotationOffset);
  } else {
    out.linkedIntroId = U32(bytes + kLinkedIntroOffset);
    out.hasPosition = I16(bytes + kPositionPresentOffset) != 0;
    out.hasRotation = I16(bytes + kRotationPresentOffset) != 0;
    // Absent vectors take no space, so the head is 32, 44 or 56 bytes. With a rotation but no
    // position, the rotation sits at 32.
    head = kPlacedVectorsOffset + (out.hasPosition ? kVectorBytes : 0) + (out.hasRotation ? kVectorBytes : 0);
    if (recordBytes < head) return Refuse(out, "shorter than its head", id);
    uint64_t at = kPlacedVectorsOffset;
    if (out.hasPosition) {
      out.position = Vec(bytes + at);
      at += kVectorBytes;
    }
    if (out.hasRotation) out.rotation = Vec(bytes + at);
  }
  // The sum is 64-bit because head is, so two huge saved lengths cannot wrap around and pass. An
  // 80-byte record with a 44-byte head has room for 36 bytes of message and state.
  if (head + out.messageBytes + out.stateBytes > recordBytes) {
    return Refuse(out, "its message and state do not fit", id);
  }
  // Both pointers refer to the caller's bytes and are valid only as long as those are.
  out.message = bytes + head;
  out.state = out.message + out.messageBytes;
  return true;
}

namespace {
class EmptySavedBirthRecordStore final : public SavedBirthRecordStore {
 public:
  const uint8_t* FindRecord(uint32_t, uint32_t& bytes) override {
    bytes = 0;
    return nullptr;
  }
  void VisitUnitRecords(int32_t, Visitor, void*) override {}
  void RemoveInstanceRecords(uint32_t) override {}
};
}  // namespace

ServiceSlot<SavedBirthRecordStore>& SavedBirthRecordStoreSlot() {
  static EmptySavedBirthRecordStore least;
  static ServiceSlot<SavedBirthRecordStore> slot(least);
  return slot;
}

// A missing record returns false without a log line and leaves out untouched; a refused one is
// logged and leaves out at its defaults.
bool FindSavedBirthRecord(uint32_t uniqueId, SavedBirthRecord& out) {
  uint32_t bytes = 0;
  const uint8_t* record = SavedBirthRecordStoreSlot().Get().FindRecord(uniqueId, bytes);
  return record != nullptr && ReadSavedBirthRecord(record, bytes, out);
}

}  // namespace zyn
