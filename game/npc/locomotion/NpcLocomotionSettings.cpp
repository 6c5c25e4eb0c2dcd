// The NPC's mover settings: filled from its movement tuning, changed by styles, turn rates,
// path-sharing penalties and plan layers, and the speed scale composed from four factors.

#include <algorithm>

#include "engine/core/math/Scalar.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/locomotion/NpcLocomotionMasks.h"

namespace {

/// Index of the style value that is the turn rate.
constexpr uint32_t kStyleTurnRate = 2;

/// The settings field the style's value `i` goes to.
float& StyleField(zyn::NavMoverSettings& settings, uint32_t i) {
  // Values 0 and 1 are the speeds and 2 is the turn rate; the rest land three places lower, so
  // value 5 goes to style[2].
  if (i < 2) return settings.speeds[i];
  if (i == kStyleTurnRate) return settings.turnRate;
  return settings.style[i - 3];
}

}  // namespace

// Hands over the whole settings block, so setters change the block first and call this last.
// Without a mover or settings it does nothing.
void NpcComponent::PushMoverSettings() {
  if (locomotion.mover != nullptr && locomotion.settings != nullptr) locomotion.mover->SetSettings(*locomotion.settings);
}

// Fills the block it is given and pushes nothing; the caller has to do that. The plan layer and
// the choice between normal and alternative masks come from the NPC's current state, not from the
// tuning.
void NpcComponent::ApplyMovementTuning(const NpcMovementTuning& tuning, zyn::NavMoverSettings* settings) const {
  settings->speeds[0] = tuning.speeds[0];
  settings->speeds[1] = tuning.speeds[1];
  settings->turnRate = tuning.turnRate;
  std::copy(std::begin(tuning.style), std::end(tuning.style), settings->style);
  settings->radius = tuning.radius;
  settings->pathSharingPenalty = tuning.pathSharingPenalty;
  settings->options = tuning.flags & NpcMovementTuning::kOptionBits;
  settings->planLayer = navLayer;
  // A mask whose truth bytes 0 and 3 are set becomes binary 1001, which is 9.
  settings->blockMask = MaskFromTruthBytes(locomotion.altBlockMask ? tuning.altBlockMask : tuning.blockMask);
  settings->linkMask = MaskFromTruthBytes(locomotion.altLinkMask ? tuning.altLinkMask : tuning.linkMask);
  settings->allowedFlags = MaskFromTruthBytes(tuning.allowedFlags);
  // The extra masks come in one of two stored forms, and this flag says which one holds the data.
  const bool asBytes = (tuning.flags & NpcMovementTuning::kExtraMasksAsBytes) != 0;
  for (uint32_t i = 0; i < zyn::NavMoverSettings::kExtraMasks; ++i)
    settings->extraMasks[i] = asBytes ? MaskFromTruthBytes(tuning.extraMaskBytes[i]) : tuning.extraMaskWords[i];
}

// The style is compared and kept by pointer, so it must outlive its use here, and setting the same
// one again applies nothing. Null only forgets the style; values it already wrote stay in the
// settings.
void NpcComponent::SetMovementStyle(const NpcMovementStyle* style) {
  if (style == locomotion.style) return;
  locomotion.style = style;
  if (style == nullptr || locomotion.settings == nullptr) return;
  // Only positive values override; a zero or negative one leaves the current setting as it is.
  for (uint32_t i = 0; i < NpcMovementStyle::kValues; ++i)
    if (style->values[i] > 0.0f) StyleField(*locomotion.settings, i) = style->values[i];
  PushMoverSettings();
}

// A positive x wins. Otherwise the stored rate is used if asked for and positive, then the current
// style's rate, then the definition's default. With x = 0, useStored set and a stored rate of 180,
// the result is 180. The negated comparison sends NaN down the fallback path too.
void NpcComponent::SetTurnRate(bool useStored, float x) {
  float value = x;
  if (!(x > 0.0f)) {
    if (useStored && locomotion.storedTurnRate > 0.0f)
      value = locomotion.storedTurnRate;
    else
      value = locomotion.style != nullptr ? locomotion.style->values[kStyleTurnRate] : npcData->defaultTurnRate;
  }
  if (locomotion.settings == nullptr || value == locomotion.settings->turnRate) return;
  locomotion.settings->turnRate = value;
  PushMoverSettings();
}

// Rates are kept in degrees but returned in radians, so 180 comes back as about 3.14. A positive
// rate for the current mode, flying or ground, beats the live settings, and the definition's
// defaults answer last.
float NpcComponent::GetTurnRate() const {
  const zyn::NavMoverSettings* settings = locomotion.settings.get();
  float degrees = npcData->defaultTurnRate;
  if (locomotion.flying) {
    if (npcData->flyingTurnRate > 0.0f)
      degrees = npcData->flyingTurnRate;
    else if (settings != nullptr)
      degrees = settings->turnRate;
    else if (npcData->flyingDefaultTurnRate > 0.0f)
      degrees = npcData->flyingDefaultTurnRate;
  } else if (npcData->groundTurnRate > 0.0f) {
    degrees = npcData->groundTurnRate;
  } else if (settings != nullptr) {
    degrees = settings->turnRate;
  }
  return degrees * zyn::kRadiansPerDegree;
}

