#pragma once
// The player's hair profiles and the hair settings in force. Her object data carries a table
// of profiles (four sections each) and the two section templates a section's flag picks from;
// the settings hold the current record of four sections, each section's current template and
// the profile last switched to. Graphs set a profile at once or blend to it over time.
//
//   const zyn::HairProfile* profile = zyn::FindHairProfile(player, index);
//   zyn::HairTemplate templates[2];
//   if (profile != nullptr && zyn::FindHairTemplates(player, templates)) zyn::ApplyHairProfile(*profile, templates);
//
// Main thread only.

#include <cstddef>
#include <cstdint>

namespace zyn {

class Player;

/// One section of a hair profile (stored in the player's object data).
struct HairSection {
  float first;
  float second;
  uint8_t templateFlag;  ///< +8: 0 the first template, otherwise the second
  uint8_t switchByte;    ///< +9
  uint8_t pad10[2];
  uint32_t values[2];    ///< +12, +16
  float floats[6];       ///< +20 to +40
  uint8_t reserved44[8];
};
static_assert(sizeof(HairSection) == 52);
static_assert(offsetof(HairSection, templateFlag) == 8 && offsetof(HairSection, switchByte) == 9);
static_assert(offsetof(HairSection, values) == 12 && offsetof(HairSection, floats) == 20);

inline constexpr uint32_t kHairSections = 4;
/// A profile: four sections.
struct HairProfile {
  HairSection sections[kHairSections];
};
static_assert(sizeof(HairProfile) == 208);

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
  HairTemplate sectionTemplates[kHairSections] = {};  ///< each section's current template
  int32_t profileIndex = kNoHairProfile;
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
const HairTemplate& TemplateForSection(const HairSection& section, const HairTemplate (&templates)[kHairTemplateChoices]);
/// The profile becomes the current record and each section takes the template its flag picks;
/// the current profile index is left as it is.
void ApplyHairProfile(const HairProfile& profile, const HairTemplate (&templates)[kHairTemplateChoices]);
/// The current record and templates at weight w (0 the start, 1 the target) of a blend from
/// `start` to `target`: floats and the two values in proportion, the switch byte and the
/// template flag the target's past half way, each section's template between the ones the two
/// flags pick.
void BlendHairProfile(const HairProfile& start, const HairProfile& target, float w,
                      const HairTemplate (&templates)[kHairTemplateChoices]);

}  // namespace zyn
