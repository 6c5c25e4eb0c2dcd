#pragma once
// The wire forms of the scalar fields of generated records and datasets, and their field
// trace: integers and floats little-endian at their own width, a bool as one byte 0 or 1,
// a handle as its 32-bit value, a string as its 16-bit count and units in the kit's
// "ConnectionEncoding" (the empty string is the count 0 alone).
//
//   if (!FieldWire::Write(out, m_loginStationID)) return FieldWire::Refuse("NetOwner", "m_loginStationID");
//   FieldWire::Read(in, m_loginStationID);        // zero when the message ends before it
//   if (FieldWire::IsNamed(field, u"m_xp")) return FieldWire::Trace(m_xp, text);
//
// Readers never fail: a field the message ends before becomes zero (empty), and the bytes
// left of a cut field are used up so that the fields after it are zero too.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <type_traits>
#include <vector>

#include "game/net/wire/BufferField.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/streams/qBuffer.h"
#include "net/kit/text/String.h"
#include "net/objects/protocol/ObjDupMessages.h"

namespace Corvane::FieldWire {

template <typename T>
concept WireNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// The readers and writers of numbers are inlined (forced: a dataset's are called from many
// places) since a message is written and read a few bytes at a time.

/// Uses up whatever is left of the message; the readers' answer to a cut field.
void SkipRest(ByteStream& in);
/// Bytes between the read position and the end of the message. Called qualified: for a
/// non-const stream, argument lookup would pick the kit's out-of-line one instead, a call
/// per field read.
[[gnu::always_inline]] inline uint32_t BytesLeft(const ByteStream& in) {
  const uint32_t length = in.GetBuffer() != nullptr ? in.GetBuffer()->GetLength() : 0;
  return in.GetPosition() < length ? length - in.GetPosition() : 0;
}
/// Moves the read position n bytes on, or to the end.
inline void Skip(ByteStream& in, uint32_t n) {
  if (in.GetBuffer() != nullptr) in.Seek(in.GetPosition() + std::min(n, FieldWire::BytesLeft(in)));
}

/// Appends n bytes, in place while the buffer has room.
[[gnu::always_inline]] inline bool WriteBlock(ByteStream& out, const void* source, uint32_t n) {
  Buffer* buffer = out.GetBuffer();
  return (buffer != nullptr && buffer->AppendInPlace(source, n)) || out.Append(source, n);
}
/// The value at its own width, little-endian (the host's order, as the kit's).
template <WireNumber T>
[[gnu::always_inline]] inline bool Write(ByteStream& out, T value) {
  return FieldWire::WriteBlock(out, &value, sizeof(T));
}
inline bool Write(ByteStream& out, bool value) { return FieldWire::Write<uint8_t>(out, value ? 1 : 0); }
inline bool Write(ByteStream& out, DOHandle handle) { return FieldWire::Write<uint32_t>(out, handle.GetValue()); }
/// False, writing nothing, for a string of 65535 characters or more: its count has no
/// 16-bit form.
bool Write(ByteStream& out, const String& text, WireEncoding encoding = GetConnectionEncoding());

/// Stores the value's wire form at `at`: a run of fixed-size fields is laid out in a local
/// block and appended with one WriteBlock.
template <WireNumber T>
[[gnu::always_inline]] inline void Put(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof(T));
}
[[gnu::always_inline]] inline void Put(uint8_t* at, bool value) { *at = value ? 1 : 0; }
[[gnu::always_inline]] inline void Put(uint8_t* at, DOHandle handle) { FieldWire::Put<uint32_t>(at, handle.GetValue()); }

template <WireNumber T>
[[gnu::always_inline]] inline void Read(ByteStream& in, T& value) {
  if (FieldWire::BytesLeft(in) >= sizeof(T)) {
    in.ExtractValue(value);
    return;
  }
  value = T{};
  SkipRest(in);
}
/// Any non-zero byte is true.
void Read(ByteStream& in, bool& value);
void Read(ByteStream& in, DOHandle& handle);
void Read(ByteStream& in, String& text, WireEncoding encoding = GetConnectionEncoding());

