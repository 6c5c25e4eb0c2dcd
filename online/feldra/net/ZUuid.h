#pragma once
// A UUID of the library: sixteen bytes from the generator, printed as 36 lower-case
// hexadecimal characters in the usual groups, each group most significant byte first.
//
//   Feldra::ZUuid id(1);                 // version 1: time and hardware address
//   char text[Feldra::ZUuid::kTextSize];
//   id.FormatText(text);

#include <cstdint>

#include "online/feldra/core/ZObject.h"

namespace Feldra {

class ZUuid : public ZObject, public IHashable {
 public:
  static constexpr uint32_t kByteCount = 16;
  static constexpr uint32_t kTextLength = 36;
  static constexpr uint32_t kTextSize = kTextLength + 1;

  /// Filled by the generator for version 1 or 4; all zero for another version.
  explicit ZUuid(uint32_t version);

  /// Writes the text form and its NUL into `text` (kTextSize bytes).
  void FormatText(char* text) const;
  /// The one-at-a-time hash of the sixteen bytes.
  uint32_t GetHashCode() const override;
  const uint8_t* Bytes() const { return bytes_; }

 private:
  uint8_t bytes_[kByteCount] = {};
};

}  // namespace Feldra
