/*
 * Gives scripts access to the unlockables tables through values that hold nothing but an index.
 * Each entry native reads that index with IndexOf, hands it to the finder of its table and falls
 * back to 0, an empty text or no action when the finder returns null. The movie natives pass a
 * name on to the movie queue, and the system natives report table sizes, turn plain integers into
 * index values and reset progress. No entry is cached between calls.
 */
#include "game/shell/scripts/values/UnlockableNatives.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/ScriptRegistry.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/shell/data/UnlockableMovieQueue.h"
#include "game/shell/data/UnlockablesData.h"

using zyn::BuiltNative;

namespace unlockable_natives {
namespace {

// A missing value reads as -1 and goes to the finder like any other index. The callers do no range
// check of their own; they rely on the finder's null, so a new native must test for it too.
int32_t IndexOf(const void* self) {
  int32_t index = -1;
  if (self != nullptr) std::memcpy(&index, self, sizeof index);
  return index;
}

// The finder is a template argument, not a runtime one, because a native's signature has no room
// for it. Each pairing of entry type and finder thus becomes a separate function whose address
// fits a BuiltNative row.
template <typename Entry>
using EntryFinder = const Entry* (*)(int32_t);

// 0 of every unlockable: none is ever unlocked.
void NeverUnlocked(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreBoolResult(result, false); }

// 1: the entry's number.
template <typename Entry, EntryFinder<Entry> find>
void EntryNumber(void* self, uint32_t, const uint32_t*, void* result) {
  const Entry* entry = find(IndexOf(self));
  zyn::StoreIntResult(result, entry != nullptr ? entry->number : 0);
}

// The text parameter picks the element of the entry's texts at compile time, so a row with 2 reads
// texts[2].
template <typename Entry, EntryFinder<Entry> find, uint32_t text>
void EntryText(void* self, uint32_t, const uint32_t*, void* result) {
  const Entry* entry = find(IndexOf(self));
  zyn::StoreTextResult(result, entry != nullptr ? zyn::UnlockableText(entry->texts[text]) : "");
}

void DoNothing(void*, uint32_t, const uint32_t*, void*) {}

// The queue reports only success or failure, so one message covers every reason for a refusal. The
// precision in the format caps how much of an overlong name is logged, and a null name is logged
// as empty.
void Queue(const char* name) {
  if (!zyn::QueueUnlockableMovie(name))
    zyn::Log("[Script] unlockable movie \"%.*s\" not queued: another waits, or the name is empty or too long",
             static_cast<int>(zyn::kUnlockableMovieNameSize), name != nullptr ? name : "");
}

// Movie 2: its file, without the folders before the last backslash.
void QueueMovieFile(void* self, uint32_t, const uint32_t*, void*) {
  const zyn::UnlockableMovieEntry* movie = zyn::UnlockableMovieAt(IndexOf(self));
  if (movie == nullptr) return;
  const char* path = zyn::UnlockableText(movie->file);
  // Only backslashes count as separators: "a\b\clip" queues "clip", while "a/clip" or "clip" is
  // queued whole.
  const char* folder = std::strrchr(path, '\\');
  Queue(folder != nullptr ? folder + 1 : path);
}

// 3: the movie the script names.
void QueueNamedMovie(void*, uint32_t n, const uint32_t* a, void*) { Queue(zyn::TextArgument(n, a, 0)); }

// Music 2: a sound value on the entry's sound; the result keeps its empty sound without one.
// The result cell becomes the sound's owner cell, as a value made from an initial record.
void MusicSound(void* self, uint32_t, const uint32_t*, void* result) {
  const zyn::UnlockableMusicEntry* music = zyn::UnlockableMusicAt(IndexOf(self));
  zyn::NativeScriptType* sound = zyn::GetScriptRegistry().FindNativeType(zyn::kGameScriptPackage, "sound");
  // All checks come before the cell is touched, because after Destroy there would be no sound left
  // for the script to keep.
  if (music == nullptr || sound == nullptr || result == nullptr) return;
  auto* cell = static_cast<uint8_t*>(result);
  // The cell already holds a constructed sound, so that one is ended before the new one is built
  // in the same bytes.
  sound->Destroy(cell);
  sound->Construct(cell, &music->sound);
}

template <uint32_t zyn::UnlockablesData::*count>
void TableCount(void*, uint32_t, const uint32_t*, void* result) {
  const zyn::UnlockablesData* data = zyn::FindUnlockablesData();
  zyn::StoreIntResult(result, data != nullptr ? static_cast<int32_t>(data->*count) : 0);
}

// 5 to 12: the index as an unlockable value of the type the script declares.
void IndexAsValue(void*, uint32_t n, const uint32_t* a, void* result) {
  zyn::StoreIntResult(result, zyn::IntArgument(n, a, 0));
}

// 13: every player's unlock progress in memory starts again (counters, traits, collectibles).
void ResetUnlockProgress(void*, uint32_t, const uint32_t*, void* result) {
  zyn::GetPlayerInfoList().ResetAllTraitSets();
  zyn::StoreIntResult(result, 1);
}

using zyn::UnlockableCinematicAt;
using zyn::UnlockableCinematicEntry;
using zyn::UnlockableCostumeAt;
using zyn::UnlockableCostumeEntry;
using zyn::UnlockableMovieAt;
using zyn::UnlockableMovieEntry;
using zyn::UnlockableMusicAt;
using zyn::UnlockableMusicEntry;

constexpr BuiltNative kCinematicNatives[] = {
    {0, &NeverUnlocked},
    {1, &EntryNumber<UnlockableCinematicEntry, &UnlockableCinematicAt>},
    {2, &EntryText<UnlockableCinematicEntry, &UnlockableCinematicAt, 0>},
    {3, &EntryText<UnlockableCinematicEntry, &UnlockableCinematicAt, 1>},
    {4, &EntryText<UnlockableCinematicEntry, &UnlockableCinematicAt, 2>},
};
constexpr BuiltNative kCostumeNatives[] = {
    {0, &NeverUnlocked}, {1, &EntryNumber<UnlockableCostumeEntry, &UnlockableCostumeAt>}, {2, &DoNothing}};
constexpr BuiltNative kMovieNatives[] = {
    {0, &NeverUnlocked},
    {1, &EntryNumber<UnlockableMovieEntry, &UnlockableMovieAt>},
    {2, &QueueMovieFile},
    {3, &QueueNamedMovie},
    {4, &EntryText<UnlockableMovieEntry, &UnlockableMovieAt, 0>},
    {5, &EntryText<UnlockableMovieEntry, &UnlockableMovieAt, 1>},
    {6, &EntryText<UnlockableMovieEntry, &UnlockableMovieAt, 2>},
};
constexpr BuiltNative kMusicNatives[] = {
    {0, &NeverUnlocked}, {1, &EntryNumber<UnlockableMusicEntry, &UnlockableMusicAt>}, {2, &MusicSound}};
constexpr BuiltNative kSystemNatives[] = {
    {0, &TableCount<&zyn::UnlockablesData::cinematicCount>},
    {1, &TableCount<&zyn::UnlockablesData::costumeCount>},
    {2, &TableCount<&zyn::UnlockablesData::furtherCount>},
    {3, &TableCount<&zyn::UnlockablesData::movieCount>},
    {4, &TableCount<&zyn::UnlockablesData::musicCount>},
    {5, &IndexAsValue},
    {6, &IndexAsValue},
    {7, &IndexAsValue},
    {8, &IndexAsValue},
    {9, &IndexAsValue},
    {10, &IndexAsValue},
    {11, &IndexAsValue},
    {12, &IndexAsValue},
    {13, &ResetUnlockProgress},
};

}  // namespace
}  // namespace unlockable_natives

std::span<const BuiltNative> UnlockableCinematicNatives() { return unlockable_natives::kCinematicNatives; }
std::span<const BuiltNative> UnlockableCostumeNatives() { return unlockable_natives::kCostumeNatives; }
std::span<const BuiltNative> UnlockableMovieNatives() { return unlockable_natives::kMovieNatives; }
std::span<const BuiltNative> UnlockableMusicNatives() { return unlockable_natives::kMusicNatives; }
std::span<const BuiltNative> UnlockablesSystemNatives() { return unlockable_natives::kSystemNatives; }
