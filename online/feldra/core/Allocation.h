#pragma once
// The library's allocation functions, over the one process-wide allocator the library's
// start-up installs and its shutdown clears.
//
//   Feldra::SetAllocator(&hostAllocator);        // start-up
//   void* block = Feldra::Alloc(64);
//   Feldra::FreeMemory(block);
//   Feldra::SetAllocator(nullptr);               // shutdown

#include <cstdint>

#include "online/feldra/core/IAllocator.h"

namespace Feldra {

/// Installs the allocator every later allocation uses (null uninstalls it).
void SetAllocator(IAllocator* allocator);
/// The allocator installed now, or null.
IAllocator* GetAllocator();

/// `Allocate(size, null)` of the installed allocator; null when none is installed.
void* Alloc(uint32_t size);
/// `Allocate(size, tag)` of the installed allocator; null when none is installed.
void* AllocTagged(uint32_t size, const char* tag);
/// `Reallocate(block, size, null)`; null, leaving the block, when none is installed.
void* Realloc(void* block, uint32_t size);
/// `Free(block)`; null does nothing.
void FreeMemory(void* block);

}  // namespace Feldra
