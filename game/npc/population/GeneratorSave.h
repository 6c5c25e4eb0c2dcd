#pragma once
// What a generator keeps in a saved game, and how it takes its children back after a reload.
// Its saved data (its answer to query 23, handed back as "evControlSaveData") is the record
// below: the number of children it had, its burst count and its total, and the instance ids
// of those children. A reloaded generator spawns nothing until every child is back: each
// child reborn from the save is found by its id and handed to the generator as
// "evGeneratorRestoreChild", which appends it.
//
//   const uint32_t bytes = WriteGeneratorSaveRecord(generator, buffer, sizeof buffer);
//   RestoreGeneratorSaveRecord(generator, saved, savedBytes);   // "evControlSaveData"
//   generator.RestoreChild(*child);                             // "evGeneratorRestoreChild"

#include <cstddef>
#include <cstdint>

#include "engine/core/events/EventId.h"

class NpcGenerator;

inline constexpr zyn::EventId kGeneratorRestoreChildEvent = zyn::MakeEventId("evGeneratorRestoreChild");

/// The head of a generator's saved data; the children's instance ids (u32 each, `toRestore`
/// of them) follow it.
struct GeneratorSaveHead {
  int16_t toRestore;     ///< children to restore
  int16_t burstCount;    ///< spawns since the last burst pause
  int16_t totalSpawned;
  int16_t reserved;      ///< written 0
};
static_assert(sizeof(GeneratorSaveHead) == 8);
static_assert(offsetof(GeneratorSaveHead, toRestore) == 0 && offsetof(GeneratorSaveHead, totalSpawned) == 4);

/// Most children one saved record names (the rest are left to the reload's own spawns).
inline constexpr uint32_t kMostSavedChildren = 256;
/// Bytes of the largest saved record.
inline constexpr uint32_t kMostGeneratorSaveBytes = sizeof(GeneratorSaveHead) + 4 * kMostSavedChildren;

/// Writes the generator's saved data into `out` (`capacity` bytes): its live children not
/// marked lost, at most kMostSavedChildren and as many as fit; the bytes written (0 when not
/// even the head fits).
uint32_t WriteGeneratorSaveRecord(const NpcGenerator& generator, uint8_t* out, uint32_t capacity);
/// Takes a saved record of `bytes` bytes: the total, the burst count and the children to
/// restore (none when it names no child). A record shorter than its head, with a negative
/// count, or shorter than the ids it counts changes nothing.
void RestoreGeneratorSaveRecord(NpcGenerator& generator, const void* record, uint32_t bytes);
