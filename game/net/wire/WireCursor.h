#pragma once
// A read position over a message's bytes for the generated readers: the fixed-size fields
// and the change-tracked containers of a record or dataset are read and checked straight
// from the bytes, and the stream is moved once, where a field that reads through the stream
// (a string, a queue, a record) comes or the reading ends.
//
//   FieldWire::Cursor c(in);
//   FieldWire::Read(c, m_round);           // zero when the message ends before it
//   m_kills.ReadValidated(c);
//   FieldWire::Read(c.Sync(), m_label);    // through the stream, from the cursor's place
//   c.Resume();                            // on after what the stream read
//   c.Sync();                              // the stream where the cursor stands

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/net/wire/FieldWire.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/streams/ByteStream.h"

namespace Corvane::FieldWire {

class Cursor {
 public:
  explicit Cursor(ByteStream& in)
      : in_(in),
        data_(in.GetBuffer() != nullptr ? in.GetBuffer()->GetData() : nullptr),
        length_(in.GetBuffer() != nullptr ? in.GetBuffer()->GetLength() : 0),
        position_(std::min(in.GetPosition(), length_)) {}
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  uint32_t BytesLeft() const { return length_ - position_; }
  /// The bytes at the position; only while some are left.
  const uint8_t* Here() const { return data_ + position_; }
  /// Moves n bytes on, or to the end.
  void Skip(uint32_t n) { position_ += std::min(n, BytesLeft()); }
  /// Moves to the end: the readers' answer to a cut field.
  void SkipRest() { position_ = length_; }

  /// The stream, moved to the cursor's position.
  ByteStream& Sync() {
    in_.Seek(position_);
    return in_;
  }
  /// Takes the stream's position back after it read.
  void Resume() { position_ = std::min(in_.GetPosition(), length_); }

 private:
  ByteStream& in_;
  const uint8_t* data_;
  uint32_t length_;
  uint32_t position_;
};

/// A number at its own width; zero, the rest of the message used up, when the message ends
/// before it. Forced inline, as the stream's readers: records read a few bytes at a time.
template <WireNumber T>
[[gnu::always_inline]] inline void Read(Cursor& in, T& value) {
  if (in.BytesLeft() < sizeof(T)) {
    value = T{};
    in.SkipRest();
    return;
  }
  std::memcpy(&value, in.Here(), sizeof(T));
  in.Skip(sizeof(T));
}
/// Any non-zero byte is true.
[[gnu::always_inline]] inline void Read(Cursor& in, bool& value) {
  uint8_t byte = 0;
  Read(in, byte);
  value = byte != 0;
}
[[gnu::always_inline]] inline void Read(Cursor& in, DOHandle& handle) {
  uint32_t value = 0;
  Read(in, value);
  handle = DOHandle(value);
}

/// Moves past a queue field with a count of `countBytes` bytes and elements of
/// `elementBytes`; false when the count is more than the message holds. A message that
/// ends before the count is taken (the field reads as empty).
bool SkipQueue(Cursor& in, uint32_t countBytes, uint32_t elementBytes);

}  // namespace Corvane::FieldWire
