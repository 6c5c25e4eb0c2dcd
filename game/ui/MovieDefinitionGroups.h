#pragma once
// The menu manager's movie definition groups: the groups of loaded UI objects, sorted by
// their order value so that a lower order wins a movie id several groups define, and the
// group loads still waiting for their objects.
//
//   groups.AddMovieGroupFromObject(frontEndObject, kFrontEndKey);   // once it is resident
//   const MenuMovieDefinition* pause = groups.FindMovieDefinition(49, kAnyPlayerFilter);
//   groups.RemoveMovieGroupsByKey(kFrontEndKey);                     // its movies go too
//
// Every group is checked against the bytes that hold it before it is listed; a group that
// does not lie whole inside them is refused. Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "game/ui/MovieDefinition.h"

namespace zyn {

class MovieDefinitionGroups {
 public:
  /// An entry of the sorted list.
  struct Entry {
    const MovieDefinitionGroupHeader* group = nullptr;
    uint32_t size = 0;       ///< bytes from the group to the end of the data that holds it
    uint32_t objectId = 0;   ///< the loaded object that carries the group (kNoObject: none)
    int32_t key = kNoKey;
  };
  /// A group load waiting for its object.
  struct PendingLoad {
    uint32_t objectId;
    int32_t key;
    bool cancelled;
  };
  static constexpr uint32_t kNoObject = 0;
  static constexpr int32_t kNoKey = -1;

  MovieDefinitionGroups() = default;
  MovieDefinitionGroups(const MovieDefinitionGroups&) = delete;
  MovieDefinitionGroups& operator=(const MovieDefinitionGroups&) = delete;
  ~MovieDefinitionGroups();

  /// Lists the group that lies in `size` bytes at `group`, replacing (after unloading) the
  /// entry of the same group id, then sorts by order; false (nothing listed) when the group
  /// does not lie inside its bytes.
  bool AddMovieGroup(const void* group, uint32_t size, int32_t key, uint32_t objectId);
  /// Adds the group an object carries as its data record, when the object is resident and
  /// loaded; false otherwise.
  bool AddMovieGroupFromObject(uint32_t objectId, int32_t key);
  /// Unloads and erases every entry of `key` and cancels its pending loads (their uses go
  /// back); -1 does nothing.
  void RemoveMovieGroupsByKey(int32_t key);
  /// Unloads and erases the entry of a resident object that carries data.
  void RemoveMovieGroupOfObject(uint32_t objectId);
  bool IsMovieGroupLoaded(uint32_t objectId) const;

  /// Remembers a group load until its object arrives; it holds the use of the object its
  /// request took, which the listed group then holds.
  void AddPendingLoad(uint32_t objectId, int32_t key) { pending_.PushBack({objectId, key, false}); }
  /// The object's waiting loads give back their uses now and are dropped unadded when their
  /// turn comes.
  void CancelPendingLoads(uint32_t objectId);
  /// Adds the pending groups whose objects are resident now (cancelled ones are dropped
  /// unadded); the rest keep waiting.
  void CompletePendingLoads();
  const Array<PendingLoad>& PendingLoads() const { return pending_; }

  /// The first definition, in group order then definition order, of the id whose filter is
  /// `playerFilter` (any filter for kAnyPlayerFilter); null when none.
  const MenuMovieDefinition* FindMovieDefinition(int32_t movieId, uint32_t playerFilter) const;
  /// The first definition whose movie name equals `name` ignoring case; null when none.
  const MenuMovieDefinition* FindMovieDefinitionByName(const char* name) const;
  /// The last word of the movie's definition, 0 when the id has none.
  uint32_t GetMovieDefinitionWord(int32_t movieId) const;

  /// True when `bytes` bytes at `at` lie inside the data of a listed group (a record a
  /// definition points at is read only then).
  bool HoldsBytes(const void* at, uint32_t bytes) const;

  const Array<Entry>& Entries() const { return entries_; }
  /// Unloads and erases every entry and forgets the pending loads.
  void Clear();

 private:
  static void Unload(Entry& entry);
  /// Marks the load cancelled and gives back its request's use, once.
  static void Cancel(PendingLoad& load);
  void Sort();

  Array<Entry> entries_;
  Array<PendingLoad> pending_;
};

}  // namespace zyn
