#pragma once
// The AI controller's definition as the object data holds it (the "AiControllerComponent"
// definition): the agent's default planner settings, the script class of the controller's
// object with its creation values, and what an action graph or a deactivation does to the
// planning. Read in place; pointer words are Ptr32. CheckAiControllerData holds it, its
// settings and its values against the section when the object loads.
//
//   const char* why = nullptr;
//   if (!CheckAiControllerData(data, section, size, &why)) Log("... refused: %s", why);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {
struct InitialValueTable;
}
struct GoapSettings;

/// Name of the AI controller's component definition (its key is ComponentKey of it).
inline constexpr const char* kAiControllerDataName = "AiControllerComponent";

struct AiControllerData {
  zyn::Ptr32<const GoapSettings> settings;  ///< the agent's default settings; null: none
  uint32_t scriptSection;                   ///< script section of the controller's class; 0: none
  uint8_t graphDrives;                      ///< non-zero: an action graph plans instead of the agent
  uint8_t reserved[3];
  uint32_t actionGraph;                     ///< that action graph's resource id
  /// The script object's creation argument: initial values of its members (null: the class's).
  zyn::Ptr32<const zyn::InitialValueTable> scriptValues;
  uint32_t abortPlanOnDeactivate;           ///< non-zero: deactivating the NPC aborts its plan
};
static_assert(sizeof(AiControllerData) == 24);
static_assert(offsetof(AiControllerData, graphDrives) == 0x08);
static_assert(offsetof(AiControllerData, actionGraph) == 0x0C);
static_assert(offsetof(AiControllerData, scriptValues) == 0x10);
static_assert(offsetof(AiControllerData, abortPlanOnDeactivate) == 0x14);

/// True when the definition lies inside [section, section + size) with its settings (held as
/// CheckGoapSettings holds them) and its script values; on false `why` (never null) names the
/// fault.
bool CheckAiControllerData(const AiControllerData* data, const void* section, size_t size, const char** why);
/// Registers CheckAiControllerData as the object loader's check of the definition.
void InstallAiControllerDataHooks();
