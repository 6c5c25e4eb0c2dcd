/*
 * Supplies the default behaviour of a section handler and two fixed tables that map section types
 * and resource types to their handlers. The longer forms of allocating and releasing drop one
 * argument at a time and forward through virtual calls, so a handler that overrides the shortest
 * form is reached from the longer ones too. The other defaults do nothing, forward to a simpler
 * query or answer with an empty value. The tables hold bare pointers, take no lock and start out
 * empty because they have static storage.
 */
#include "engine/resource/ResolveSection.h"

namespace zyn {

// Leaves *existed as the caller set it, unlike Refresh; the handle alone tells that nothing was
// taken.
ResolveHandle ResolveSection::Allocate(uint32_t, uint16_t, uint32_t, bool*) { return kNoResolveHandle; }

ResolveHandle ResolveSection::AllocateTyped(uint32_t id, uint8_t, uint16_t param, uint32_t size, bool* existed) {
  return Allocate(id, param, size, existed);
}

ResolveHandle ResolveSection::AllocateForOwner(ResolveObject*, uint32_t id, uint8_t subType, uint16_t param,
                                               uint32_t size, bool* existed) {
  return AllocateTyped(id, subType, param, size, existed);
}

// With the flag set, a caller that fills on !existed skips the fill, as there is no resource here
// to take bytes.
ResolveHandle ResolveSection::Refresh(uint32_t, uint16_t, uint32_t, bool* existed) {
  *existed = true;
  return kNoResolveHandle;
}

void ResolveSection::Replace(ResolveHandle, const ResolveSectionRecord&) {}
void ResolveSection::ReleaseResource(ResolveHandle) {}
void ResolveSection::Release(ResolveObject*, ResolveHandle handle) { ReleaseResource(handle); }
void ResolveSection::ReleaseIncompleteResource(ResolveHandle handle) { ReleaseResource(handle); }
void ResolveSection::ReleaseIncomplete(ResolveObject*, ResolveHandle handle) { ReleaseIncompleteResource(handle); }
void ResolveSection::Construct(ResolveHandle, const ResolveSectionRecord&) {}
void ResolveSection::OnConstructed(ResolveHandle) {}
bool ResolveSection::MatchesFirstRecordKind(const ResolveSectionRecord&) { return false; }
bool ResolveSection::MatchesSecondRecordKind(const ResolveSectionRecord&) { return false; }
void* ResolveSection::GetBase(ResolveHandle handle) { return GetData(handle); }
uint32_t ResolveSection::GetRecordSize(ResolveHandle handle) { return GetSize(handle); }
uint16_t ResolveSection::GetParam(ResolveHandle) { return 0; }
void ResolveSection::SetOwner(ResolveHandle, ResolveObject*) {}
void ResolveSection::ReplaceOwner(ResolveHandle, ResolveObject*, ResolveObject*) {}
void ResolveSection::SecondHook() {}
void ResolveSection::ThirdHook() {}
void ResolveSection::FourthHook(uint32_t, uint32_t) {}
bool ResolveSection::TryAddUse(ResolveHandle) { return false; }

namespace {

ResolveSection* g_sectionHandlers[kSectionTypeCount];

struct ResourceTypeEntry {
  ResourceTypeHandler* handler;
  uint8_t flag;
};
ResourceTypeEntry g_resourceTypes[kResourceTypeCount];

}  // namespace

ResolveSection* GetResolveSection(uint32_t sectionType) {
  // The index is unsigned, so a negative value converted to it becomes huge and fails the same
  // test.
  return sectionType < kSectionTypeCount ? g_sectionHandlers[sectionType] : nullptr;
}

void SetResolveSection(uint32_t sectionType, ResolveSection* handler) {
  if (sectionType < kSectionTypeCount) g_sectionHandlers[sectionType] = handler;
}

ResourceTypeHandler* GetResourceTypeHandler(uint32_t resourceType) {
  return resourceType < kResourceTypeCount ? g_resourceTypes[resourceType].handler : nullptr;
}

void SetResourceTypeHandler(uint32_t resourceType, ResourceTypeHandler* handler, uint8_t flag) {
  if (resourceType < kResourceTypeCount) g_resourceTypes[resourceType] = {handler, flag};
}

uint8_t GetResourceTypeFlag(uint32_t resourceType) {
  // 0 is the answer both for a type out of range and for one never set.
  return resourceType < kResourceTypeCount ? g_resourceTypes[resourceType].flag : 0;
}

}  // namespace zyn
