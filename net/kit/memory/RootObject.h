#pragma once
// Base of the kit's objects: they are made and deleted through the kit's default memory
// manager. A failed allocation makes the new-expression yield null; nothing throws.

#include <cstddef>

namespace Corvane {

class RootObject {
 public:
  virtual ~RootObject() = default;

  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;
};

}  // namespace Corvane
