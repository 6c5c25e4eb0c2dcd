#pragma once
// Saved instance records (kinds 4 and 5) built byte by byte, and a saved-state store that
// keeps them in memory and logs the ids whose records it dropped.

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/instance/lifecycle/SavedBirthRecord.h"

namespace test {

struct SavedRecordBytes {
  std::vector<uint8_t> bytes;
  void Put(uint32_t at, const void* value, uint32_t size) {
    if (bytes.size() < at + size) bytes.resize(at + size);
    std::memcpy(bytes.data() + at, value, size);
  }
  void U32(uint32_t at, uint32_t v) { Put(at, &v, 4); }
  void I16(uint32_t at, int16_t v) { Put(at, &v, 2); }
  void F32(uint32_t at, float v) { Put(at, &v, 4); }
  // The head word: kind and the length in words of the bytes so far (rounded up).
  void Close(uint8_t kind) {
    bytes.resize((bytes.size() + 3) / 4 * 4);
    U32(0, kind | static_cast<uint32_t>(bytes.size() / 4) << 8);
  }
};

class MemorySavedRecords final : public zyn::SavedBirthRecordStore {
 public:
  void Keep(uint32_t uniqueId, const SavedRecordBytes& record) { records_[uniqueId] = record.bytes; }
  const uint8_t* FindRecord(uint32_t uniqueId, uint32_t& bytes) override {
    auto found = records_.find(uniqueId);
    bytes = found != records_.end() ? static_cast<uint32_t>(found->second.size()) : 0;
    return found != records_.end() ? found->second.data() : nullptr;
  }
  void VisitUnitRecords(int32_t unitId, Visitor visit, void* context) override {
    for (const auto& [id, record] : records_) {
      int32_t recordUnit = 0;
      std::memcpy(&recordUnit, record.data() + 4, sizeof recordUnit);
      if (recordUnit == unitId) visit(record.data(), static_cast<uint32_t>(record.size()), context);
    }
  }
  void RemoveInstanceRecords(uint32_t uniqueId) override {
    removed.push_back(uniqueId);
    records_.erase(uniqueId);
  }
  /// Moves the id's record to new bytes and frees the old ones, as a compaction of the pool
  /// moves records; `change` may rewrite it on the way.
  template <class Change>
  void Move(uint32_t uniqueId, Change change) {
    std::vector<uint8_t> moved = records_.at(uniqueId);
    change(moved);
    records_[uniqueId].swap(moved);
  }
  std::vector<uint32_t> removed;

 private:
  std::map<uint32_t, std::vector<uint8_t>> records_;
};

}  // namespace test
