#include "game/player/hair/HairSettings.h"

#include <iterator>

#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"

namespace zyn {

namespace {

/// Past this weight a blend takes the target's switch byte and template flag.
constexpr float kSwitchWeight = 0.5f;

HairSettings g_hair;  // main thread only

float Mix(float start, float target, float w) { return target * w + start * (1.0f - w); }

}  // namespace

HairSettings& GetHairSettings() { return g_hair; }

void ResetHairSettings() { g_hair = HairSettings{}; }

const HairProfile* FindHairProfile(const Player& player, uint32_t index) {
  const PlayerRecordView& data = player.data;
  const uint32_t count = data.U32(PlayerRecordField::kHairProfileCount);
  if (!data.Valid() || index >= count) return nullptr;
  const auto table = Ptr32<const HairProfile>::FromWord(data.U32(PlayerRecordField::kHairProfiles));
  if (!data.Holds(table.Get(), static_cast<size_t>(count) * sizeof(HairProfile))) {
    Log("player: her hair profile table lies outside her object data\n");
    return nullptr;
  }
  return &table[index];
}

bool FindHairTemplates(const Player& player, HairTemplate (&out)[kHairTemplateChoices]) {
  const void* bytes = player.data.Bytes(PlayerRecordField::kHairTemplates, sizeof out);
  if (bytes == nullptr) return false;
  const auto* templates = static_cast<const HairTemplate*>(bytes);
  for (uint32_t i = 0; i < kHairTemplateChoices; ++i) out[i] = templates[i];
  return true;
}

const HairTemplate& TemplateForSection(const HairSection& section, const HairTemplate (&templates)[kHairTemplateChoices]) {
  return templates[section.templateFlag != 0 ? 1 : 0];
}

void ApplyHairProfile(const HairProfile& profile, const HairTemplate (&templates)[kHairTemplateChoices]) {
  g_hair.current = profile;
  for (uint32_t s = 0; s < kHairSections; ++s) g_hair.sectionTemplates[s] = TemplateForSection(profile.sections[s], templates);
}

void BlendHairProfile(const HairProfile& start, const HairProfile& target, float w,
                      const HairTemplate (&templates)[kHairTemplateChoices]) {
  for (uint32_t s = 0; s < kHairSections; ++s) {
    const HairSection& from = start.sections[s];
    const HairSection& to = target.sections[s];
    HairSection& out = g_hair.current.sections[s];
    out.first = Mix(from.first, to.first, w);
    out.second = Mix(from.second, to.second, w);
    for (uint32_t i = 0; i < std::size(out.floats); ++i) out.floats[i] = Mix(from.floats[i], to.floats[i], w);
    for (uint32_t i = 0; i < std::size(out.values); ++i)
      out.values[i] = static_cast<uint32_t>(Mix(static_cast<float>(from.values[i]), static_cast<float>(to.values[i]), w));
    const bool past = w > kSwitchWeight;
    out.switchByte = past ? to.switchByte : from.switchByte;
    out.templateFlag = past ? to.templateFlag : from.templateFlag;
    const HairTemplate& a = TemplateForSection(from, templates);
    const HairTemplate& b = TemplateForSection(to, templates);
    for (uint32_t i = 0; i < kHairTemplateFloats; ++i)
      g_hair.sectionTemplates[s].values[i] = Mix(a.values[i], b.values[i], w);
  }
}

}  // namespace zyn
