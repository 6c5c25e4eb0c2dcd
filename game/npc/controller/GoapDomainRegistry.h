#pragma once
// The planning domains in use: one entry per domain, in the order of first use, found by the
// domain's address in the data. An agent names its entry by index. Each entry carries the
// goals and actions switched off for every agent of its domain, and the runtime domain the
// planner searches, read from the data when the entry is made. Main thread only.
//
//   const int32_t index = GOAP::GetDomainRegistry().FindOrAppend(settings.domain.Get());
//   const GOAP::DomainEntry& entry = GOAP::GetDomainRegistry().At(index);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/npc/goap/GoapDomainData.h"

namespace GOAP {

struct DomainEntry {
  const GoapDomainData* key = nullptr;             ///< the domain's address in the data
  uint32_t goalMask = 0;                           ///< goals off for every agent of the domain
  uint32_t actionMask[4] = {0, 0, 0, 0};           ///< actions off likewise, bit = action index
  std::unique_ptr<GoapDomain> domain;              ///< the runtime rows and script classes
  const GoapAgentDefinition* definition = nullptr;  ///< what the planner searches (the domain's)
};

class DomainRegistry {
 public:
  /// The index of the domain's entry, appending one (growing by doubling) that reads the
  /// domain when it has none. The domain passed its load check.
  int32_t FindOrAppend(const GoapDomainData* domain);
  /// The index of the domain's entry, or -1.
  int32_t Find(const GoapDomainData* domain) const;
  DomainEntry& At(int32_t index) { return entries_[static_cast<size_t>(index)]; }
  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  uint32_t Capacity() const { return static_cast<uint32_t>(entries_.capacity()); }
  /// Forgets every entry and its storage (program exit, and between tests).
  void Clear();

 private:
  std::vector<DomainEntry> entries_;
};

DomainRegistry& GetDomainRegistry();

}  // namespace GOAP
