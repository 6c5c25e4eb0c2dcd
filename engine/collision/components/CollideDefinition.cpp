/*
 * Checks an object's collide record against its loaded section and registers that check, with the
 * build and release of the convex geometries, as component definition hooks. The check works from
 * the outside in: a structure is shown to lie in the section before its fields are read and its
 * arrays followed. The first failing test stores its reason and ends the check. The geometry hooks
 * repeat no bounds tests, so they depend on the check having passed.
 */
#include "engine/collision/components/CollideDefinition.h"

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"

namespace zyn {
namespace {

constexpr uintptr_t kDefinitionAlignment = 4;

/// `count` items of `itemSize` bytes at `at` lie inside the section, word-aligned.
bool SectionHolds(const void* section, size_t size, const void* at, size_t itemSize, size_t count) {
  const auto begin = reinterpret_cast<uintptr_t>(section);
  const auto start = reinterpret_cast<uintptr_t>(at);
  // A start equal to the section's end gets through, which suits an empty array. Ruling out
  // anything later keeps the subtraction below from wrapping.
  if (at == nullptr || start < begin || start > begin + size || start % kDefinitionAlignment != 0) return false;
  // Dividing the remaining bytes avoids a product of count and itemSize that could overflow. With
  // 24 bytes left and 12-byte items, two fit (24 / 2 = 12) but three do not (24 / 3 = 8).
  return count == 0 || (begin + size - start) / count >= itemSize;
}

// Keeps only the pointer, so reasons must outlive the call, as string literals do.
bool Refuse(const char** why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

// The record is looked at only once it is known to lie inside, aligned.
bool SettingsFit(const CollideSettings* record, const void* section, size_t size, const char** why) {
  if (!SectionHolds(section, size, record, sizeof *record, 1)) {
    return Refuse(why, "collide settings outside the section");
  }
  const CollideSettings& settings = *record;
  // With a count of zero the pointer is not examined, so it may hold anything.
  if (settings.presetCount != 0 &&
      !SectionHolds(section, size, settings.presets.Get(), sizeof(CollisionFilterWords), settings.presetCount))
    return Refuse(why, "filter presets outside the section");
  for (const CollideObstacleDesc& obstacle : settings.obstacles) {
    if (obstacle.layerBitCount != 0 &&
        !SectionHolds(section, size, obstacle.layerBits.Get(), sizeof(uint32_t), obstacle.layerBitCount))
      return Refuse(why, "obstacle layer bits outside the section");
  }
  return true;
}

bool DefinitionFits(const void* definition, const void* section, uint32_t size, const char** why) {
  // CollideDefinitionFits reads the record's fields straight away, so the record's own bounds are
  // tested first.
  if (!SectionHolds(section, size, definition, sizeof(CollideDefinition), 1))
    return Refuse(why, "collide definition outside the section");
  return CollideDefinitionFits(*static_cast<const CollideDefinition*>(definition), section, size, why);
}

void BuildGeometries(const void* definition) {
  const ObjectCollisionModels* models = static_cast<const CollideDefinition*>(definition)->models.Get();
  if (models != nullptr) BuildConvexGeometries(*models);
}

void ReleaseGeometries(const void* definition) {
  const ObjectCollisionModels* models = static_cast<const CollideDefinition*>(definition)->models.Get();
  if (models != nullptr) ReleaseConvexGeometries(*models);
}

}  // namespace

bool CollideDefinitionFits(const CollideDefinition& definition, const void* section, size_t size, const char** why) {
  if (const CollideSettings* settings = definition.settings.Get(); settings != nullptr) {
    if (!SettingsFit(settings, section, size, why)) return false;
  }
  const ObjectCollisionModels* models = definition.models.Get();
  // An object without models is accepted once its settings, if present, have passed.
  if (models == nullptr) return true;
  if (!SectionHolds(section, size, models, sizeof *models, 1)) {
    return Refuse(why, "collision models outside the section");
  }
  return ValidateObjectCollisionModels(*models, section, size, why);
}

const CollideDefinition* FindCollideDefinition(const ObjectData& object) {
  return static_cast<const CollideDefinition*>(
      FindEntryByNameHash(object.componentEntries, object.componentEntryCount, kCollideDefinitionName));
}

void InstallCollideDefinitionHooks() {
  // FindCollideDefinition looks up the same name, so the key must stay the same in both.
  RegisterComponentDefinitionHooks(
      {ComponentKey(kCollideDefinitionName), &DefinitionFits, &BuildGeometries, &ReleaseGeometries});
}

}  // namespace zyn
