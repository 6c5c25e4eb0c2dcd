#pragma once
// The unlockables data: the design-data resource the game-progress record names, with the
// tables of the bonus items scripts list and play (cinematics, costumes, movies, music) and
// one further count. Its pointers are resolved words of the resource's own block; the block is
// read as untrusted: a table, text or count that leaves the block makes the data unusable.
//
//   if (const zyn::UnlockablesData* data = zyn::FindUnlockablesData()) count = data->movieCount;
//   const zyn::UnlockableMovieEntry* movie = zyn::UnlockableMovieAt(index);   // null outside

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct UnlockableCinematicEntry {
  int32_t number = 0;
  uint32_t reserved4[4] = {};
  Ptr32<const char> texts[3] = {};  ///< words 5 to 7
};
static_assert(sizeof(UnlockableCinematicEntry) == 32);
static_assert(offsetof(UnlockableCinematicEntry, texts) == 20);

struct UnlockableCostumeEntry {
  int32_t number = 0;
};

struct UnlockableMovieEntry {
  int32_t number = 0;
  uint32_t reserved4[2] = {};
  Ptr32<const char> file = nullptr;      ///< word 3: the movie's path, folders split by '\'
  Ptr32<const char> texts[3] = {};  ///< words 4 to 6
};
static_assert(sizeof(UnlockableMovieEntry) == 28);
static_assert(offsetof(UnlockableMovieEntry, file) == 12);

struct UnlockableMusicEntry {
  int32_t number = 0;
  uint32_t sound = 0;  ///< the sound resource, as a sound value's initial record holds it
};

/// The resource's head: each table's count beside its entries.
struct UnlockablesData {
  uint32_t cinematicCount = 0;
  Ptr32<const UnlockableCinematicEntry> cinematics = nullptr;
  uint32_t costumeCount = 0;
  Ptr32<const UnlockableCostumeEntry> costumes = nullptr;
  uint32_t furtherCount = 0;
  uint32_t movieCount = 0;
  Ptr32<const UnlockableMovieEntry> movies = nullptr;
  uint32_t musicCount = 0;
  Ptr32<const UnlockableMusicEntry> music = nullptr;
};
static_assert(sizeof(UnlockablesData) == 36);

/// The data of the game-progress record's unlockables id, when it is loaded and whole; null
/// otherwise. The first time a resource is found the pending unlockable movie is forgotten.
const UnlockablesData* FindUnlockablesData();
/// The entries by index; null for -1, without the data, or outside their table (which is
/// logged: such an index came from a script).
const UnlockableCinematicEntry* UnlockableCinematicAt(int32_t index);
const UnlockableCostumeEntry* UnlockableCostumeAt(int32_t index);
const UnlockableMovieEntry* UnlockableMovieAt(int32_t index);
const UnlockableMusicEntry* UnlockableMusicAt(int32_t index);
/// An entry's text when it is one of the data's own ended texts; "" otherwise.
const char* UnlockableText(Ptr32<const char> text);

}  // namespace zyn
