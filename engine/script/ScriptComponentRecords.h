#pragma once
// What data says about an instance's script: the object data's "ScriptComponent"
// definition names the script section of the object's class, and a placement (or an uber
// section) may start its instance with a script of its own and initial values for it.
//
//   const auto* own = static_cast<const zyn::ScriptComponentDefinition*>(
//       zyn::FindEntryByNameHash(entries, count, zyn::kScriptComponentName));
//   component->CreateScriptObject(placement->sectionId, placement->initialValues.Get());

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/script/values/ScriptInitialValue.h"

namespace zyn {

/// The component-block name of the object data's script definition.
inline constexpr const char* kScriptComponentName = "ScriptComponent";

/// The object data's script definition.
struct ScriptComponentDefinition {
  uint32_t scriptSection;  ///< the class's script section (0: none)
};
static_assert(sizeof(ScriptComponentDefinition) == 4);

/// The script a placement's override (or an uber section's descriptor) starts its instance with.
struct PlacementScript {
  uint32_t sectionId;                          ///< the class's script section (0: none)
  Ptr32<const InitialValueTable> initialValues;  ///< null: the class's own values
};
static_assert(sizeof(PlacementScript) == 8);

}  // namespace zyn
