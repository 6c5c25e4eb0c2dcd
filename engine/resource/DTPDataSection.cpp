/*
 * Keeps one block per resource id in a hash table, with the header directly in front of the data.
 * A block starts as kLoading in AllocateTyped, receives its bytes through Fill, is announced by
 * Loaded and becomes kReady in Construct; FindReady and the free FindDTPData functions give out
 * its data only from then on. Handles are the ids themselves, so Replace can swap the memory while
 * handles stay valid. The use count decides when Remove frees a block.
 */
#include "engine/resource/DTPDataSection.h"

#include <cstring>

#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

DTPDataSection::~DTPDataSection() {
  // Frees the blocks whatever their use count, and without calling OnRelease.
  for (auto& node : blocks_) SectionDataAllocator().Free(node.value);
}

DTPDataSection::BlockHeader* DTPDataSection::NewBlock(uint32_t size, uint16_t useCount, uint16_t param,
                                                      uint8_t resourceType) {
  auto* block = static_cast<BlockHeader*>(SectionDataAllocator().Alloc(sizeof(BlockHeader) + size, kMemMisc));
  // Clears the header only; the data stays undefined until Fill. As kReady is 0, a cleared header
  // would read as ready, so the state must be set afterwards.
  memset(block, 0, sizeof(BlockHeader));
  block->useCount = useCount;
  block->param = param;
  block->state = kLoading;
  block->resourceType = resourceType;
  block->recordSize = size;
  return block;
}

// Gives null for an unknown id. The pointer holds only until Replace or the last release frees the
// block, so look it up again rather than keep it.
DTPDataSection::BlockHeader* DTPDataSection::BlockOf(ResolveHandle handle) const {
  BlockHeader* const* found = blocks_.FindValue(static_cast<uint32_t>(handle));
  return found != nullptr ? *found : nullptr;
}

ResolveHandle DTPDataSection::AllocateTyped(uint32_t id, uint8_t subType, uint16_t param, uint32_t size,
                                            bool* existed) {
  if (BlockHeader* block = BlockOf(static_cast<ResolveHandle>(id))) {
    // The block keeps the size, param and type of its first allocation; the values passed now are
    // ignored.
    ++block->useCount;
    *existed = true;
  } else {
    blocks_.Insert(id, NewBlock(size, 1, param, subType));
    *existed = false;
  }
  return static_cast<ResolveHandle>(id);
}

void DTPDataSection::Replace(ResolveHandle handle, const ResolveSectionRecord& record) {
  BlockHeader* old = BlockOf(handle);
  if (old == nullptr) return;
  // The old type's handler is told while the old block is still in the table and its data can be
  // reached.
  if (ResourceTypeHandler* type = GetResourceTypeHandler(old->resourceType)) type->OnRelease(static_cast<uint32_t>(handle));
  // The new block starts as kLoading with none of the old bytes, so FindReady answers null until
  // it is filled and constructed again.
  BlockHeader* block = NewBlock(record.dataSize, old->useCount, record.param, record.SubType());
  SectionDataAllocator().Free(old);
  *blocks_.FindValue(static_cast<uint32_t>(handle)) = block;
}

void DTPDataSection::Remove(ResolveHandle handle, bool tellResourceType) {
  BlockHeader* block = BlockOf(handle);
  // The count drops inside this test: 2 becomes 1 and returns, 1 becomes 0 and goes on to free the
  // block.
  if (block == nullptr || --block->useCount != 0) return;
  if (tellResourceType) {
    // The count is already 0 here, so a handler asking Find gets kNoResolveHandle, while GetData
    // still reaches the bytes.
    if (ResourceTypeHandler* type = GetResourceTypeHandler(block->resourceType))
      type->OnRelease(static_cast<uint32_t>(handle));
  }
  SectionDataAllocator().Free(block);
  blocks_.Remove(static_cast<uint32_t>(handle));
}

