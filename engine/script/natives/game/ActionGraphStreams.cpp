/*
 * Moves values in and out of a flat byte buffer through a cursor and a position that advance
 * together, with reads checked against the bytes left. Outside measuring, a write is first added
 * to its section's statistics by Account and then copied by Store. While the writer is measuring,
 * only its position grows, which gives the size needed without touching the buffer. Multi-byte
 * values are copied in the machine's own byte order.
 */
#include <cstring>

#include "engine/script/natives/game/ActionGraphBridge.h"

namespace zyn {

namespace {

// Statistics counters of a row: a type's plain counter, and its tagged one 8 further on.
enum StreamCounter : uint32_t { kCounterBool = 0, kCounterInt = 3, kCounterFloat = 5, kCounterString = 7 };
constexpr uint32_t kTaggedHalf = 8;
// Tagged accounting counts a 4-byte tag before each value.
constexpr uint32_t kTagBytes = 4;

// A tagged entry puts everything in one slot: the text "abc" adds 4 + 4 + 3 = 11 bytes to slot 15.
// Untagged, it adds 4 to slot 7 and its 3 characters to slot 15. A section outside the table is
// not counted.
void Account(ActionGraphBinaryWriter& writer, StreamCounter counter, uint32_t bytes, uint32_t textLength) {
  if (writer.section >= ActionGraphBinaryWriter::kSections) return;
  uint32_t* byteRow = writer.byteStatistics[writer.section];
  uint32_t* itemRow = writer.itemStatistics[writer.section];
  if (writer.tagged != 0) {
    byteRow[counter + kTaggedHalf] += bytes + kTagBytes + textLength;
    ++itemRow[counter + kTaggedHalf];
    return;
  }
  byteRow[counter] += bytes;
  ++itemRow[counter];
  if (counter == kCounterString) byteRow[kCounterString + kTaggedHalf] += textLength;
}

// Stores the bytes when they fit; otherwise drops them and the position stays.
void Store(ActionGraphBinaryWriter& writer, const void* data, uint32_t count) {
  if (writer.measuring != 0) {
    writer.position += count;
    return;
  }
  // Position is compared with capacity first, so the unsigned subtraction cannot wrap.
  if (writer.cursor == nullptr || writer.position > writer.capacity || writer.capacity - writer.position < count) return;
  memcpy(writer.cursor, data, count);
  writer.cursor += count;
  writer.position += count;
}

void WriteValue(ActionGraphBinaryWriter& writer, StreamCounter counter, const void* data, uint32_t count) {
  if (writer.measuring == 0) Account(writer, counter, count, 0);
  Store(writer, data, count);
}

bool Read(ActionGraphBinaryReader& reader, void* out, uint32_t count) {
  // All or nothing: when too few bytes are left, out, cursor and position stay as they were.
  if (reader.cursor == nullptr || reader.position > reader.size || reader.size - reader.position < count) return false;
  memcpy(out, reader.cursor, count);
  reader.cursor += count;
  reader.position += count;
  return true;
}

}  // namespace

bool ActionGraphBinaryReader::ReadByte(uint8_t* out) { return Read(*this, out, 1); }
bool ActionGraphBinaryReader::ReadWord(uint32_t* out) { return Read(*this, out, 4); }

void ActionGraphBinaryReader::ReadString(AGRCString** holder) {
  const uint32_t left = cursor != nullptr && position < size ? size - position : 0;
  const auto* end = left != 0 ? static_cast<const uint8_t*>(memchr(cursor, 0, left)) : nullptr;
  // Without a terminator the string takes all that is left. For the bytes 'a', 'b', 0, 'c' the
  // length is 2 and 3 bytes are consumed.
  const uint32_t length = end != nullptr ? static_cast<uint32_t>(end - cursor) : left;
  AssignCounted(*holder, AGRCString::Create(reinterpret_cast<const char*>(cursor != nullptr ? cursor : end), length));
  const uint32_t consumed = length + (end != nullptr ? 1 : 0);
  cursor += consumed;
  position += consumed;
}

void ActionGraphBinaryWriter::WriteByte(uint8_t value) { WriteValue(*this, kCounterBool, &value, 1); }
void ActionGraphBinaryWriter::WriteInt(int32_t value) { WriteValue(*this, kCounterInt, &value, 4); }
void ActionGraphBinaryWriter::WriteFloat(float value) { WriteValue(*this, kCounterFloat, &value, 4); }

void ActionGraphBinaryWriter::WriteString(const char* text) {
  const auto length = static_cast<uint32_t>(text != nullptr ? strlen(text) : 0);
  if (measuring == 0) Account(*this, kCounterString, 4, length);
  // Bytes go out one at a time, terminator last, so a text longer than the room left keeps its
  // leading part.
  for (uint32_t i = 0; i <= length; ++i) {
    const uint8_t byte = i < length ? static_cast<uint8_t>(text[i]) : 0;
    Store(*this, &byte, 1);
  }
}

}  // namespace zyn
