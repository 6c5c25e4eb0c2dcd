#pragma once
// Fields of a family record the object sources build byte by byte: a value put at or got
// from an offset, and a run of floats read from a statement into it.
//
//   PutRecordField(record, offsetof(Settings, flags), flags);
//   if (!ReadRecordFloats(in, record, offsetof(Settings, window), 6)) ...

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "tools/packer/script/SourceLines.h"

namespace packer {

template <typename T>
void PutRecordField(std::vector<uint8_t>& record, size_t at, T value) {
  std::memcpy(record.data() + at, &value, sizeof value);
}

template <typename T>
T GetRecordField(const std::vector<uint8_t>& record, size_t at) {
  T value;
  std::memcpy(&value, record.data() + at, sizeof value);
  return value;
}

/// `count` floats of the statement at `at`; false when one is missing or malformed.
inline bool ReadRecordFloats(std::istringstream& in, std::vector<uint8_t>& record, size_t at, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    float value = 0.0f;
    if (!ReadFloat(in, &value)) return false;
    PutRecordField(record, at + i * sizeof(float), value);
  }
  return true;
}

}  // namespace packer
