#pragma once
// A key: the bytes a cipher or a keyed checksum is set with.
//
//   Corvane::Key key(bytes, 16);
//   hmac.SetKey(key);

#include <cstdint>
#include <vector>

#include "net/kit/memory/RefCountedObject.h"
#include "net/kit/text/String.h"

namespace Corvane {

class Key : public RefCountedObject {
 public:
  Key() = default;
  Key(const uint8_t* bytes, uint32_t length) : bytes_(bytes, bytes + length) {}

  void Assign(const uint8_t* bytes, uint32_t length) { bytes_.assign(bytes, bytes + length); }
  void Assign(const Key& other) { bytes_ = other.bytes_; }
  const uint8_t* GetData() const { return bytes_.data(); }
  /// The bytes; null when empty.
  const uint8_t* GetContent() const { return bytes_.empty() ? nullptr : bytes_.data(); }
  uint32_t GetLength() const { return static_cast<uint32_t>(bytes_.size()); }
  /// Two lowercase hexadecimal digits a byte, first byte first.
  String ToHexString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::vector<char16_t> text;
    for (uint8_t byte : bytes_) {
      text.push_back(static_cast<char16_t>(kDigits[byte >> 4]));
      text.push_back(static_cast<char16_t>(kDigits[byte & 0xF]));
    }
    text.push_back(u'\0');
    return String(text.data());
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace Corvane
