#pragma once
// The byte streams of component state: fixed-width little-endian values, unaligned, with no
// tags, so a reader must know the writer's order. A writer without a buffer (or of size 0)
// only counts, which sizes a record before it is written: the object-state serialisers run
// once over such a sizing-only writer, reserve what it counted and run again over a real one.
//
//   zyn::StateWriter sizing(nullptr, 0);
//   component.SaveState(sizing);                          // sizing.Length() bytes needed
//   zyn::StateWriter w(buffer, sizeof(buffer));
//   bool ok = w.WriteU32(flags) && w.WriteU8(1);
//   zyn::StateReader r(buffer, w.Length());
//   uint32_t flags; if (!r.ReadU32(flags)) ...            // false past the end, target untouched

#include <cstdint>

namespace zyn {

class StateWriter {
 public:
  /// Writes into `buffer`; a null buffer or a capacity of 0 only counts.
  StateWriter(uint8_t* buffer, uint32_t capacity);

  /// Each stores its value and returns true, or (when it does not fit) stores nothing,
  /// leaves the writer as it was and returns false. A counting writer always succeeds.
  bool WriteU8(uint8_t value);
  bool WriteU16(uint16_t value);
  bool WriteU32(uint32_t value);
  bool WriteF32(float value);
  bool WriteBytes(const void* source, uint32_t count);

  /// Bytes written (or counted) so far.
  uint32_t Length() const { return length_; }
  /// True once any write has been refused for want of room.
  bool Failed() const { return failed_; }
  bool IsSizing() const { return sizing_; }

 private:
  uint32_t length_ = 0;
  uint32_t capacity_;
  uint8_t* cursor_;
  bool sizing_;
  bool failed_ = false;
};

class StateReader {
 public:
  /// Reads the `size` bytes at `data`.
  StateReader(const uint8_t* data, uint32_t size);

  /// Each copies a value to its target and returns true, or (past the end) reads nothing,
  /// leaves target and reader unchanged and returns false.
  bool ReadU8(uint8_t& target);
  bool ReadU16(uint16_t& target);
  bool ReadU32(uint32_t& target);
  bool ReadF32(float& target);
  bool ReadBytes(void* target, uint32_t count);

  /// Bytes consumed, and bytes left.
  uint32_t Position() const { return position_; }
  uint32_t Remaining() const { return size_ - position_; }

 private:
  uint32_t position_ = 0;
  uint32_t size_;
  const uint8_t* cursor_;
};

}  // namespace zyn
