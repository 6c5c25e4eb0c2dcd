/*
 * Builds objective records as raw bytes for the tests, with each setter writing one value at a
 * fixed offset. The setters return the record itself, so calls can be chained. A sub-objective is
 * built as a record of its own and then copied into its primary. Data() hands the bytes to the
 * code being tested, and Bytes() lets a test cut or corrupt them.
 */
#pragma once
// Objective records as the game mode's rules hold them, written byte by byte.
//
//   ::test::ObjectiveRecord primary(zyn::kPrimaryObjective, 100);
//   primary.AddSubObjective(::test::ObjectiveRecord(zyn::kSubObjective, 101));

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/ui/map/ObjectiveData.h"

namespace test {

class ObjectiveRecord {
 public:
  // A primary of the default size grows to hold its inline sub-objectives, and a sub-objective
  // always gets its own fixed size. Bytes not set stay 0.
  ObjectiveRecord(uint32_t type, uint32_t id, uint32_t size = zyn::ObjectiveData::kRecordBytes) : bytes_(size, 0) {
    if (type == zyn::kPrimaryObjective && size == zyn::ObjectiveData::kRecordBytes)
      bytes_.resize(zyn::ObjectiveData::kPrimaryBytes, 0);
    if (type == zyn::kSubObjective) bytes_.resize(zyn::ObjectiveData::kSubObjectiveBytes, 0);
    Put(0, type);
    Put(8, id);
  }
  // memcpy works at any offset, aligned or not. The offset is not checked, so the whole word must
  // lie inside the record.
  ObjectiveRecord& Put(uint32_t at, uint32_t word) {
    std::memcpy(bytes_.data() + at, &word, sizeof(word));
    return *this;
  }
  ObjectiveRecord& PutHalf(uint32_t at, uint16_t half) {
    std::memcpy(bytes_.data() + at, &half, sizeof(half));
    return *this;
  }
  ObjectiveRecord& PutByte(uint32_t at, uint8_t byte) {
    bytes_[at] = byte;
    return *this;
  }
  ObjectiveRecord& Title(uint16_t id) { return PutHalf(12, id); }
  ObjectiveRecord& Description(uint16_t id) { return PutHalf(14, id); }
  // strncpy fills the rest of the field with zeros, but a path that takes up the whole field gets
  // no terminator.
  ObjectiveRecord& Image(const char* path) {
    std::strncpy(reinterpret_cast<char*>(bytes_.data() + 16), path, zyn::ObjectiveData::kImagePathBytes);
    return *this;
  }
  ObjectiveRecord& Total(uint32_t total) { return Put(44, total); }
  ObjectiveRecord& CountText(uint16_t id) { return PutHalf(48, id); }
  ObjectiveRecord& CompletionText(uint16_t id) { return PutHalf(56, id); }
  ObjectiveRecord& Hidden() { return PutByte(64, 1); }
  ObjectiveRecord& Listed() { return PutByte(65, 1); }
  // Needs a record longer than the 68 bytes of a counted one, such as a sub-objective.
  ObjectiveRecord& AutoStart() { return PutByte(88, 1); }
  // For sub-objectives only: in a primary the word at +68 is the number of sub-objectives.
  ObjectiveRecord& World(float x, float y, float z) {
    const float values[3] = {x, y, z};
    std::memcpy(bytes_.data() + 68, values, sizeof(values));
    return *this;
  }
  /// Places the sub-objective inline and counts it at +68.
  ObjectiveRecord& AddSubObjective(const ObjectiveRecord& sub) {
    PutByte(4, 1);
    const uint32_t index = subCount_++;
    Put(68, subCount_);
    std::memcpy(bytes_.data() + zyn::ObjectiveData::kPrimaryHeadBytes + index * zyn::ObjectiveData::kSubObjectiveBytes,
                sub.bytes_.data(), zyn::ObjectiveData::kSubObjectiveBytes);
    return *this;
  }
  // A view into bytes_, valid until the record is destroyed or its bytes are resized.
  zyn::ObjectiveData Data() const { return {bytes_.data(), static_cast<uint32_t>(bytes_.size())}; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t subCount_ = 0;
};

}  // namespace test
