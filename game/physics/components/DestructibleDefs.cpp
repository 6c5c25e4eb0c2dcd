/*
 * Checks a destructible definition and builds a shard's component descriptor. The check walks the
 * shard table, descends into the definition of each destructible shard and stops at the first
 * refusal, whose reason passes back up through the recursion.
 */
#include "game/physics/components/DestructibleDefs.h"

#include <cstring>

namespace zyn {

namespace {

bool RefuseDef(const char** why, const char* reason) {
  *why = reason;
  return false;
}

bool ValidateAt(const DestructibleDef& def, uint32_t depth, const char** why) {
  // The root is depth 0, so with a limit of 4 a definition at depth 4 passes and one at depth 5 is
  // refused. This also ends the recursion when a definition leads back to itself.
  if (depth > kMaxShardNesting) return RefuseDef(why, "destructible: shard definitions nest too deep");
  if (def.shardMode != DestructibleDef::kFreeShards && def.shardMode != DestructibleDef::kAttachedShards) {
    return RefuseDef(why, "destructible: unknown shard mode");
  }
  if (def.shardCount > kMaxShards) return RefuseDef(why, "destructible: too many shards");
  if (def.shardCount > 0 && def.shards.Get() == nullptr) return RefuseDef(why, "destructible: no shard table");
  for (uint32_t i = 0; i < def.shardCount; ++i) {
    const DestructibleShardDef& shard = def.shards.Get()[i];
    if (shard.dependentCount > def.shardCount) return RefuseDef(why, "destructible: too many dependent shards");
    if (shard.dependentCount > 0 && shard.dependents.Get() == nullptr) {
      return RefuseDef(why, "destructible: no dependent shard indexes");
    }
    for (uint32_t d = 0; d < shard.dependentCount; ++d) {
      // Indexes refer to this definition's own table: with 3 shards, 0 to 2 pass and 3 is refused.
      if (shard.dependents.Get()[d] >= def.shardCount) return RefuseDef(why, "destructible: a dependent shard beyond the table");
    }
    if (shard.destructible != 0) {
      if (shard.ownDef.Get() == nullptr) return RefuseDef(why, "destructible: a destructible shard without its definition");
      if (!ValidateAt(*shard.ownDef.Get(), depth + 1, why)) return false;
    }
  }
  return true;
}

}  // namespace

ShardDescriptor MakeShardDescriptor(const DestructibleShardDef& shard) {
  ShardDescriptor descriptor;
  std::memset(&descriptor, 0, sizeof(descriptor));
  // The words are 32-bit addresses into the shard record, not copies, so the record must outlive
  // the descriptor.
  descriptor.words[0] = Ptr32<const uint8_t>(shard.descriptorWord0).Word();
  descriptor.words[2] = Ptr32<const uint8_t>(shard.descriptorWord2).Word();
  if (shard.hasWord21 != 0) descriptor.words[21] = Ptr32<const uint8_t>(shard.descriptorWord21).Word();
  return descriptor;
}

// On success *why keeps the caller's value.
bool ValidateDestructibleDef(const DestructibleDef& def, const char** why) { return ValidateAt(def, 0, why); }

}  // namespace zyn
