#pragma once
// A key whose length must lie within limits, as ciphers and keyed checksums take theirs.

#include <cstdint>

#include "net/transport/keys/Key.h"

namespace Corvane {

class LimitedKey {
 public:
  LimitedKey(uint32_t minimumLength, uint32_t maximumLength) : minimum_(minimumLength), maximum_(maximumLength) {}

  /// Takes the key when its length is within the limits; false keeps the old one.
  bool Take(const Key& key) {
    if (!Fits(key.GetLength())) return false;
    key_.Assign(key);
    return true;
  }
  /// Whether the key held now lies within the limits (an unset key may not).
  bool IsWithinLimits() const { return Fits(key_.GetLength()); }
  const Key& Get() const { return key_; }

 private:
  bool Fits(uint32_t length) const { return length >= minimum_ && length <= maximum_; }

  Key key_;
  uint32_t minimum_;
  uint32_t maximum_;
};

}  // namespace Corvane
