#pragma once
// An NPC's planner settings as they lie in the object data, read in place: the planning domain,
// the goals it may pursue and the actions it may use with their costs (GoapActionSettings).
// CheckGoapSettings holds them and their domain against the section once, at load.
//
//   if (!CheckGoapSettings(settings, section, size, &why)) zyn::Log("... %s", why);
//   const GoapSettingsList list = ActionSettingsOf(*settings);
//   agent->SetSettings(&list);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/npc/goap/GoapRecords.h"

struct GoapDomainData;

/// One goal entry (8 bytes).
struct GoapGoalSettings {
  /// Bit of `flags`: the NPC may pursue the goal.
  static constexpr uint8_t kEnabled = 1u << 0;

  int32_t goal;      // the goal's row in the domain
  uint8_t flags;
  uint8_t reserved;
  int16_t priority;
};
static_assert(sizeof(GoapGoalSettings) == 8);

/// The settings record (20 bytes).
struct GoapSettings {
  zyn::Ptr32<const GoapDomainData> domain;  // also the key of the domain's shared entry
  uint32_t goalCount;
  zyn::Ptr32<const GoapGoalSettings> goals;
  uint32_t actionCount;
  zyn::Ptr32<const GoapActionSettings> actions;  // ends at its count or its first negative type
};
static_assert(sizeof(GoapSettings) == 20 && offsetof(GoapSettings, actions) == 16);

/// True when the settings, their lists and their domain lie inside the section and are sound;
/// settings naming goals from 32 or actions from 128, beyond what the masks hold, are refused.
bool CheckGoapSettings(const GoapSettings* settings, const void* section, size_t size, const char** why);

/// The action entries as the planner walks them.
inline GoapSettingsList ActionSettingsOf(const GoapSettings& settings) {
  return GoapSettingsList{settings.actionCount, settings.actions.Get()};
}
