#pragma once
// Spawns the object a spawn record names at a source instance (projectiles, action graphs,
// scripts and game code use it), places it by the record's kind and runs the kind's follow-up:
// a squib told to explode, inherited motion, a throw at the nearest player, an attachment.
//
//   zyn::Instance* shard = zyn::SpawnFromRecord(record, source);   // null: nothing spawned

#include <cstdint>

#include "game/physics/families/spawning/SpawnRecord.h"

namespace zyn {

class Instance;

/// Sent to a kind-1 spawn once born.
inline constexpr uint32_t kEventSquibExplode = 0x9987F499;
/// Sent to every spawn once born, with a SpawnedMessage.
inline constexpr uint32_t kEventSpawned = 0xF4EA7C1D;
/// Object data flag: births in a network game carry the network record {0, 2}.
inline constexpr uint32_t kObjectReplicatedSpawn = 0x4000000;

struct SpawnedMessage {
  Instance* source;
  uintptr_t zero;
};

Instance* SpawnFromRecord(const SpawnRecord& record, Instance& source);

}  // namespace zyn
