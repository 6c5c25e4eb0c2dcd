#pragma once
// The entries of an instance's spawn list and the birth of one of them: the spawner's own
// list (its spawn component) or, for a composite section, the list its composite's spawn
// data shares; or one entry of its own list born at a position the caller gives. The spawn
// system installs its own; the least one lists and births nothing.
//
//   if (entry < zyn::GetSpawnEntries().EntryCount(*spawner, false))
//     zyn::GetSpawnEntries().SpawnEntry(*spawner, entry, false);

#include <cstdint>

#include "engine/core/math/Vector.h"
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
  /// Gives an entry of the spawner's own list the position as its override and births it as
  /// SpawnEntry does; the new instance, or null when none came out.
  virtual Instance* SpawnFromEntry(Instance& spawner, uint32_t entry, const Vector3& position) = 0;
};

class LeastSpawnEntries final : public SpawnEntries {
 public:
  uint32_t EntryCount(const Instance&, bool) override { return 0; }
  void SpawnEntry(Instance&, uint32_t, bool) override {}
  Instance* SpawnFromEntry(Instance&, uint32_t, const Vector3&) override { return nullptr; }
};

ServiceSlot<SpawnEntries>& SpawnEntriesSlot();
inline SpawnEntries& GetSpawnEntries() { return SpawnEntriesSlot().Get(); }

}  // namespace zyn
