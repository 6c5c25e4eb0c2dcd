/*
 * Maps a domain's data address to an index that holds until the registry is cleared, building the
 * runtime domain when an address is first added.
 */
#include "game/npc/controller/GoapDomainRegistry.h"

namespace GOAP {

int32_t DomainRegistry::Find(const GoapDomainData* domain) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].key == domain) return static_cast<int32_t>(i);
  return -1;
}

int32_t DomainRegistry::FindOrAppend(const GoapDomainData* domain) {
  const int32_t found = Find(domain);
  if (found >= 0) return found;
  // Doubling from one keeps appends cheap over a run that meets a handful of domains.
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.empty() ? 1 : 2 * entries_.capacity());
  DomainEntry& entry = entries_.emplace_back();
  entry.key = domain;
  entry.domain = std::make_unique<GoapDomain>(*domain);
  // The domain is held on the heap, so this pointer survives the vector growing; a DomainEntry
  // reference does not.
  entry.definition = &entry.domain->Definition();
  return static_cast<int32_t>(entries_.size() - 1);
}

void DomainRegistry::Clear() {
  // Indices handed out earlier stop being valid here.
  entries_.clear();
  entries_.shrink_to_fit();
}

DomainRegistry& GetDomainRegistry() {
  static DomainRegistry registry;
  return registry;
}

}  // namespace GOAP
