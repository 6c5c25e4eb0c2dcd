#pragma once
// The base of every middleware class made on the middleware memory: `new` names the
// memory category, `delete` (through the class's virtual destructor) frees through the
// context's memory manager.
//
//   class Thing : public bfx::MemoryObject { ... };
//   Thing* thing = new (bfx::kCategorySystem) Thing();
//   delete thing;

#include <cstddef>
#include <cstdint>

namespace bfx {

/// Alignment of every block made through AllocFromSystem.
inline constexpr size_t kObjectAlignment = 8;

/// Allocates from the current context's memory manager, aligned to kObjectAlignment.
void* AllocFromSystem(size_t size, uint8_t category);
/// Frees through the current context's memory manager; null does nothing.
void FreeToSystem(void* pointer);

class MemoryObject {
 public:
  static void* operator new(size_t size, uint8_t category) { return AllocFromSystem(size, category); }
  static void operator delete(void* pointer, uint8_t) { FreeToSystem(pointer); }
  static void operator delete(void* pointer) { FreeToSystem(pointer); }
};

}  // namespace bfx
