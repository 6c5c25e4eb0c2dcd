/*
 * Decides whether a group can be batched as opaque, and keeps a group's texture slots in step with
 * a mask of the ones ready to draw. The bits that rule a group out are tested first, and the blend
 * state word has the last say.
 */
#include "engine/render/models/CommonMaterial.h"

#include "engine/render/models/TextureReadiness.h"

namespace zyn {

namespace {
constexpr uint32_t kBlendEnabledBit = 0x1;
constexpr uint32_t kWriteMaskBits = 0x07000000;
constexpr uint32_t kBlendOpShift = 1;
constexpr uint32_t kBlendOpMask = 0x7;
constexpr uint32_t kBlendOpNotOpaque = 5;
constexpr uint32_t kMaterialNotOpaque = 1u << 3;
constexpr uint32_t kWord7NotOpaque = 1u << 1;
constexpr uint8_t kFlagByteNotOpaque = 0x80;
constexpr uint32_t kOverrideNotOpaque = 0x1;
}  // namespace

// 0x07000000 passes; 0x0700000A does not, because 0xA >> 1 is 5.
bool IsOpaqueBlendState(uint32_t word) {
  return (word & kBlendEnabledBit) == 0 && (word & kWriteMaskBits) == kWriteMaskBits &&
         (word >> kBlendOpShift & kBlendOpMask) != kBlendOpNotOpaque;
}

// The reset also clears the override pointer without freeing it, so a caller that wants to keep it
// saves it first.
void GroupTextureSet::Init(RenderTexture* const* defaults) {
  *this = GroupTextureSet{};
  value = 1.0f;
  lowValue = 0.0f;
  highValue = 1.0f;
  for (uint32_t slot = 0; slot < kTextureCount; ++slot) SetTexture(slot, defaults != nullptr ? defaults[slot] : nullptr);
}

void GroupTextureSet::SetTexture(uint32_t slot, RenderTexture* texture) {
  if (slot >= kTextureCount) return;  // five slots; anything else changes nothing
  textures[slot] = texture;
  // The bit records readiness at the time of this call; the order of tests keeps null and the
  // sentinel away from IsReady.
  const bool usable = texture != nullptr && texture != NullTextureSentinel() &&
                      TextureReadinessSlot().Get().IsReady(texture);
  if (usable) {
    usableMask |= 1u << slot;
  } else {
    usableMask &= ~(1u << slot);
  }
}

bool CommonMaterial::IsOpaqueForGroup(const GroupTextureSet& set) const {
  if ((GetFlagsA() & kMaterialNotOpaque) != 0) return false;
  if ((GetDataWord7() & kWord7NotOpaque) != 0) return false;
  if ((GetFlagByte() & kFlagByteNotOpaque) != 0) return false;
  if ((set.flags & GroupTextureSet::kNotBatchable) != 0) return false;
  // An override replaces words 11 and 12 instead of adding to them.
  const uint32_t first = set.materialOverride != nullptr ? set.materialOverride[0] : Word(kFirstOverrideWord);
  const uint32_t second = set.materialOverride != nullptr ? set.materialOverride[1] : Word(kFirstOverrideWord + 1);
  if (((first | second) & kOverrideNotOpaque) != 0) return false;
  return IsOpaqueBlendState(GetBlendState());
}

}  // namespace zyn
