/*
 * Finds the unlockables resource named by the game progress record and hands out its entries and
 * texts after checking that they lie inside it. Each call looks the resource up again through
 * FindBlock and keeps no pointer to it, so a changed or absent resource is noticed on the next
 * call. Entry lookups also check all four tables each time, while text lookups check just the
 * string. Finding a resource under a new id also empties the movie queue.
 */
#include "game/shell/data/UnlockablesData.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/resource/DTPDataSection.h"
#include "game/shell/data/GameProgressRecord.h"
#include "game/shell/data/UnlockableMovieQueue.h"

namespace zyn {
namespace {

// A half-open byte range: end is one past the last byte, and two nulls mean no data.
struct Block {
  const uint8_t* begin = nullptr;
  const uint8_t* end = nullptr;
};

/// The id whose resource was last found: a new one is a fresh load of the data.
uint32_t gFoundId = 0;

// Compares the size with the room left instead of adding it to the address, so a huge size cannot
// wrap. In a 100-byte block, 60 bytes at offset 40 fit and 61 do not.
bool Holds(const Block& block, const void* at, uint64_t bytes) {
  const auto* first = static_cast<const uint8_t*>(at);
  return first >= block.begin && first <= block.end && bytes <= static_cast<uint64_t>(block.end - first);
}

template <typename Entry>
bool TableFits(const Block& block, Ptr32<const Entry> entries, uint32_t count) {
  // An empty table passes whatever its address is, since no entry of it can be read.
  return count == 0 || Holds(block, entries.Get(), static_cast<uint64_t>(count) * sizeof(Entry));
}

/// The data's block when the record names a loaded resource; empty otherwise.
Block FindBlock() {
  const GameProgressRecord* progress = GetGameProgressRecord();
  if (progress == nullptr) return {};
  uint32_t size = 0;
  const auto* data = static_cast<const uint8_t*>(FindDTPData(progress->unlockablesDataId, &size));
  if (data == nullptr || size < sizeof(UnlockablesData)) return {};
  // A movie queued under another id's data is dropped here. The remembered id starts at 0, so the
  // first find of a nonzero id clears the queue too, and any entry or text lookup can be the call
  // that does it.
  if (gFoundId != progress->unlockablesDataId) {
    gFoundId = progress->unlockablesDataId;
    ClearUnlockableMovie();
  }
  return {data, data + size};
}

// Index -1 names no entry; any other index outside the table came from a script and is
// refused aloud.
template <typename Entry>
const Entry* EntryAt(Ptr32<const Entry> UnlockablesData::*table, uint32_t UnlockablesData::*count, int32_t index,
                     const char* kind) {
  const UnlockablesData* data = FindUnlockablesData();
  if (data == nullptr || index == -1) return nullptr;
  // The negative test comes before the cast, which would turn a negative index into a large
  // unsigned one. With a count of 5, indices 0 to 4 pass.
  if (index < 0 || static_cast<uint32_t>(index) >= data->*count) {
    Log("[Script] unlockable %s %d is outside its table of %u: none read", kind, index, data->*count);
    return nullptr;
  }
  return (data->*table).Get() + index;
}

}  // namespace

const UnlockablesData* FindUnlockablesData() {
  const Block block = FindBlock();
  if (block.begin == nullptr) return nullptr;
  const auto* data = reinterpret_cast<const UnlockablesData*>(block.begin);
  // One table outside the block makes the whole data count as absent, so lookups in the other
  // three return null too.
  const bool whole = TableFits(block, data->cinematics, data->cinematicCount) &&
                     TableFits(block, data->costumes, data->costumeCount) &&
                     TableFits(block, data->movies, data->movieCount) && TableFits(block, data->music, data->musicCount);
  return whole ? data : nullptr;
}

const UnlockableCinematicEntry* UnlockableCinematicAt(int32_t index) {
  return EntryAt(&UnlockablesData::cinematics, &UnlockablesData::cinematicCount, index, "cinematic");
}
const UnlockableCostumeEntry* UnlockableCostumeAt(int32_t index) {
  return EntryAt(&UnlockablesData::costumes, &UnlockablesData::costumeCount, index, "costume");
}
const UnlockableMovieEntry* UnlockableMovieAt(int32_t index) {
  return EntryAt(&UnlockablesData::movies, &UnlockablesData::movieCount, index, "movie");
}
const UnlockableMusicEntry* UnlockableMusicAt(int32_t index) {
  return EntryAt(&UnlockablesData::music, &UnlockablesData::musicCount, index, "music");
}

const char* UnlockableText(Ptr32<const char> text) {
  const Block block = FindBlock();
  const char* first = text.Get();
  // The text must start inside the block, and its terminator must be found before the block's end;
  // otherwise the caller gets an empty string, never null.
  if (first == nullptr || !Holds(block, first, 1)) return "";
  return memchr(first, '\0', static_cast<size_t>(block.end - reinterpret_cast<const uint8_t*>(first))) != nullptr
             ? first
             : "";
}

}  // namespace zyn
