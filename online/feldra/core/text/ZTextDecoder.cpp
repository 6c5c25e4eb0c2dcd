#include "online/feldra/core/text/ZTextDecoder.h"

#include <cstdint>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/text/SingleByteTables.h"

namespace Feldra {
namespace {

constexpr uint8_t kContinuationMask = 0xC0;
constexpr uint8_t kContinuation = 0x80;

bool IsContinuation(uint8_t byte) { return (byte & kContinuationMask) == kContinuation; }

class Utf8Decoder : public IByteDecoder {
 public:
  int32_t Decode(uint8_t byte) override {
    switch (step_) {
      case 0:
        if (byte < 0x80) return byte;
        if ((byte & 0xE0) == 0xC0) {
          partial_ = (byte & 0x1Fu) << 6;
          step_ = 1;
        } else if ((byte & 0xF0) == 0xE0) {
          partial_ = (byte & 0x0Fu) << 12;
          step_ = 2;
        }
        return -1;  // a four-byte lead or a stray continuation leaves the decoder at its start
      case 2:
        partial_ |= (byte & 0x3Fu) << 6;
        step_ = 3;
        return -1;
      default:  // steps 1 and 3: the last byte; continuation bytes are not tested
        step_ = 0;
        return static_cast<int32_t>(partial_ | (byte & 0x3Fu));
    }
  }

 private:
  int step_ = 0;
  uint32_t partial_ = 0;
};

class Utf16Decoder : public IByteDecoder {
 public:
  explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}
  int32_t Decode(uint8_t byte) override {
    if (!held_) {
      held_ = true;
      first_ = byte;
      return -1;
    }
    held_ = false;
    return bigEndian_ ? first_ * 256 + byte : byte * 256 + first_;
  }

 private:
  bool bigEndian_;
  bool held_ = false;
  uint8_t first_ = 0;
};

class TableDecoder : public IByteDecoder {
 public:
  explicit TableDecoder(const SingleByteTable& table) : table_(table) {}
  int32_t Decode(uint8_t byte) override { return table_.CodePoint(byte); }

 private:
  const SingleByteTable& table_;
};

// The whole character starting at `text`: its byte count, 0 when it is broken, or -1 for
// a byte that is skipped.
int Utf8CharacterBytes(const uint8_t* text) {
  const uint8_t lead = text[0];
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return IsContinuation(text[1]) ? 2 : 0;
  if ((lead & 0xF0) == 0xE0) return IsContinuation(text[1]) && IsContinuation(text[2]) ? 3 : 0;
  return -1;
}

struct Utf8Walk {
  uint32_t characters = 0;
  uint32_t bytes = 0;  // of the characters counted; skipped bytes add nothing
};

// Counts up to `limit` whole characters, stopping at the first broken one.
Utf8Walk WalkUtf8(const char* text, uint32_t limit) {
  Utf8Walk walk;
  if (!text) return walk;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p && walk.characters < limit;) {
    const int bytes = Utf8CharacterBytes(p);
    if (bytes == 0) break;
    if (bytes < 0) {
      ++p;
      continue;
    }
    ++walk.characters;
    walk.bytes += static_cast<uint32_t>(bytes);
    p += bytes;
  }
  return walk;
}

}  // namespace

ZTextDecoder::ZTextDecoder(const ZString& encoding) : name_(encoding.ToLower()) {
  if (name_.Equals("utf-8")) {
    decoder_ = New<Utf8Decoder>();
  } else if (name_.Equals("utf-16") || name_.Equals("utf-16be")) {
    decoder_ = New<Utf16Decoder>(true);
    name_ = ZString("utf-16be");
  } else if (name_.Equals("utf-16le")) {
    decoder_ = New<Utf16Decoder>(false);
  } else if (const SingleByteTable* table = FindSingleByteTable(name_.CStr())) {
    decoder_ = New<TableDecoder>(*table);
  }
}

ZTextDecoder::~ZTextDecoder() { Delete(decoder_); }

void ZTextDecoder::Feed(uint8_t byte) { current_ = decoder_ ? decoder_->Decode(byte) : byte; }

uint32_t CountUtf8Chars(const char* text) { return WalkUtf8(text, UINT32_MAX).characters; }

uint32_t Utf8ByteLength(const char* text, uint32_t n) { return WalkUtf8(text, n).bytes; }

}  // namespace Feldra
