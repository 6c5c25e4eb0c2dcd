#pragma once
// The two root interfaces of the library's objects.

#include <cstdint>

namespace Feldra {

/// Every library object: destroyed through its interface.
class ZObject {
 public:
  virtual ~ZObject() = default;
};

/// Objects that answer a 32-bit hash code (strings, containers, UUIDs).
class IHashable {
 public:
  virtual ~IHashable() = default;
  virtual uint32_t GetHashCode() const = 0;
};

}  // namespace Feldra
