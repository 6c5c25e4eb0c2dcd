#pragma once
// The handle of a duplicated object: its class id in the top 10 bits, its object id in
// the low 22. Handle 0 names no object.

#include <cstdint>

namespace Corvane {

class DOHandle {
 public:
  static constexpr uint32_t kObjectIdBits = 22;
  static constexpr uint32_t kObjectIdMask = (1u << kObjectIdBits) - 1;

  constexpr DOHandle() = default;
  constexpr explicit DOHandle(uint32_t value) : value_(value) {}
  static constexpr DOHandle Make(uint32_t classId, uint32_t objectId) {
    return DOHandle(classId << kObjectIdBits | (objectId & kObjectIdMask));
  }

  constexpr uint32_t GetValue() const { return value_; }
  constexpr uint32_t GetClassId() const { return value_ >> kObjectIdBits; }
  constexpr uint32_t GetObjectId() const { return value_ & kObjectIdMask; }
  constexpr bool IsEmpty() const { return value_ == 0; }
  constexpr bool operator==(const DOHandle& other) const = default;

 private:
  uint32_t value_ = 0;
};

}  // namespace Corvane
