/*
 * Reads a type's level settings in place from its raw records and turns them, with an instance's
 * distance and visibility, into a graph level. A caller gets the settings from the set, tests them
 * for null, then asks for the level and for leave to switch. No state is kept between calls.
 */
#include "engine/anim/graph/AnimGraphLevel.h"

#include "engine/anim/graph/AnimGraphSet.h"

// The set vouches for 92 bytes of override record, and this block ends at 64 + 20 = 84.
static_assert(zyn::kOverrideLevelSettings + sizeof(zyn::AnimLevelSettings) <= zyn::AnimGraphSet::kOverrideRecordBytes);

namespace zyn {

namespace {

constexpr uint8_t kFullDetail = 0;
constexpr uint8_t kNearLevel = 1;
constexpr uint8_t kFarLevel = 2;

}  // namespace

const AnimLevelSettings* AnimLevelSettingsOf(const AnimGraphSet& set) {
  const AnimGraphSource& source = set.Source();
  // Both records were checked at least this long when the set was made (else they are null).
  if (source.overrideRecord != nullptr) {
    return reinterpret_cast<const AnimLevelSettings*>(source.overrideRecord + kOverrideLevelSettings);
  }
  if (source.objectData != nullptr) {
    return reinterpret_cast<const AnimLevelSettings*>(source.objectData + kObjectLevelSettings);
  }
  return nullptr;
}

uint8_t ChooseGraphLevel(const AnimLevelSettings& settings, const AnimLevelInputs& inputs) {
  if (settings.enabled == 0) return kFullDetail;
  if (!inputs.master && settings.forcedLevel != 0) {
    return settings.forcedLevel == kNearLevel || settings.forcedLevel == kFarLevel
               ? static_cast<uint8_t>(settings.forcedLevel)
               : kFullDetail;
  }
  const float d2 = inputs.focusDistanceSquared;
  if (settings.undrawnIsLevel2 != 0 && !inputs.drawn) return kFarLevel;
  // Squares are compared to avoid a root: farDistance 50 gives level 2 once d2 passes 2500. A
  // distance of 0 turns its test off.
  if (settings.farDistance != 0.0f && settings.farDistance * settings.farDistance < d2) return kFarLevel;
  if (settings.nearDistance != 0.0f && settings.nearDistance * settings.nearDistance < d2) return kNearLevel;
  return kFullDetail;
}

bool MaySwitchGraphLevel(const AnimLevelSettings& settings, const AnimLevelInputs& inputs) {
  return settings.enabled != 0 && !(settings.switchOnlyUndrawn != 0 && inputs.drawn);
}

}  // namespace zyn
