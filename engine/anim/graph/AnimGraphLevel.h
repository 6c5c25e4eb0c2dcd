#pragma once
// Which of its type's three graphs an instance runs: 0 full detail, 1 and 2 simpler graphs for
// distant, hidden or remote instances, from the type's level settings.
//
//   const zyn::AnimLevelSettings* settings = zyn::AnimLevelSettingsOf(set);
//   uint8_t level = zyn::ChooseGraphLevel(*settings, {master, drawn, focusDistanceSquared});

#include <cstdint>

namespace zyn {

class AnimGraphSet;

/// The level settings block as the object data (or the override record) stores it.
struct AnimLevelSettings {
  float nearDistance;
  float farDistance;
  uint8_t enabled;
  uint8_t pad0[3];
  uint32_t forcedLevel;        // remote copies: 1 or 2, anything else 0
  uint8_t switchOnlyUndrawn;   // a drawn instance keeps its graph
  uint8_t undrawnIsLevel2;
  uint8_t pad1[2];
};
static_assert(sizeof(AnimLevelSettings) == 20);

/// Offsets of the settings block in the object data and in the override record.
inline constexpr uint32_t kObjectLevelSettings = 252;
inline constexpr uint32_t kOverrideLevelSettings = 64;

/// What the level depends on, for one instance now.
struct AnimLevelInputs {
  bool master;                  // this station holds the master copy
  bool drawn;                   // the drawable's two visibility bits are set
  float focusDistanceSquared;   // from the streaming focus to the instance
};

/// The settings of a set: the override record's when it has one, else the object data's; null
/// when the set has neither.
const AnimLevelSettings* AnimLevelSettingsOf(const AnimGraphSet& set);

/// The level (0, 1 or 2) the settings give for the inputs.
uint8_t ChooseGraphLevel(const AnimLevelSettings& settings, const AnimLevelInputs& inputs);

/// Whether the graph may be switched now (settings enabled, and not a drawn instance when
/// switching waits until it is not drawn).
bool MaySwitchGraphLevel(const AnimLevelSettings& settings, const AnimLevelInputs& inputs);

}  // namespace zyn
