#pragma once
// The entries of an instance's spawn list and the birth of one of them: the spawner's own
// list (its spawn component) or, for a composite section, the list its composite's spawn
// data shares. The spawn system installs its own; the least one lists nothing.
//
//   if (entry < zyn::GetSpawnEntries().EntryCount(*spawner, false))
//     zyn::GetSpawnEntries().SpawnEntry(*spawner, entry, false);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class SpawnEntries {
 public:
  virtual ~SpawnEntries() = default;
  /// Entries of the spawner's list (shared: its composite's).
  virtual uint32_t EntryCount(const Instance& spawner, bool shared) = 0;
  /// Births the entry's object (at its marker or the spawner's transform) and tells the
  /// spawner's script object of the new instance.
  virtual void SpawnEntry(Instance& spawner, uint32_t entry, bool shared) = 0;
};

class LeastSpawnEntries final : public SpawnEntries {
 public:
  uint32_t EntryCount(const Instance&, bool) override { return 0; }
  void SpawnEntry(Instance&, uint32_t, bool) override {}
};

ServiceSlot<SpawnEntries>& SpawnEntriesSlot();
inline SpawnEntries& GetSpawnEntries() { return SpawnEntriesSlot().Get(); }

}  // namespace zyn
