#pragma once
// What a destructible object's data says (stored layouts, checked once at load): when it
// breaks, how its shards behave, and each shard's own record with the component-descriptor
// parts its instance is set up from.
//
//   const char* why = nullptr;
//   if (!zyn::ValidateDestructibleDef(*def, &why)) the object is not destructible (why says why);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct DestructibleShardDef;

struct DestructibleDef {
  static constexpr uint32_t kFreeShards = 0;
  static constexpr uint32_t kAttachedShards = 1;

  uint8_t waitForTrigger;  ///< 0: breaks on its first update
  uint8_t breakUnderLoad;
  uint8_t pad2[2];
  float loadThreshold;
  uint8_t unread8[8];
  uint8_t breakOnHealth;
  uint8_t pad17[3];
  int32_t healthThreshold;
  uint32_t shardMode;
  uint32_t pushOrFix;  ///< free shards: 1 pushes them out; attached: 0 fixes them to the owner
  uint32_t forceOrTimer;  ///< free shards: the push force (float bits); attached: 1 starts the break timers
  uint8_t fadeShards;
  uint8_t pad37[3];
  uint32_t restTimerMode;  ///< 0 counts while the shard's body sleeps, 1 always
  int32_t fadeDelay;       ///< whole seconds
  uint32_t shardCount;
  Ptr32<const DestructibleShardDef> shards;
};
static_assert(sizeof(DestructibleDef) == 56);
static_assert(offsetof(DestructibleDef, breakOnHealth) == 16 && offsetof(DestructibleDef, shardMode) == 24);
static_assert(offsetof(DestructibleDef, fadeShards) == 36 && offsetof(DestructibleDef, shardCount) == 48);

struct DestructibleShardDef {
  float jointBreakLoad;  ///< 0 or less: never broken by load
  float breakTime;       ///< seconds after the shard's break timer starts
  uint32_t dependentCount;
  Ptr32<const uint32_t> dependents;  ///< shards whose break timers start when this one is released
  uint8_t descriptorWord2[8];
  uint8_t descriptorWord0[160];
  uint8_t hasWord21;
  uint8_t pad185[3];
  uint8_t descriptorWord21[72];
  uint8_t destructible;
  uint8_t pad261[3];
  Ptr32<const DestructibleDef> ownDef;
  uint8_t objectFlag800;
  uint8_t pad269[3];
};
static_assert(sizeof(DestructibleShardDef) == 272);
static_assert(offsetof(DestructibleShardDef, dependents) == 12 && offsetof(DestructibleShardDef, descriptorWord0) == 24);
static_assert(offsetof(DestructibleShardDef, hasWord21) == 184 && offsetof(DestructibleShardDef, descriptorWord21) == 188);
static_assert(offsetof(DestructibleShardDef, ownDef) == 264 && offsetof(DestructibleShardDef, objectFlag800) == 268);

/// The 200-byte component descriptor an instance's components are built from; a shard's is
/// zero but for words 0, 2 and 21, which point at the parts of its shard record.
struct ShardDescriptor {
  uint32_t words[50];
};
static_assert(sizeof(ShardDescriptor) == 200);
/// The shard's descriptor.
ShardDescriptor MakeShardDescriptor(const DestructibleShardDef& shard);

/// Most shards a definition may have, and how deep shards' own definitions may nest.
inline constexpr uint32_t kMaxShards = 256;
inline constexpr uint32_t kMaxShardNesting = 4;

/// True when the definition can be used: a shard array for its shards (at most kMaxShards),
/// a mode of 0 or 1, dependent indexes below the shard count with their arrays, and every
/// destructible shard's own definition valid too (nesting at most kMaxShardNesting deep).
/// Else false with the reason in *why (a static text).
bool ValidateDestructibleDef(const DestructibleDef& def, const char** why);

}  // namespace zyn
