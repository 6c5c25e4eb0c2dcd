#pragma once
// Lays out an object's projectile block (game/components/projectiles/ProjectileData.h): the
// definition's type word and the block. Its effect-record words are written null (their
// records belong to the effect system) and the rope parameters as given.
//
//   packer::ProjectileDataContents arrow;
//   arrow.fields.block.responses[0] = zyn::ProjectileResponse::kStick;
//   uint32_t at = packer::AppendProjectileData(layout, arrow);

#include <cstdint>

#include "game/components/projectiles/ProjectileData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

/// A block of zeros but for no animations and timers that do not run.
zyn::ProjectileDataDefinition ProjectileDataDefaults();

struct ProjectileDataContents {
  zyn::ProjectileDataDefinition fields = ProjectileDataDefaults();
};

/// Appends the definition; returns its offset.
uint32_t AppendProjectileData(ByteLayout& out, const ProjectileDataContents& projectile);

}  // namespace packer
