/*
 * Keeps a block per id in a map and logs the allocation, loading and release steps as text, so
 * tests can check both the bytes and the order of events. The handle is simply the id. An
 * allocation creates a block with one use or adds a use to the one already there, Fill copies
 * arriving bytes in, and the release that takes the last use frees the block. Blocks come from
 * SectionDataAllocator and go back to it.
 */
#include "tests/engine/resource/RecordingSection.h"

#include <algorithm>
#include <cstring>

#include "engine/resource/SectionDataAllocator.h"

namespace zyn::test {

// The call is logged before refuseId is checked, so a refused allocation shows up too. A shared
// block keeps its first size and param; those passed in are ignored.
ResolveHandle RecordingSection::AllocateForOwner(ResolveObject*, uint32_t id, uint8_t, uint16_t param, uint32_t size,
                                                 bool* existed) {
  calls.push_back("Allocate " + std::to_string(id));
  if (static_cast<ResolveHandle>(id) == refuseId) return kNoResolveHandle;
  auto found = resources.find(id);
  if (found != resources.end()) {
    ++found->second.uses;
    *existed = true;
    return static_cast<ResolveHandle>(id);
  }
  auto* block = static_cast<uint8_t*>(SectionDataAllocator().Alloc(size != 0 ? size : 1, kMemMisc));
  // Bytes that Fill never wrote keep this pattern and stand out when a test compares the block.
  memset(block, 0xCD, size);
  resources[id] = {block, size, 1, param};
  *existed = false;
  return static_cast<ResolveHandle>(id);
}

// existed runs the other way round from AllocateForOwner: a known id gives false and its handle,
// an unknown one gives true and no handle. No use is added.
ResolveHandle RecordingSection::Refresh(uint32_t id, uint16_t, uint32_t, bool* existed) {
  calls.push_back("Refresh " + std::to_string(id));
  *existed = resources.count(id) == 0;
  return *existed ? kNoResolveHandle : static_cast<ResolveHandle>(id);
}

void RecordingSection::ReleaseResource(ResolveHandle handle) {
  calls.push_back("Release " + std::to_string(handle));
  auto found = resources.find(static_cast<uint32_t>(handle));
  if (found != resources.end() && --found->second.uses == 0) {
    SectionDataAllocator().Free(found->second.block);
    resources.erase(found);
  }
}

// Counts down just as ReleaseResource does; only the log entry differs, so a test can tell which
// way a block went.
void RecordingSection::ReleaseIncompleteResource(ResolveHandle handle) {
  calls.push_back("ReleaseIncomplete " + std::to_string(handle));
  auto found = resources.find(static_cast<uint32_t>(handle));
  if (found != resources.end() && --found->second.uses == 0) {
    SectionDataAllocator().Free(found->second.block);
    resources.erase(found);
  }
}

uint32_t RecordingSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  // A limit forces partial takes: with fillLimit 30, an offer of 100 copies 30 and returns 30,
  // leaving the caller to come back with the rest.
  const uint32_t take = fillLimit != 0 ? std::min(count, fillLimit) : count;
  memcpy(resources.at(static_cast<uint32_t>(handle)).block + offset, bytes, take);
  return take;
}

void RecordingSection::Loaded(ResolveHandle handle, const ResolveSectionRecord&) {
  calls.push_back("Loaded " + std::to_string(handle));
}
void RecordingSection::Construct(ResolveHandle handle, const ResolveSectionRecord&) {
  calls.push_back("Construct " + std::to_string(handle));
}
void RecordingSection::OnConstructed(ResolveHandle handle) { calls.push_back("OnConstructed " + std::to_string(handle)); }

void* RecordingSection::GetData(ResolveHandle handle) {
  auto found = resources.find(static_cast<uint32_t>(handle));
  return found != resources.end() ? found->second.block : nullptr;
}
// An unknown handle throws here, through at, where GetData returns null.
uint32_t RecordingSection::GetSize(ResolveHandle handle) {
  return resources.at(static_cast<uint32_t>(handle)).size;
}
int32_t RecordingSection::GetUseCount(ResolveHandle handle) { return GetUseCountOrZero(handle); }
int32_t RecordingSection::GetUseCountOrZero(ResolveHandle handle) {
  auto found = resources.find(static_cast<uint32_t>(handle));
  return found != resources.end() ? found->second.uses : 0;
}
ResolveHandle RecordingSection::Find(uint32_t id) {
  return resources.count(id) != 0 ? static_cast<ResolveHandle>(id) : kNoResolveHandle;
}
bool RecordingSection::TryAddUse(ResolveHandle handle) {
  auto found = resources.find(static_cast<uint32_t>(handle));
  if (found == resources.end() || found->second.uses == 0) return false;
  ++found->second.uses;
  return true;
}

void RecordingSection::SetOwner(ResolveHandle handle, ResolveObject*) { calls.push_back("SetOwner " + std::to_string(handle)); }

std::vector<uint8_t> RecordingSection::BytesOf(uint32_t id) const {
  const Resource& resource = resources.at(id);
  return std::vector<uint8_t>(resource.block, resource.block + resource.size);
}

// Frees the blocks that still had uses left when the test ended.
RecordingSection::~RecordingSection() {
  for (auto& [id, resource] : resources) SectionDataAllocator().Free(resource.block);
}

}  // namespace zyn::test
