/*
 * Moves strings, byte blocks, bools and handles between fields and a message, and holds the log
 * and text helpers around them. Read empties a cut field and uses up the message, while ReadWhole
 * answers false and leaves the next step to its caller. SkipQueue makes no elements: it only
 * checks a queue's count and steps past it.
 */
#include "game/net/wire/FieldWire.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/net/wire/WireCursor.h"
#include "net/kit/log/Log.h"
#include "net/objects/DOClass.h"

namespace Corvane::FieldWire {

void SkipRest(ByteStream& in) {
  if (in.GetBuffer() != nullptr) in.Seek(in.GetBuffer()->GetLength());
}

bool Write(ByteStream& out, const String& text, WireEncoding encoding) {
  // The empty string travels as the null one: the count 0 alone.
  if (text.Length() == 0) return out.AppendValue<uint16_t>(0);
  if (text.Length() >= ByteStream::kMaxStringBytes) return false;
  return AppendWireString(out, text, encoding);
}

void Read(ByteStream& in, bool& value) {
  uint8_t byte = 0;
  Read(in, byte);
  value = byte != 0;
}

void Read(ByteStream& in, DOHandle& handle) {
  uint32_t value = 0;
  Read(in, value);
  handle = DOHandle(value);
}

void Read(ByteStream& in, String& text, WireEncoding encoding) {
  if (!ReadWireString(in, text, encoding)) {
    text = String();
    SkipRest(in);
  }
}

bool ReadWhole(ByteStream& in, String& text, WireEncoding encoding) {
  text = String();
  uint16_t count = 0;
  if (FieldWire::BytesLeft(in) < sizeof(count)) return false;
  const uint32_t start = in.GetPosition();
  in.ExtractValue(count);
  const uint32_t unitBytes = encoding == WireEncoding::kUTF8 ? 1 : 2;
  const bool fits = static_cast<uint32_t>(count) * unitBytes <= FieldWire::BytesLeft(in);
  // ReadWireString reads the count itself, so the position goes back to it first. With 8 bytes
  // left after the count, 5 units fit in UTF-8 but need 10 bytes otherwise and are refused.
  in.Seek(start);
  if (!fits) return false;
  if (ReadWireString(in, text, encoding)) return true;
  text = String();
  return false;
}

bool Write(ByteStream& out, const qBuffer& bytes) { return AppendQBuffer(out, bytes); }

bool ReadWhole(ByteStream& in, qBuffer& bytes) {
  bytes.Reset();
  uint16_t count = 0;
  if (FieldWire::BytesLeft(in) < sizeof(count)) return false;
  Read(in, count);
  if (count > FieldWire::BytesLeft(in)) return false;
  if (count == 0) return true;
  const bool appended = bytes.Append(in.GetBuffer()->GetData() + in.GetPosition(), count);
  // Must follow the append, which takes its source from the current position; it runs even when
  // the append fails, so the position ends after the block.
  Skip(in, count);
  return appended;
}

bool Write(ByteStream& out, const BufferField& bytes) {
  if (bytes.GetSize() > BufferField::kMaxWireBytes) {
    if (EventLog::GetInstance().Passes(kLogError)) Corvane::Trace(kLogError, "%s", "The size of a qBuffer exceeds 16 bits.");
    return false;
  }
  const auto count = static_cast<uint16_t>(bytes.GetSize());
  // An empty field ends after its count, so the data pointer of an empty vector, which may be
  // null, is not passed on.
  return out.AppendValue<uint16_t>(count) && (count == 0 || out.Append(bytes.GetData(), count));
}

void Read(ByteStream& in, BufferField& bytes) {
  bytes.Reset();
  uint16_t count = 0;
  if (FieldWire::BytesLeft(in) < sizeof(count)) return SkipRest(in);
  in.ExtractValue(count);
  if (count > FieldWire::BytesLeft(in)) return SkipRest(in);
  bytes.Assign(in.GetBuffer()->GetData() + in.GetPosition(), count);
  Skip(in, count);
}

bool SkipQueue(Cursor& in, uint32_t countBytes, uint32_t elementBytes) {
  if (in.BytesLeft() < countBytes) {
    // A cut count is accepted, since the field's reader makes the queue empty in that case; only a
    // count too large for the message is refused.
    in.SkipRest();
    return true;
  }
  uint32_t count = 0;
  if (countBytes == sizeof(uint16_t)) {
    uint16_t shortCount = 0;
    Read(in, shortCount);
    count = shortCount;
  } else {
    Read(in, count);
  }
  // Dividing avoids overflow in the product below: with 10 bytes left and 4-byte elements 2 fit,
  // so a count of 3 is refused. elementBytes must not be 0.
  if (count > in.BytesLeft() / elementBytes) return false;
  in.Skip(count * elementBytes);
  return true;
}

bool Refuse(const char* typeName, const char* fieldName) {
  // Qualified because a plain Trace would find this namespace's field-to-text overloads first.
  Corvane::Trace(kLogError, "%s::%s cannot be marshalled: its 16-bit count cannot hold it; the message is not sent", typeName,
        fieldName);
  return false;
}

bool RefuseRead(const char* typeName) {
  Corvane::Trace(kLogError, "%s refused: a container count or journal entry the message cannot hold; nothing applied",
                 typeName);
  return false;
}

bool IsNamed(const char16_t* asked, const char16_t* field) {
  // A null asked name matches nothing, but field must not be null.
  return asked != nullptr && std::u16string_view(asked) == std::u16string_view(field);
}

bool Trace(bool value, String& text) { return Trace(static_cast<int32_t>(value ? 1 : 0), text); }

bool Trace(DOHandle handle, String& text) {
  text = DOClass::FormatHandle(handle).c_str();
  return true;
}

bool Trace(const String& value, String& text) {
  text = value.IsNull() ? String(u"") : value;
  return true;
}

}  // namespace Corvane::FieldWire
