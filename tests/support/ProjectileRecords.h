#pragma once
// Builders of a projectile's stored records, byte by byte at their stored offsets: the family
// data (tagged, 252 bytes) and the damage record (509 bytes).
//
//   ::test::RecordBytes tuning = ::test::ProjectileTuningBytes();
//   tuning.Put(24, 50.0f);                      // explosion damage at the centre
//   zyn::ReadProjectileFamilyData(tuning.Span(), &data, &why);

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace test {

class RecordBytes {
 public:
  explicit RecordBytes(size_t size) : bytes_(size) {}
  /// Writes the value's bytes at `offset` (little-endian, as stored).
  template <typename T>
  RecordBytes& Put(size_t offset, T value) {
    std::memcpy(bytes_.data() + offset, &value, sizeof value);
    return *this;
  }
  std::span<const std::byte> Span() const { return bytes_; }
  std::span<const std::byte> First(size_t count) const { return Span().first(count); }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<std::byte> bytes_;
};

/// Family data of a projectile (family 0x2F, tag 0xB00B) with every field 0.
inline RecordBytes ProjectileTuningBytes() {
  RecordBytes bytes(252);
  bytes.Put<uint16_t>(2, 0x2F).Put<uint16_t>(4, 0xB00B);
  return bytes;
}

/// A projectile damage record with every field 0.
inline RecordBytes ProjectileDamageBytes() { return RecordBytes(509); }

}  // namespace test
