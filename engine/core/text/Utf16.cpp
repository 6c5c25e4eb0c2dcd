/*
 * Converts between UTF-16 and UTF-8 in one pass per call, reading code points from the input and
 * passing the encoded units to an Output. Output goes on counting after the room is used up, so
 * the same loop serves for measuring and for writing, and Finish turns the count into the result.
 * Bad input never stops a conversion: it becomes U+FFFD and the loop moves on by one unit or byte.
 */
#include "engine/core/text/Utf16.h"

#include <cstdint>

#include "engine/core/text/Utf8.h"

namespace zyn {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Counts what a conversion writes and writes it while there is room.
template <typename Unit>
class Output {
 public:
  // A null buffer gets capacity 0 whatever the caller passed, so Put only counts.
  Output(Unit* out, int capacity) : mOut(out), mCapacity(out != nullptr ? capacity : 0) {}

  void Put(Unit unit) {
    if (mCount < mCapacity) mOut[mCount] = unit;
    ++mCount;
  }

  // The units written, or 0 (with an empty text left behind) when they did not fit.
  int Finish() const {
    // When measuring, the count is the answer and not an overflow.
    if (mOut == nullptr) return mCount;
    if (mCount > mCapacity) {
      if (mCapacity > 0) mOut[0] = 0;
      return 0;
    }
    return mCount;
  }

 private:
  Unit* mOut;
  int mCapacity;
  int mCount = 0;
};

// The code point of a strict UTF-8 sequence at p (available bytes), or {0, replacement}
// for the one byte to reject.
Utf8Char DecodeStrict(const uint8_t* p, int available) {
  // The lead ranges leave out 0xC0, 0xC1 and everything above 0xF4, which could only start
  // overlong forms or values above 0x10FFFF.
  const uint8_t lead = p[0];
  int length = 0;
  uint32_t minimum = 0;
  if (lead < 0x80) return {1, lead};
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, minimum = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, minimum = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, minimum = 0x10000;
  else return {0, kReplacement};
  if (length > available) return {0, kReplacement};
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return {0, kReplacement};
  }
  const uint32_t codePoint = Utf8Decode(reinterpret_cast<const char*>(p), length);
  // Catches what the lead alone can't show. E0 80 80 decodes to 0, below the minimum 0x800, so E0
  // is rejected, and the caller then rejects each 80 in turn: three replacements.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return {0, kReplacement};
  }
  return {length, codePoint};
}

}  // namespace

size_t Utf16Length(const char16_t* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

int Utf16ToUtf8(const char16_t* text, int length, char* out, int capacity) {
  // The terminator counts as a unit to convert, so it is written and included in the result.
  const int units = length < 0 ? static_cast<int>(Utf16Length(text)) + 1 : length;
  Output<char> output(out, capacity);
  for (int i = 0; i < units; ++i) {
    uint32_t codePoint = text[i];
    if (IsHighSurrogate(codePoint) && i + 1 < units && IsLowSurrogate(text[i + 1])) {
      // Each surrogate carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) {
      codePoint = kReplacement;
    }
    char bytes[4];
    const int encoded = Utf8EncodedLength(codePoint);
    Utf8Encode(bytes, codePoint, encoded);
    for (int b = 0; b < encoded; ++b) output.Put(bytes[b]);
  }
  return output.Finish();
}

int Utf8ToUtf16(const char* text, int length, char16_t* out, int capacity) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  int total = length;
  if (total < 0) {
    total = 0;
    while (bytes[total] != 0) ++total;
    ++total;
  }
  Output<char16_t> output(out, capacity);
  for (int i = 0; i < total;) {
    const Utf8Char decoded = DecodeStrict(bytes + i, total - i);
    // A rejected sequence has length 0; stepping one byte keeps the loop moving and lets the next
    // byte be tried as a lead.
    i += decoded.length > 0 ? decoded.length : 1;
    if (decoded.codePoint >= 0x10000) {
      const uint32_t offset = decoded.codePoint - 0x10000;
      output.Put(static_cast<char16_t>(0xD800 + (offset >> 10)));
      output.Put(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      output.Put(static_cast<char16_t>(decoded.codePoint));
    }
  }
  return output.Finish();
}

}  // namespace zyn