void DTPDataSection::ReleaseResource(ResolveHandle handle) { Remove(handle, true); }
void DTPDataSection::ReleaseIncompleteResource(ResolveHandle handle) { Remove(handle, false); }

uint32_t DTPDataSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  // Adding 1 to the header pointer steps over its 16 bytes to the data. The handle must name an
  // existing block.
  memcpy(reinterpret_cast<uint8_t*>(BlockOf(handle) + 1) + offset, bytes, count);
  return count;
}

void DTPDataSection::Loaded(ResolveHandle handle, const ResolveSectionRecord&) {
  if (ResourceTypeHandler* type = GetResourceTypeHandler(BlockOf(handle)->resourceType))
    type->OnLoaded(static_cast<uint32_t>(handle));
}

void DTPDataSection::Construct(ResolveHandle handle, const ResolveSectionRecord&) {
  BlockHeader* block = BlockOf(handle);
  // Set before OnConstruct, so that the handler can already get its own data through FindReady.
  block->state = kReady;
  if (ResourceTypeHandler* type = GetResourceTypeHandler(block->resourceType))
    type->OnConstruct(static_cast<uint32_t>(handle));
}

bool DTPDataSection::MatchesFirstRecordKind(const ResolveSectionRecord&) { return true; }

void* DTPDataSection::GetData(ResolveHandle handle) {
  BlockHeader* block = BlockOf(handle);
  return block != nullptr ? block + 1 : nullptr;
}

uint32_t DTPDataSection::GetSize(ResolveHandle handle) {
  BlockHeader* block = BlockOf(handle);
  // This is the allocator's figure less the header; GetRecordSize gives the exact bytes of the
  // record.
  return block != nullptr ? SectionDataAllocator().GetBlockSize(block) - static_cast<uint32_t>(sizeof(BlockHeader)) : 0;
}

uint32_t DTPDataSection::GetRecordSize(ResolveHandle handle) {
  const BlockHeader* block = BlockOf(handle);
  return block != nullptr ? block->recordSize : 0;
}

int32_t DTPDataSection::GetUseCount(ResolveHandle handle) { return GetUseCountOrZero(handle); }

int32_t DTPDataSection::GetUseCountOrZero(ResolveHandle handle) {
  BlockHeader* block = BlockOf(handle);
  return block != nullptr ? block->useCount : 0;
}

uint16_t DTPDataSection::GetParam(ResolveHandle handle) {
  BlockHeader* block = BlockOf(handle);
  return block != nullptr ? block->param : 0;
}

ResolveHandle DTPDataSection::Find(uint32_t id) {
  BlockHeader* block = BlockOf(static_cast<ResolveHandle>(id));
  return block != nullptr && block->useCount != 0 ? static_cast<ResolveHandle>(id) : kNoResolveHandle;
}

void* DTPDataSection::FindReady(uint32_t id, uint32_t* size) const {
  BlockHeader* block = BlockOf(static_cast<ResolveHandle>(id));
  const bool ready = block != nullptr && block->state == kReady;
  // A ready block with an empty record gives a non-null pointer and size 0, so test the pointer,
  // not the size, for presence.
  if (size != nullptr) *size = ready ? block->recordSize : 0;
  return ready ? block + 1 : nullptr;
}

namespace {
// The cast relies on the handler for type 7 being a DTPDataSection. Null makes the lookups below
// answer as if the id were absent.
DTPDataSection* DesignData() { return static_cast<DTPDataSection*>(GetResolveSection(7)); }
}  // namespace

void* FindDTPData(uint32_t id) { return DesignData() != nullptr ? DesignData()->FindReady(id) : nullptr; }
void* FindDTPData(uint32_t id, uint32_t* size) {
  if (DesignData() != nullptr) return DesignData()->FindReady(id, size);
  *size = 0;
  return nullptr;
}
// Also true for a block that is still loading, when FindDTPData gives null.
bool HasDTPData(uint32_t id) { return DesignData() != nullptr && DesignData()->Has(id); }

}  // namespace zyn
