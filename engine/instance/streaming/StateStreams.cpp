/*
 * Packs component state into a caller's buffer and unpacks it again, one fixed-width value after
 * another. Every write and read ends in WriteBytes or ReadBytes, which hold the single bounds
 * check and move the cursor and the byte count together. Integers pass through a small byte array,
 * so neither alignment nor the machine's byte order matters. A sizing writer follows the same path
 * but stops at the count.
 */
#include "engine/instance/streaming/StateStreams.h"

#include <cstring>

namespace zyn {

namespace {
constexpr uint32_t kByteBits = 8;

// Little-endian bytes of a value.
void StoreLittleEndian(uint8_t* out, uint32_t value, uint32_t width) {
  // The lowest byte goes first: the 16-bit value 0x1234 is stored as 34 12. Width must not exceed
  // 4, since a shift by 32 bits or more is undefined.
  for (uint32_t i = 0; i < width; ++i) out[i] = static_cast<uint8_t>(value >> (i * kByteBits));
}
uint32_t LoadLittleEndian(const uint8_t* in, uint32_t width) {
  uint32_t value = 0;
  // The cast comes before the shift because a plain uint8_t would be promoted to signed int, and a
  // top byte of 0x80 or more would then reach the sign bit.
  for (uint32_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(in[i]) << (i * kByteBits);
  return value;
}
}  // namespace

StateWriter::StateWriter(uint8_t* buffer, uint32_t capacity)
    : capacity_(capacity), cursor_(buffer), sizing_(buffer == nullptr || capacity == 0) {}

bool StateWriter::WriteU8(uint8_t value) { return WriteBytes(&value, sizeof(value)); }

bool StateWriter::WriteU16(uint16_t value) {
  uint8_t bytes[sizeof(value)];
  StoreLittleEndian(bytes, value, sizeof(value));
  return WriteBytes(bytes, sizeof(value));
}

bool StateWriter::WriteU32(uint32_t value) {
  uint8_t bytes[sizeof(value)];
  StoreLittleEndian(bytes, value, sizeof(value));
  return WriteBytes(bytes, sizeof(value));
}

bool StateWriter::WriteF32(float value) {
  uint32_t bits;
  // Copies the bit pattern rather than converting the number, so a float comes back bit for bit,
  // negative zero included.
  std::memcpy(&bits, &value, sizeof(bits));
  return WriteU32(bits);
}

bool StateWriter::WriteBytes(const void* source, uint32_t count) {
  if (sizing_) {
    length_ += count;
    return true;
  }
  // Written as a subtraction so that a huge count cannot wrap; length_ never exceeds capacity_
  // here. With capacity 4 and length 3 a WriteU16 is refused, yet a WriteU8 after it still fits,
  // so a true result does not clear failed_.
  if (count > capacity_ - length_) {
    failed_ = true;
    return false;
  }
  // An empty write may come with a null source, which memcpy does not allow even for zero bytes.
  if (count != 0) std::memcpy(cursor_, source, count);
  cursor_ += count;
  length_ += count;
  return true;
}

StateReader::StateReader(const uint8_t* data, uint32_t size) : size_(size), cursor_(data) {}

bool StateReader::ReadU8(uint8_t& target) { return ReadBytes(&target, sizeof(target)); }

bool StateReader::ReadU16(uint16_t& target) {
  uint8_t bytes[sizeof(target)];
  if (!ReadBytes(bytes, sizeof(bytes))) return false;
  target = static_cast<uint16_t>(LoadLittleEndian(bytes, sizeof(bytes)));
  return true;
}

bool StateReader::ReadU32(uint32_t& target) {
  uint8_t bytes[sizeof(target)];
  if (!ReadBytes(bytes, sizeof(bytes))) return false;
  target = LoadLittleEndian(bytes, sizeof(bytes));
  return true;
}

bool StateReader::ReadF32(float& target) {
  uint32_t bits;
  // Reading into a local first keeps target as it was when the data run out.
  if (!ReadU32(bits)) return false;
  std::memcpy(&target, &bits, sizeof(target));
  return true;
}

bool StateReader::ReadBytes(void* target, uint32_t count) {
  if (count > size_ - position_) return false;
  if (count != 0) std::memcpy(target, cursor_, count);
  cursor_ += count;
  position_ += count;
  return true;
}

}  // namespace zyn
