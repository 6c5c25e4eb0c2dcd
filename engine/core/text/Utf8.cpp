/*
 * Decodes, encodes and walks UTF-8 with the lead byte deciding the length of a sequence.
 * Utf8DecodeLead is the base of the iterator: Step takes its length and Current its code point. It
 * checks trailing bytes only for the terminator, not for their top bits, so text that needs
 * checking goes through Utf8Validate or the stricter decoder of the UTF-16 conversion.
 */
#include "engine/core/text/Utf8.h"

namespace zyn {

namespace {

// The cast to unsigned keeps bytes from 0x80 up from being sign-extended where char is signed.
inline uint32_t Byte(const char* bytes, int index) { return static_cast<uint8_t>(bytes[index]); }

}  // namespace

uint32_t Utf8Decode(const char* bytes, int length) {
  switch (length) {
    case 1:
      return Byte(bytes, 0);
    case 2:
      return ((Byte(bytes, 0) & 0x1F) << 6) | (Byte(bytes, 1) & 0x3F);
    case 3:
      // The mask after the shift drops the marker bits of the lead. For E2 82 AC the parts are
      // 0x2000, 0x80 and 0x2C, together 0x20AC.
      return ((Byte(bytes, 0) << 12) & 0xFFFF) | ((Byte(bytes, 1) & 0x3F) << 6) |
             (Byte(bytes, 2) & 0x3F);
    case 4:
      return ((Byte(bytes, 0) << 18) & 0x1FFFFF) | ((Byte(bytes, 1) & 0x3F) << 12) |
             ((Byte(bytes, 2) & 0x3F) << 6) | (Byte(bytes, 3) & 0x3F);
    default:
      return kUtf8Invalid;
  }
}

Utf8Char Utf8DecodeLead(const char* bytes) {
  const int length = Utf8SequenceLength(static_cast<uint8_t>(bytes[0]));
  // Reading stops at the terminator: a sequence it cuts short is invalid.
  for (int i = 1; i < length; ++i) {
    if (bytes[i] == '\0') return {0, kUtf8Invalid};
  }
  if (length == 0) return {0, kUtf8Invalid};
  return {length, Utf8Decode(bytes, length)};
}

void Utf8Encode(char* out, uint32_t codePoint, int length) {
  static constexpr uint8_t kLeadMarks[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
  if (length < 1 || length > 4) return;
  // Fills from the last byte back, six bits at a time, and what is left goes into the lead: 0x20AC
  // gives AC, then 82, then E0 | 2 = E2.
  for (int i = length - 1; i > 0; --i) {
    out[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
    codePoint >>= 6;
  }
  out[0] = static_cast<char>(kLeadMarks[length] | codePoint);
}

// For the five bytes of "Ren\xC3\xA9" and room 4, text[4] is the continuation A9, so the cut moves
// back to 3 and drops the whole character.
uint32_t Utf8CutLength(const char* text, uint32_t length, uint32_t room) {
  if (length <= room) return length;
  uint32_t cut = room;
  // A continuation byte at the cut belongs to a character that started before it.
  while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

bool Utf8Validate(const char* text, int* outCount) {
  int count = 0;
  bool valid = true;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  while (*p != 0) {
    const uint8_t lead = *p;
    const int length = Utf8SequenceLength(lead);
    if (lead > 0xF4 || lead == 0xC0 || lead == 0xC1 || length == 0) {
      valid = false;
      break;
    }
    for (int i = 1; i < length && valid; ++i) {
      const uint8_t next = p[i];
      // A terminator here also fails the top-bit test, so the walk never passes it.
      if ((next & 0x80) == 0 || next > 0xF4 || next == 0xC0 || next == 0xC1) valid = false;
    }
    if (!valid) break;
    p += length;
    ++count;
  }
  if (outCount != nullptr) *outCount = count;
  return valid;
}

int Utf8Iterator::Advance(int n) {
  const char* start = position;
  for (int i = 0; i < n && *position != '\0'; ++i) {
    if (Step() == 0) break;
  }
  return static_cast<int>(position - start);
}

int Utf8Iterator::Step() {
  // Utf8DecodeLead reads a zero byte as a character of length 1, so without this test Step would
  // walk past the end.
  if (*position == '\0') return 0;  // the terminator is no character to move over
  const int length = Utf8DecodeLead(position).length;
  position += length;
  return length;
}

uint32_t Utf8Iterator::Current() const { return Utf8DecodeLead(position).codePoint; }

}  // namespace zyn
