#pragma once
// A key: the bytes a cipher or a keyed checksum is set with.
//
//   Corvane::Key key(bytes, 16);
//   hmac.SetKey(key);

#include <cstdint>
#include <vector>

#include "net/kit/memory/RefCountedObject.h"

namespace Corvane {

class Key : public RefCountedObject {
 public:
  Key() = default;
  Key(const uint8_t* bytes, uint32_t length) : bytes_(bytes, bytes + length) {}

  void Assign(const uint8_t* bytes, uint32_t length) { bytes_.assign(bytes, bytes + length); }
  const uint8_t* GetData() const { return bytes_.data(); }
  uint32_t GetLength() const { return static_cast<uint32_t>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace Corvane
