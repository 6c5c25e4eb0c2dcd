/*
 * Keeps one global set of hair settings and changes it by switching to a profile or blending two.
 * The finders read profiles and templates from the player's record with bounds checks, and the
 * caller passes the results on to apply or blend. Both writers update the sections together with
 * their templates and raise the revision, which tells a reader that something changed.
 */
#include "game/player/hair/HairSettings.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"

namespace zyn {

namespace {

/// Past this weight a blend takes the target's collision byte and template flag.
constexpr float kSwitchWeight = 0.5f;

HairSettings g_hair;  // main thread only

// Gives exactly the start at w = 0 and the target at w = 1 for finite values; w itself is not
// clamped.
float Mix(float start, float target, float w) { return target * w + start * (1.0f - w); }

/// The largest float below 2^31: counts near the top of the range would not convert back.
constexpr float kLargestCount = 2147483520.0f;

// The fraction is cut off, so 2 and 5 at w = 0.5 give 3. The clamp comes before the cast because
// converting an out-of-range float to an integer is undefined.
int32_t MixCount(int32_t start, int32_t target, float w) {
  const float mixed = Mix(static_cast<float>(start), static_cast<float>(target), w);
  return static_cast<int32_t>(std::clamp(mixed, -kLargestCount, kLargestCount));
}

}  // namespace

HairSettings& GetHairSettings() { return g_hair; }

// The revision returns to 0 as well.
void ResetHairSettings() { g_hair = HairSettings{}; }

const HairProfile* FindHairProfile(const Player& player, uint32_t index) {
  const PlayerRecordView& data = player.data;
  const uint32_t count = data.U32(PlayerRecordField::kHairProfileCount);
  if (!data.Valid() || index >= count) return nullptr;
  const auto table = Ptr32<const HairProfile>::FromWord(data.U32(PlayerRecordField::kHairProfiles));
  // Checks the whole table, not just the requested entry, before any of it is read.
  if (!data.Holds(table.Get(), static_cast<size_t>(count) * sizeof(HairProfile))) {
    Log("player: her hair profile table lies outside her object data\n");
    return nullptr;
  }
  return &table[index];
}

bool FindHairTemplates(const Player& player, HairTemplate (&out)[kHairTemplateChoices]) {
  // `out` is a reference to an array, so sizeof covers both templates, 64 bytes.
  const void* bytes = player.data.Bytes(PlayerRecordField::kHairTemplates, sizeof out);
  if (bytes == nullptr) return false;
  const auto* templates = static_cast<const HairTemplate*>(bytes);
  for (uint32_t i = 0; i < kHairTemplateChoices; ++i) out[i] = templates[i];
  return true;
}

// Any nonzero flag picks the second template. The result refers into `templates` and must not
// outlive it.
const HairTemplate& TemplateForSection(const HairProfileRecord& section, const HairTemplate (&templates)[kHairTemplateChoices]) {
  return templates[section.templateFlag != 0 ? 1 : 0];
}

void ApplyHairProfile(const HairProfile& profile, const HairTemplate (&templates)[kHairTemplateChoices]) {
  // Copies the full record, including the fields a blend leaves alone.
  g_hair.current = profile;
  ++g_hair.revision;
  for (uint32_t s = 0; s < kHairProfileCount; ++s) g_hair.sectionTemplates[s] = TemplateForSection(profile.sections[s], templates);
}

void BlendHairProfile(const HairProfile& start, const HairProfile& target, float w,
                      const HairTemplate (&templates)[kHairTemplateChoices]) {
  ++g_hair.revision;
  for (uint32_t s = 0; s < kHairProfileCount; ++s) {
    const HairProfileRecord& from = start.sections[s];
    const HairProfileRecord& to = target.sections[s];
    // Written in place, so `start` and `target` must not be the current record: its fields would
    // change while they are still being read.
    HairProfileRecord& out = g_hair.current.sections[s];
    out.shadingA = Mix(from.shadingA, to.shadingA, w);
    out.shadingB = Mix(from.shadingB, to.shadingB, w);
    out.blendOnly = Mix(from.blendOnly, to.blendOnly, w);
    for (uint32_t i = 0; i < std::size(out.constants); ++i) out.constants[i] = Mix(from.constants[i], to.constants[i], w);
    out.simulationIterations = MixCount(from.simulationIterations, to.simulationIterations, w);
    out.localIterations = MixCount(from.localIterations, to.localIterations, w);
    // Strictly greater, so w = 0.5 still keeps the start's values.
    const bool past = w > kSwitchWeight;
    out.collision = past ? to.collision : from.collision;
    out.templateFlag = past ? to.templateFlag : from.templateFlag;
    // Chosen by the flags of the two ends, not the blended one, so the template moves smoothly
    // while the flag itself jumps.
    const HairTemplate& a = TemplateForSection(from, templates);
    const HairTemplate& b = TemplateForSection(to, templates);
    for (uint32_t i = 0; i < kHairTemplateFloats; ++i)
      g_hair.sectionTemplates[s].values[i] = Mix(a.values[i], b.values[i], w);
  }
}

}  // namespace zyn
