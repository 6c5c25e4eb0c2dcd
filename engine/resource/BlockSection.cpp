/*
 * Backs sections whose handle is the address of their own block, so no table is kept. The
 * BlockSection methods that need the memory turn the handle back into a pointer through BlockOf.
 * The EmptySection methods beside them touch no memory and answer with fixed values.
 */
#include "engine/resource/BlockSection.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

namespace {
uint8_t* BlockOf(ResolveHandle handle) { return Ptr32<uint8_t>::FromWord(static_cast<uint32_t>(handle)).Get(); }
}  // namespace

ResolveHandle BlockSection::Allocate(uint32_t, uint16_t, uint32_t size, bool* existed) {
  *existed = false;
  // A size of 0 still asks for one byte, so an empty section also gets a block for its handle to
  // name.
  void* block = SectionDataAllocator().Alloc(size != 0 ? size : 1, kMemMisc);
  return static_cast<ResolveHandle>(Ptr32<void>(block).Word());
}

void BlockSection::ReleaseResource(ResolveHandle handle) { SectionDataAllocator().Free(BlockOf(handle)); }

uint32_t BlockSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  // The offset counts from the block's start; offset + count must stay within the size given to
  // Allocate.
  memcpy(BlockOf(handle) + offset, bytes, count);
  return count;
}

void BlockSection::Loaded(ResolveHandle, const ResolveSectionRecord&) {}
void* BlockSection::GetData(ResolveHandle handle) { return BlockOf(handle); }
uint32_t BlockSection::GetSize(ResolveHandle handle) { return SectionDataAllocator().GetBlockSize(BlockOf(handle)); }
int32_t BlockSection::GetUseCount(ResolveHandle) { return 1; }
int32_t BlockSection::GetUseCountOrZero(ResolveHandle) { return 1; }
ResolveHandle BlockSection::Find(uint32_t id) { return static_cast<ResolveHandle>(id); }

ResolveHandle EmptySection::Allocate(uint32_t, uint16_t, uint32_t, bool* existed) {
  *existed = true;
  return 0;
}

// Reports the full count although nothing is copied, so a caller that advances by the result moves
// past the bytes.
uint32_t EmptySection::Fill(ResolveHandle, const uint8_t*, uint32_t count, uint32_t) { return count; }
void EmptySection::Loaded(ResolveHandle, const ResolveSectionRecord&) {}
void* EmptySection::GetData(ResolveHandle) { return nullptr; }
uint32_t EmptySection::GetSize(ResolveHandle) { return 0; }
int32_t EmptySection::GetUseCount(ResolveHandle) { return 1; }
int32_t EmptySection::GetUseCountOrZero(ResolveHandle) { return 1; }
ResolveHandle EmptySection::Find(uint32_t) { return kNoResolveHandle; }

}  // namespace zyn
