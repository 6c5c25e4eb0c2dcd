#pragma once
// The player's hair profiles and the hair settings in force. Her object data carries a table
// of profiles (four sections each) and the two section templates a section's flag picks from;
// the settings hold the current record of four sections, each section's current template and
// the profile last switched to. Graphs set a profile at once or blend to it over time. A
// profile's sections are the renderer's hair profile records; every change counts a revision,
// so the frame can hand the record in force to the renderer when it changed.
//
//   const zyn::HairProfile* profile = zyn::FindHairProfile(player, index);
//   zyn::HairTemplate templates[2];
//   if (profile != nullptr && zyn::FindHairTemplates(player, templates)) zyn::ApplyHairProfile(*profile, templates);
//
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/world/HairProfileRecord.h"

namespace zyn {

class Player;

/// A section template: eight floats.
inline constexpr uint32_t kHairTemplateFloats = 8;
struct HairTemplate {
  float values[kHairTemplateFloats];
};
static_assert(sizeof(HairTemplate) == 32);
/// The templates a section's flag chooses between.
inline constexpr uint32_t kHairTemplateChoices = 2;

/// The current profile index before any profile was switched to.
inline constexpr int32_t kNoHairProfile = -1;

struct HairSettings {
  HairProfile current = {};                      ///< the hair record in force
  HairTemplate sectionTemplates[kHairProfileCount] = {};  ///< each section's current template
  int32_t profileIndex = kNoHairProfile;
  /// Counts the changes of `current`: 0 until a profile was applied or blended.
  uint32_t revision = 0;
};

/// The hair settings in force.
HairSettings& GetHairSettings();
/// Back to no profile, zero record and templates.
void ResetHairSettings();

/// Profile `index` of the player's hair profile table; null for an index past the table or a
/// table that does not lie inside her object data.
const HairProfile* FindHairProfile(const Player& player, uint32_t index);
/// The player's two section templates; false (out untouched) without a valid record.
bool FindHairTemplates(const Player& player, HairTemplate (&out)[kHairTemplateChoices]);

/// The template a section's flag picks.
const HairTemplate& TemplateForSection(const HairProfileRecord& section, const HairTemplate (&templates)[kHairTemplateChoices]);
/// The profile becomes the current record and each section takes the template its flag picks;
/// the current profile index is left as it is.
void ApplyHairProfile(const HairProfile& profile, const HairTemplate (&templates)[kHairTemplateChoices]);
/// The current record and templates at weight w (0 the start, 1 the target) of a blend from
/// `start` to `target`: the floats and the two iteration counts in proportion, the collision
/// byte and the template flag the target's past half way, each section's template between the
/// ones the two flags pick; the time-step and wind scales stay as they are.
void BlendHairProfile(const HairProfile& start, const HairProfile& target, float w,
                      const HairTemplate (&templates)[kHairTemplateChoices]);

}  // namespace zyn
