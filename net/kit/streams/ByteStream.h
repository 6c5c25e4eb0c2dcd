#pragma once
// Writes and reads kit messages with the wire rules that every layer of the kit shares:
// integers and floats little-endian at their own width with no padding, booleans as one
// byte, times as 8 bytes low word first, strings as a 16-bit byte count and their UTF-8
// bytes with the terminator counted, buffers as their bare bytes.
//
//   Corvane::ByteStream out;
//   out.AppendValue<uint32_t>(id);
//   out.AppendString(u"name");
//   ...
//   Corvane::ByteStream in(received);          // shares the buffer
//   uint32_t id = 0;
//   char16_t name[64];
//   in.ExtractValue(id);
//   in.ExtractString(name, 64);
//   if (in.HasError()) return;                 // one test after a whole sequence
//
// Writes append at the end of the buffer; reads advance the position. A read or write
// that breaks a limit sets the error flag, which only Reset clears.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "net/kit/streams/Buffer.h"
#include "net/kit/text/String.h"
#include "net/kit/time/Time.h"

namespace Corvane {

class ByteStream {
 public:
  /// The largest string byte count the 16-bit field holds.
  static constexpr uint32_t kMaxStringBytes = 0xFFFF;

  /// A new buffer of the usual capacity, owned by the stream.
  ByteStream();
  /// Uses the buffer, holding one reference to it.
  explicit ByteStream(Buffer* buffer);
  ~ByteStream();
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  Buffer* GetBuffer() const { return buffer_; }
  uint32_t GetPosition() const { return position_; }
  /// True once a read or write broke a limit.
  bool HasError() const { return error_; }
  /// Clears the buffer, the error flag and the position.
  void Reset();

  /// True when n bytes are left to read; otherwise traces the limit, sets the error flag
  /// and answers false.
  bool CheckLimit(uint32_t n);

  /// Appends size × count bytes; false (error flag set, nothing written) when the buffer
  /// cannot take them.
  bool Append(const void* source, uint32_t size, uint32_t count);
  bool Append(const void* source, uint32_t n) { return Append(source, n, 1); }
  /// Copies size × count bytes, or only what is left and false.
  bool Extract(void* destination, uint32_t size, uint32_t count);

  /// An integer or floating-point value at its own width, little-endian.
  template <typename T>
  bool AppendValue(T value) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "use AppendBool");
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the kit's wire order is the host's (x86-64)
    // Written in place while the buffer has room: messages are built of many small values.
    if (buffer_ != nullptr && buffer_->AppendInPlace(bytes, sizeof(T))) return true;
    return Append(bytes, sizeof(T), 1);
  }
  /// Reads a value; on a short read the value keeps the bytes that were there.
  template <typename T>
  bool ExtractValue(T& value) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "use ExtractBool");
    // Read in place whenever the value is all there: messages read many small values.
    if (buffer_ != nullptr && position_ < buffer_->GetLength() && buffer_->GetLength() - position_ >= sizeof(T)) {
      std::memcpy(&value, buffer_->GetData() + position_, sizeof(T));
      position_ += sizeof(T);
      return true;
    }
    return Extract(&value, sizeof(T), 1);  // the short read: traced and flagged there
  }

  // Inline like the values: every dataset of a whole object starts with a presence byte.
  bool AppendBool(bool value) { return AppendValue<uint8_t>(value ? 1 : 0); }
  /// Any non-zero byte is true; false when no byte is left.
  bool ExtractBool(bool& value) {
    uint8_t byte = 0;
    const bool read = ExtractValue(byte);
    value = read && byte != 0;
    return read;
  }
  bool AppendTime(Time time) { return AppendValue<uint64_t>(time.value); }
  /// Sets the time only when all 8 bytes were read.
  bool ExtractTime(Time& time) {
    uint64_t value = 0;
    if (!ExtractValue(value)) return false;
    time.value = value;
    return true;
  }

  /// A null text writes nothing and succeeds; otherwise refused (error flag set, nothing
  /// written) when its UTF-8 form with the terminator is longer than the maximum, which
  /// counts as kMaxStringBytes when above it.
  bool AppendString(const char16_t* text, uint32_t maximum = kMaxStringBytes);
  bool AppendString(const String& text, uint32_t maximum = kMaxStringBytes) {
    return AppendString(text.GetText(), maximum);
  }
  /// Reads a string into a wide array of the given capacity, cut to capacity − 1
  /// characters and always terminated; false when it was empty, longer than the capacity
  /// or cut short by the end of the buffer. A capacity of 0 writes nothing.
  bool ExtractString(char16_t* destination, uint32_t capacity);
  bool AppendBuffer(Buffer& buffer);

  /// False when n exceeds the buffer's capacity; else the buffer's length becomes n.
  bool SetLength(uint32_t n);
  /// False when the position is beyond the length; else the read position moves there.
  bool Seek(uint32_t position);

 private:
  /// Bytes between the position and the length.
  uint32_t Remaining() const;

  bool error_ = false;
  Buffer* buffer_;
  uint32_t position_ = 0;
};

}  // namespace Corvane
