/*
 * Walks the archive section table with a callback that compares section type and resource id, and
 * copies out the key of the first match.
 */
#include "engine/resource/ArchiveSectionKeys.h"

#include "engine/resource/ArchiveSections.h"

namespace zyn {
namespace {

struct KeySearch {
  uint8_t sectionType;
  uint32_t resourceId;
  const ArchiveSection* found;
};

bool MatchResource(ArchiveSection* entry, void* context) {
  auto* search = static_cast<KeySearch*>(context);
  // Returning true goes on to the next entry; one without a handle is passed over even when its
  // record matches.
  if (entry->handle == kNoResolveHandle || entry->record.sectionType != search->sectionType ||
      entry->record.resourceId != search->resourceId)
    return true;
  search->found = entry;
  return false;
}

}  // namespace

bool FindArchiveSectionKey(uint8_t sectionType, uint32_t resourceId, uint32_t* keyOut) {
  KeySearch search{sectionType, resourceId, nullptr};
  ForEachArchiveSection(&MatchResource, &search);
  if (search.found == nullptr) return false;
  *keyOut = search.found->archive.key;
  return true;
}

}  // namespace zyn
