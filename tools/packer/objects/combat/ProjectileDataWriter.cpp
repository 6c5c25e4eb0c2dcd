/*
 * Lays out a projectile definition from a struct of fields, whose starting values come from
 * ProjectileDataDefaults, and then nulls the effect words in the written block.
 */
#include "tools/packer/objects/combat/ProjectileDataWriter.h"

#include <cstddef>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

zyn::ProjectileDataDefinition ProjectileDataDefaults() {
  zyn::ProjectileDataDefinition definition = {};
  zyn::ProjectileData& block = definition.block;
  for (zyn::ProjectileAnimEntry* entry : {&block.releaseAnim, &block.flightAnim, &block.attachedAnim, &block.stoppedAnim})
    entry->animation = zyn::kNoProjectileAnim;
  for (int32_t& timer : block.timers) timer = -1;
  return definition;
}

uint32_t AppendProjectileData(ByteLayout& out, const ProjectileDataContents& projectile) {
  using zyn::ProjectileData;
  const uint32_t at = out.Append(sizeof(zyn::ProjectileDataDefinition));
  PutFields(out, at, projectile.fields);
  const uint32_t block = at + offsetof(zyn::ProjectileDataDefinition, block);
  // These zeros have to follow PutFields, so that they replace whatever effect values the caller's
  // fields held. impactEffects is three words, at 0, 4 and 8 bytes.
  out.Put<uint32_t>(block + offsetof(ProjectileData, timeOutEffect), 0);
  for (uint32_t i = 0; i < 3; ++i) out.Put<uint32_t>(block + offsetof(ProjectileData, impactEffects) + 4 * i, 0);
  out.Put<uint32_t>(block + offsetof(ProjectileData, trailEffect), 0);
  return at;
}

}  // namespace packer
