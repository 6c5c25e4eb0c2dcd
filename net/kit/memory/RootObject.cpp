#include "net/kit/memory/RootObject.h"

#include "net/kit/memory/MemoryManager.h"

namespace Corvane {

void* RootObject::operator new(size_t bytes) noexcept {
  return MemoryManager::Allocate(MemoryManager::GetDefault(), bytes);
}

void RootObject::operator delete(void* block) noexcept { MemoryManager::Free(MemoryManager::GetDefault(), block); }

}  // namespace Corvane
