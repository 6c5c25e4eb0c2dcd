/*
 * Serializes a destructible and its shards into one ByteLayout, field by field. WriteDefinition
 * appends the definition, then its shard array, then what each shard refers to, and calls itself
 * for shards that are destructible themselves. WriteDestructibleDef starts it on an empty layout,
 * so the outermost definition comes first.
 */
#include "tools/packer/objects/physics/DestructibleDefWriter.h"

#include "game/physics/components/DestructibleDefs.h"

namespace packer {

namespace {

// Writes the definition at a fresh offset and returns it.
uint32_t WriteDefinition(ByteLayout& out, const DestructibleSource& source) {
  // Positions are held as offsets because later appends may move the bytes in memory; each copy
  // takes the address afresh.
  const uint32_t def = out.Append(sizeof(zyn::DestructibleDef));
  out.bytes[def + offsetof(zyn::DestructibleDef, waitForTrigger)] = source.waitForTrigger ? 1 : 0;
  out.bytes[def + offsetof(zyn::DestructibleDef, breakUnderLoad)] = source.breakUnderLoad ? 1 : 0;
  out.Put<float>(def + offsetof(zyn::DestructibleDef, loadThreshold), source.loadThreshold);
  out.bytes[def + offsetof(zyn::DestructibleDef, breakOnHealth)] = source.breakOnHealth ? 1 : 0;
  out.Put<int32_t>(def + offsetof(zyn::DestructibleDef, healthThreshold), source.healthThreshold);
  out.Put<uint32_t>(def + offsetof(zyn::DestructibleDef, shardMode), source.shardMode);
  out.Put<uint32_t>(def + offsetof(zyn::DestructibleDef, pushOrFix), source.pushOrFix);
  // One word holds either the push force as a float or the timer switch as an integer, and
  // shardMode tells which. A force of 1.0 is stored as 0x3F800000, a set switch as 1.
  if (source.shardMode == zyn::DestructibleDef::kFreeShards) {
    out.Put<float>(def + offsetof(zyn::DestructibleDef, forceOrTimer), source.pushForce);
  } else {
    out.Put<uint32_t>(def + offsetof(zyn::DestructibleDef, forceOrTimer), source.startTimers ? 1 : 0);
  }
  out.bytes[def + offsetof(zyn::DestructibleDef, fadeShards)] = source.fadeShards ? 1 : 0;
  out.Put<uint32_t>(def + offsetof(zyn::DestructibleDef, restTimerMode), source.restTimerMode);
  out.Put<int32_t>(def + offsetof(zyn::DestructibleDef, fadeDelay), source.fadeDelay);
  out.Put<uint32_t>(def + offsetof(zyn::DestructibleDef, shardCount), static_cast<uint32_t>(source.shards.size()));
  if (source.shards.empty()) return def;
  // Shard records must lie side by side, so all are claimed before dependents or nested
  // definitions are appended. At 272 bytes each, shard 2 starts 544 bytes after shard 0.
  const uint32_t shards = out.Append(source.shards.size() * sizeof(zyn::DestructibleShardDef));
  out.Point(def + offsetof(zyn::DestructibleDef, shards), shards);
  for (size_t i = 0; i < source.shards.size(); ++i) {
    const ShardSource& shard = source.shards[i];
    const auto at = static_cast<uint32_t>(shards + i * sizeof(zyn::DestructibleShardDef));
    out.Put<float>(at + offsetof(zyn::DestructibleShardDef, jointBreakLoad), shard.jointBreakLoad);
    out.Put<float>(at + offsetof(zyn::DestructibleShardDef, breakTime), shard.breakTime);
    out.Put<uint32_t>(at + offsetof(zyn::DestructibleShardDef, dependentCount), static_cast<uint32_t>(shard.dependents.size()));
    memcpy(out.bytes.data() + at + offsetof(zyn::DestructibleShardDef, descriptorWord2), shard.descriptorWord2.data(), 8);
    memcpy(out.bytes.data() + at + offsetof(zyn::DestructibleShardDef, descriptorWord0), shard.descriptorWord0.data(), 160);
    out.bytes[at + offsetof(zyn::DestructibleShardDef, hasWord21)] = shard.hasWord21 ? 1 : 0;
    memcpy(out.bytes.data() + at + offsetof(zyn::DestructibleShardDef, descriptorWord21), shard.descriptorWord21.data(), 72);
    out.bytes[at + offsetof(zyn::DestructibleShardDef, objectFlag800)] = shard.objectFlag800 ? 1 : 0;
    // The count above is written even when it is 0; the pointer is noted only for a list with
    // entries.
    if (!shard.dependents.empty()) {
      out.Point(at + offsetof(zyn::DestructibleShardDef, dependents), out.AppendArray(shard.dependents));
    }
    if (shard.ownDef != nullptr) {
      out.bytes[at + offsetof(zyn::DestructibleShardDef, destructible)] = 1;
      // The ownDef links must not form a loop, since the recursion ends only at shards that have
      // none.
      out.Point(at + offsetof(zyn::DestructibleShardDef, ownDef), WriteDefinition(out, *shard.ownDef));
    }
  }
  return def;
}

}  // namespace

ByteLayout WriteDestructibleDef(const DestructibleSource& source) {
  ByteLayout out;
  WriteDefinition(out, source);
  return out;
}

}  // namespace packer
