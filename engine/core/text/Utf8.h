#pragma once
// Decoding, encoding, validating and walking UTF-8 sequences.
//
//   zyn::Utf8Iterator it{text};
//   while (*it.position != '\0') {
//     uint32_t codePoint = it.Current();
//     if (it.Step() == 0) break;  // invalid lead byte
//   }
//
// Lead bytes give the length: 0x00-0x7F one byte, 0xC0-0xDF two, 0xE0-0xEF three,
// 0xF0-0xF7 four; every other byte is an invalid lead (length 0). Walking a
// zero-terminated text never passes its terminator: a sequence that the
// terminator cuts short counts as an invalid lead.

#include <cstdint>

namespace zyn {

/// The code point returned for an invalid sequence.
inline constexpr uint32_t kUtf8Invalid = 0xFFFFFFFFu;

/// Sequence length announced by a lead byte; 0 for continuation bytes and 0xF8-0xFF.
constexpr int Utf8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 0;
}

/// Code point of a sequence of the given length (1 to 4); kUtf8Invalid for any other length.
uint32_t Utf8Decode(const char* bytes, int length);

/// A decoded sequence: its length in bytes (0 when invalid) and its code point.
struct Utf8Char {
  int length;
  uint32_t codePoint;
};

/// Decodes the sequence at a zero-terminated position; {0, kUtf8Invalid} for an invalid
/// lead or a sequence cut short by the terminator.
Utf8Char Utf8DecodeLead(const char* bytes);

/// Writes the length bytes of a code point's sequence (no terminator).
void Utf8Encode(char* out, uint32_t codePoint, int length);

/// Length of the shortest sequence for a code point: 1 to 4, 0 above 0x10FFFF.
constexpr int Utf8EncodedLength(uint32_t codePoint) {
  if (codePoint <= 0x7F) return 1;
  if (codePoint <= 0x7FF) return 2;
  if (codePoint <= 0xFFFF) return 3;
  if (codePoint <= 0x10FFFF) return 4;
  return 0;
}

/// Walks a zero-terminated text; false at a byte above 0xF4, at 0xC0 or 0xC1, at a
/// continuation byte without its top bit or at an invalid lead; true at the end.
/// outCount (optional) receives the characters walked over.
bool Utf8Validate(const char* text, int* outCount = nullptr);

/// The bytes of the text's first `length` that fit in `room` without splitting a character:
/// `length` when it fits, else `room` less the continuation bytes of a character cut there.
uint32_t Utf8CutLength(const char* text, uint32_t length, uint32_t room);

/// A byte position in a zero-terminated UTF-8 text that moves by characters.
struct Utf8Iterator {
  const char* position;

  /// Moves over up to n characters (stopping at the terminator or an invalid lead);
  /// returns the bytes passed.
  int Advance(int n);

  /// Moves over one character and returns its length; 0 without moving when invalid
  /// or at the terminator.
  int Step();

  /// Code point at the position (kUtf8Invalid when invalid).
  uint32_t Current() const;
};

}  // namespace zyn
