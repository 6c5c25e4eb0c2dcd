#pragma once
// Where an object's collision lives in its loaded data: one entry of the object header's
// component definition list under the key of "CollideComponent", whose data is this record.
// Either half may be null (no settings: the component takes the object's flag words; no
// models: the object does not collide).
//
//   description.componentEntries[i] = {ComponentKey("CollideComponent"), 0, &definition}
//   definition = {settings -> CollideSettings, models -> ObjectCollisionModels}
//
// The object loader checks the record, the settings (with their presets and layer bits) and
// the models against the object's section when the object is built, builds the convex
// geometries then and releases them when the object goes (InstallCollideDefinitionHooks).
//
//   zyn::InstallCollideDefinitionHooks();            // before objects load
//   const zyn::CollideDefinition* collide = zyn::FindCollideDefinition(*instance.objectData);

#include <cstddef>
#include <cstdint>

#include "engine/collision/components/CollideSettings.h"
#include "engine/collision/ObjectCollisionModels.h"
#include "engine/core/Ptr32.h"

namespace zyn {

struct ObjectData;

/// The component name the definition entry is keyed by.
inline constexpr char kCollideDefinitionName[] = "CollideComponent";

struct CollideDefinition {
  Ptr32<const CollideSettings> settings;
  Ptr32<const ObjectCollisionModels> models;
};
static_assert(sizeof(CollideDefinition) == 8);
static_assert(offsetof(CollideDefinition, models) == 4);

/// True when the record, its settings (presets and obstacle layer bits too) and its models
/// lie inside the section (`size` bytes from `section`) on 4-byte boundaries and the models
/// pass ValidateObjectCollisionModels; on false `why` (optional) names the first fault.
bool CollideDefinitionFits(const CollideDefinition& definition, const void* section, size_t size, const char** why);

/// The object's collide definition, or null when its header lists none.
const CollideDefinition* FindCollideDefinition(const ObjectData& object);

/// Registers the definition's load-time check, geometry build and release with the object
/// loader (once is enough; again changes nothing).
void InstallCollideDefinitionHooks();

}  // namespace zyn