/// The strict reading of a call's argument or result: false when the message ends before
/// the string's count or units (or they do not decode), the value then being empty.
bool ReadWhole(ByteStream& in, String& text, WireEncoding encoding = GetConnectionEncoding());
/// False, with "The size of a qBuffer exceeds 16 bits." traced, for more than 65535 bytes.
bool Write(ByteStream& out, const qBuffer& bytes);
/// The 16-bit count and the bytes; false (the queue empty) when the message holds fewer.
bool ReadWhole(ByteStream& in, qBuffer& bytes);

/// A qBuffer field: false, with "The size of a qBuffer exceeds 16 bits." traced and nothing
/// written, for more than 65535 bytes.
bool Write(ByteStream& out, const BufferField& bytes);
/// A qBuffer field, read after its type's Validate took the message: one the message ends
/// before, or that holds fewer bytes than its count, is empty and the rest of the message is
/// used up, as for a cut scalar.
void Read(ByteStream& in, BufferField& bytes);

/// What a queue holds: numbers, or handles as their 32-bit values.
template <typename T>
concept QueueElement = WireNumber<T> || std::is_same_v<T, DOHandle>;
/// The bytes an element of a queue takes on the wire.
template <QueueElement T>
inline constexpr uint32_t kQueueElementBytes = std::is_same_v<T, DOHandle> ? sizeof(uint32_t) : sizeof(T);

/// A queue of numbers or handles: its 32-bit count, then each element.
template <typename Queue>
concept NumberQueue = (std::is_same_v<Queue, std::vector<typename Queue::value_type>> ||
                       std::is_same_v<Queue, std::list<typename Queue::value_type>>) &&
                      QueueElement<typename Queue::value_type>;

template <NumberQueue Queue>
bool Write(ByteStream& out, const Queue& values) {
  bool ok = Write(out, static_cast<uint32_t>(values.size()));
  for (const auto& value : values) ok = ok && Write(out, value);
  return ok;
}
/// False (the queue empty) when the count is more than the message holds: nothing is made
/// for elements that are not there.
template <NumberQueue Queue>
bool ReadWhole(ByteStream& in, Queue& values) {
  using Element = typename Queue::value_type;
  values.clear();
  uint32_t count = 0;
  if (FieldWire::BytesLeft(in) < sizeof(count)) return false;
  Read(in, count);
  if (count > FieldWire::BytesLeft(in) / kQueueElementBytes<Element>) return false;
  for (uint32_t i = 0; i < count; ++i) {
    Element value{};
    Read(in, value);
    values.push_back(value);
  }
  return true;
}

/// A queue field of a dataset or record, read after its type's Validate took the message:
/// one the message ends before is empty, and the rest of the message is used up, as for a
/// cut scalar.
template <NumberQueue Queue>
void Read(ByteStream& in, Queue& values) {
  if (!ReadWhole(in, values)) SkipRest(in);
}

/// Whether the message still holds a container's mode byte and 32-bit count.
inline bool HoldsContainer(const ByteStream& in) {
  return FieldWire::BytesLeft(in) >= sizeof(uint8_t) + sizeof(uint32_t);
}

/// Logs that the field of the type cannot be marshalled and answers false: the message
/// being written must not be sent.
bool Refuse(const char* typeName, const char* fieldName);

/// Logs that a message for the type was refused (a container count or journal entry it
/// cannot hold) and answers false: nothing of it is applied.
bool RefuseRead(const char* typeName);

/// Exact, case-sensitive comparison of two field names.
bool IsNamed(const char16_t* asked, const char16_t* field);

/// Integers and bools "%d", a 64-bit word in decimal, floats "%f", a handle as its class
/// name and hexadecimal value, a string as itself; all answer true.
template <WireNumber T>
bool Trace(T value, String& text) {
  if constexpr (std::is_floating_point_v<T>) {
    text.Format("%f", static_cast<double>(value));
  } else if constexpr (sizeof(T) == sizeof(uint64_t)) {
    text.Format("%I64u", static_cast<unsigned long long>(value));
  } else {
    text.Format("%d", static_cast<int>(value));
  }
  return true;
}
bool Trace(bool value, String& text);
bool Trace(DOHandle handle, String& text);
bool Trace(const String& value, String& text);

}  // namespace Corvane::FieldWire
