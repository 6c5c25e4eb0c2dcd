#pragma once
// Turns bytes of a named encoding into characters (code points), one byte at a time:
// UTF-8 (up to three bytes a character), UTF-16 in either byte order (no surrogate
// pairs combined) and 24 single-byte code pages; bytes of an unknown encoding pass
// through unchanged. The library's strings keep each character's low 8 bits.
//
//   Feldra::ZTextDecoder decoder("UTF-8");
//   for (each byte b) { if (decoder.Current() != -1) use(decoder.Current()); decoder.Feed(b); }
//   if (decoder.Current() != -1) use(decoder.Current());

#include <cstdint>

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

/// One encoding's byte-to-character step.
class IByteDecoder {
 public:
  virtual ~IByteDecoder() = default;
  /// The character this byte completes, or -1.
  virtual int32_t Decode(uint8_t byte) = 0;
};

class ZTextDecoder : public ZObject {
 public:
  /// The decoder for the name in any case ("utf-16" reads big-endian and is named "utf-16be").
  explicit ZTextDecoder(const ZString& encoding);
  ~ZTextDecoder() override;
  ZTextDecoder(const ZTextDecoder&) = delete;
  ZTextDecoder& operator=(const ZTextDecoder&) = delete;

  /// The current output becomes the character the byte completes (-1 when it completes
  /// none), or the byte itself for an unknown encoding.
  void Feed(uint8_t byte);
  int32_t Current() const { return current_; }
  ZString GetName() const { return name_; }
  /// False for an encoding it does not know.
  bool HasDecoder() const { return decoder_ != nullptr; }

 private:
  int32_t current_ = -1;
  IByteDecoder* decoder_ = nullptr;
  ZString name_;
};

/// The characters of a NUL-terminated UTF-8 text, up to the first broken one; stray
/// continuation and four-byte lead bytes are skipped without counting.
uint32_t CountUtf8Chars(const char* text);
/// The bytes the first `n` characters take, as CountUtf8Chars counts them.
uint32_t Utf8ByteLength(const char* text, uint32_t n);

}  // namespace Feldra