void NpcComponent::SetPathSharingPenalty(float x) {
  // The raw value is kept, even a negative one, which stands for the definition's default. Zero is
  // a real penalty and is used as given.
  locomotion.pathSharingOverride = x;
  const float value = x < 0.0f ? npcData->defaultPathSharingPenalty : x;
  if (locomotion.settings == nullptr || locomotion.settings->pathSharingPenalty == value) return;
  locomotion.settings->pathSharingPenalty = value;
  PushMoverSettings();
}

// The squad's own leader penalty counts only for the leader and only when it is not negative;
// otherwise the definition's squad penalty stays.
void NpcComponent::ApplySquadPathPenalty(bool asLeader) {
  float penalty = npcData->squadPathPenalty;
  zyn::Instance* squad = GetSquadInstance();
  if (asLeader && squad != nullptr && GetNpcSquads().IsLeader(*squad, *this)) {
    const float leaderPenalty = GetNpcSquads().LeaderPathPenalty(*squad);
    if (leaderPenalty >= 0.0f) penalty = leaderPenalty;
  }
  SetPathSharingPenalty(penalty);
}

void NpcComponent::SetPlanLayer(int32_t layer) {
  // Kept even without settings, because ApplyMovementTuning copies navLayer into the block it
  // fills.
  navLayer = layer;
  if (locomotion.settings == nullptr) return;
  locomotion.settings->planLayer = layer;
  PushMoverSettings();
}

// The four factors and the slow-walk multiplier are multiplied first and the cap applied last: a
// product of 1.5 under a maximum of 1.2 gives 1.2. Without a mover nothing is sent, but the
// factors remain stored for the next call.
void NpcComponent::ApplySpeedScale() {
  if (locomotion.mover == nullptr) return;
  const float* f = locomotion.speedFactors;
  float scale = f[2] * f[0] * f[1] * f[3];
  if (locomotion.slowWalk) scale *= npcData->slowWalkMultiplier;
  locomotion.mover->SetSpeedScale(std::min(scale, npcData->maximumSpeedScale));
}

void NpcComponent::SetSpeedFactor1(float x) {
  // An unchanged factor returns early, which spares the mover a repeated scale.
  if (x == locomotion.speedFactors[0]) return;
  locomotion.speedFactors[0] = x;
  ApplySpeedScale();
}

void NpcComponent::SetSquadSpeedMultiplier(float x) {
  if (x == locomotion.speedFactors[1]) return;
  locomotion.speedFactors[1] = x;
  ApplySpeedScale();
}

void NpcComponent::SetSpeedFactor3(float x) {
  if (x == locomotion.speedFactors[2]) return;
  locomotion.speedFactors[2] = x;
  ApplySpeedScale();
}

void NpcComponent::SetSpeedFactor4(float x) {
  // There is no equality test here, so each call sends the scale again.
  locomotion.speedFactors[3] = x;
  ApplySpeedScale();
}

void NpcComponent::SetSlowWalk(bool flag) {
  if (flag == locomotion.slowWalk) return;
  locomotion.slowWalk = flag;
  ApplySpeedScale();
}

void NpcComponent::StopMoving() {
  locomotion.state = NpcLocomotion::kStopped;
  if (locomotion.mover != nullptr) locomotion.mover->RequestStop(0);
}

void NpcComponent::SetAvoidance(bool flag) { locomotion.avoidance = flag; }

// Live settings answer first; their masks already hold the normal or alternative choice made when
// they were filled. With keepLinkMask the filter's linkKinds is left untouched on both paths.
void NpcComponent::FillAreaFilter(bfx::AreaFilter* filter, bool keepLinkMask) const {
  if (const zyn::NavMoverSettings* settings = locomotion.settings.get()) {
    filter->blockMask = static_cast<int32_t>(settings->blockMask);
    filter->allowedFlags = settings->allowedFlags;
    if (!keepLinkMask) filter->linkKinds = settings->linkMask;
    return;
  }
  // Without settings the definition's crouch, combat or normal tuning answers, as the NPC moves.
  const uint32_t which = locomotion.crouch   ? NpcData::kCrouchTuning
                         : locomotion.combat ? NpcData::kCombatTuning
                                             : NpcData::kNormalTuning;
  // Crouch is tested before combat, so an NPC in both uses the crouch tuning.
  const NpcMovementTuning& tuning = npcData->moveTuning[which];
  filter->blockMask = static_cast<int32_t>(MaskFromTruthBytes(locomotion.altBlockMask ? tuning.altBlockMask : tuning.blockMask));
  filter->allowedFlags = MaskFromTruthBytes(tuning.allowedFlags);
  if (!keepLinkMask) filter->linkKinds = MaskFromTruthBytes(locomotion.altLinkMask ? tuning.altLinkMask : tuning.linkMask);
}

void NpcComponent::CopyFlightTuning(zyn::NavFlightSettings* dst, const NpcFlightTuning& src) {
  // Values 2 to 9 of the flight settings are the mover's own.
  constexpr uint32_t kFirstTuned = 9;
  dst->values[0] = src.values[0];
  // Source value 1 goes to slot 9, value 2 to slot 10 and so on; slots 1 to 8 are not written.
  for (uint32_t i = 1; i < NpcFlightTuning::kValues; ++i) dst->values[kFirstTuned + i - 1] = src.values[i];
}
