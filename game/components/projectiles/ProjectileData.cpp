/*
 * Checks a loaded projectile definition against the bytes of its section and then gives access to
 * the block inside it. The check is registered as a load hook under the definition's name, and the
 * accessors rely on it having passed, since they test for null and nothing else.
 */
#include "game/components/projectiles/ProjectileData.h"

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

bool ProjectileDataFits(const void* definition, const void* section, size_t size, const char** why) {
  const auto* whole = static_cast<const ProjectileDataDefinition*>(definition);
  // Must come first: the fields below may be read only once the whole definition is known to lie
  // inside the section.
  if (whole == nullptr || !ElementsInsideSection(whole, 1, section, size))
    return RefuseLoaded(why, "projectile data: the block lies outside the section");
  const ProjectileData& data = whole->block;
  // Compares the address only; the effect record itself is not read here.
  if (!LoadedWordFits(data.timeOutEffect.Get(), section, size))
    return RefuseLoaded(why, "projectile data: the time-out effect lies outside the section");
  for (const Ptr32<const void>& effect : data.impactEffects)
    if (!LoadedWordFits(effect.Get(), section, size))
      return RefuseLoaded(why, "projectile data: an impact effect lies outside the section");
  if (!LoadedWordFits(data.trailEffect.Get(), section, size))
    return RefuseLoaded(why, "projectile data: the trail effect lies outside the section");
  return true;
}

const ProjectileData* ProjectileDataOfDefinition(const void* definition) {
  // The null test is needed because the block sits 4 bytes into the definition, so a null
  // definition has no valid block address.
  return definition != nullptr ? &static_cast<const ProjectileDataDefinition*>(definition)->block : nullptr;
}

bool AnyProjectileResponse(const ProjectileData* data, uint32_t response) {
  if (data == nullptr) return false;
  for (const uint32_t slot : data->responses)
    if (slot == response) return true;
  return false;
}

void InstallProjectileDataHooks() {
  // Adapts the hook's 32-bit size to the size_t of ProjectileDataFits.
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                       const char** why) {
    return ProjectileDataFits(definition, section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kProjectileDataName), kFits});
}

}  // namespace zyn
