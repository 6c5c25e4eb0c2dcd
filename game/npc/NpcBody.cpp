// The NPC component's services about its body and presentation: the spawn-time appearance
// and allegiance, speeds by difficulty, the focus object, the guard point and the motion
// estimate.
#include <cmath>

#include "engine/core/math/AnglesToPoint.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/npc/NpcClock.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcSteps.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"

namespace {

// Profile difficulties other than these two get the base value alone.
constexpr int32_t kEasy = 0;
constexpr int32_t kHard = 2;
constexpr float kColourScale = 1.0f / 255.0f;
// The goal range when the AI controller's settings give none.
constexpr float kDefaultGoalRange = 150.0f;

// The variant dealt next, shared by every NPC (a byte, never reset while the game runs).
uint8_t g_variantCounter = 0;

// Advances the shared counter over a list of `count` variants, wrapping to 0 at its size;
// null for an empty list (there is nothing to deal).
const NpcVariant* DealVariant(const NpcVariant* list, uint32_t count) {
  // The counter moves before the pick, so from 0 a list of three deals entries 1, 2, 0. Lists of
  // different lengths share it: a counter of 5 carried to that list gives 6, which is past the end
  // and wraps to 0.
  if (list == nullptr || count == 0) return nullptr;
  const uint32_t next = g_variantCounter + 1u;
  g_variantCounter = static_cast<uint8_t>(next >= count ? 0 : next);
  return &list[g_variantCounter < count ? g_variantCounter : 0];
}

// A null variant changes nothing. The tint needs a drawable, while the voice is set without one
// too.
void ApplyVariant(zyn::Instance& instance, const NpcVariant* variant) {
  if (variant == nullptr) return;
  if (zyn::InstanceDrawable::Of(&instance) != nullptr) {
    // Twelve bytes make four RGB triples, scaled from 0..255 to 0..1 (51 becomes 0.2). The fourth
    // component is 1 for the first colour and 0 for the rest.
    const uint8_t* c = variant->colours;
    const zyn::Vector4 colours[4] = {
        {c[0] * kColourScale, c[1] * kColourScale, c[2] * kColourScale, 1.0f},
        {c[3] * kColourScale, c[4] * kColourScale, c[5] * kColourScale, 0.0f},
        {c[6] * kColourScale, c[7] * kColourScale, c[8] * kColourScale, 0.0f},
        {c[9] * kColourScale, c[10] * kColourScale, c[11] * kColourScale, 0.0f},
    };
    // Both masks are inverted on the way: a bit set in the data reaches SetTint clear.
    GetNpcPresentation().SetTint(instance, ~variant->mask0, ~variant->mask1, colours);
  }
  GetNpcSounds().SetVoice(instance, variant->voiceId);
}

// Blends from the plain speed at intensity 0 to speed times `factor` at intensity 1. With
// intensity 0.5 and factor 1.4, a speed of 200 becomes 200 * 1.2 = 240.
float WithIntensity(float speed, float factor) {
  const float intensity = BattleConductor::Get().intensity;
  return intensity > 0.0f ? speed * (1.0f + intensity * (factor - 1.0f)) : speed;
}

// Limits the horizontal length of v to `horizontal` and its height to `vertical`, each
// scaling the whole vector so the other keeps its proportion.
void LimitMotion(zyn::Vector3* v, float horizontal, float vertical) {
  // A limit of 0 or less means no limit. Both steps only shrink the vector, so the second cannot
  // break the first: (300, 0, 200) with both limits at 100 becomes (150, 0, 100), then (100, 0,
  // 66.7).
  if (vertical > 0.0f && std::fabs(v->z) > vertical) {
    const float scale = vertical / std::fabs(v->z);
    v->x *= scale;
    v->y *= scale;
    v->z *= scale;
  }
  const float across = std::sqrt(v->x * v->x + v->y * v->y);
  if (horizontal > 0.0f && across > horizontal) {
    const float scale = horizontal / across;
    v->x *= scale;
    v->y *= scale;
    v->z *= scale;
  }
}

}  // namespace

// `easy` and `hard` are offsets added to the base, not replacements: base 100 with easy -20 gives
// 80. The profile is read on each call, so a changed difficulty counts from the next one.
float NpcByDifficulty(float base, float easy, float hard) {
  const int32_t difficulty = zyn::PlayerProfileManager::GetCurrentProfile().GetDifficulty();
  return base + (difficulty == kEasy ? easy : difficulty == kHard ? hard : 0.0f);
}

// Init calls this after copying the definition's alliance and spawn group, so what the record sets
// here wins.
void NpcComponent::ApplySpawnRecord(const NpcPlacementOverride* record) {
  if (instance == nullptr || npcData == nullptr) return;
  const NpcVariant* dataVariants = npcData->variants.Get();
  if (record == nullptr) {
    // Tested before dealing, so an instance without a drawable does not use up a turn of the
    // shared counter.
    if (zyn::InstanceDrawable::Of(instance) != nullptr)
      ApplyVariant(*instance, DealVariant(dataVariants, npcData->variantCount));
    return;
  }
  // Group 0 in the record means no override; the definition's group stays.
  if (record->spawnGroupId != 0) spawnGroupId = record->spawnGroupId;
  for (uint32_t i = 0; i < record->assignmentCount; ++i)
    zyn::ApplyStoredVariableAssignment(record->assignments.Get()[i], instance, false);
  const NpcVariant* variant = nullptr;
  // The round-robin flag deals from the record's list, or from the definition's if the record has
  // none. Without the flag the record's first entry is taken, and with no list either the look is
  // left alone.
  if ((record->flags & NpcPlacementOverride::kVariantRoundRobin) != 0) {
    variant = record->variantCount != 0 ? DealVariant(record->variants.Get(), record->variantCount)
                                        : DealVariant(dataVariants, npcData->variantCount);
  } else if (record->variantCount != 0) {
    variant = record->variants.Get();
  }
  ApplyVariant(*instance, variant);
  if ((record->flags & NpcPlacementOverride::kAllianceOverride) != 0) alliance = record->alliance;
}

// The difficulty offset goes in first, so intensity scales the adjusted speed; GetRunSpeed does
// the same.
float NpcComponent::GetWalkSpeed() const {
  return WithIntensity(NpcByDifficulty(npcData->walkSpeed, npcData->walkSpeedEasy, npcData->walkSpeedHard),
                       npcData->intensityFactor);
}

float NpcComponent::GetRunSpeed() const {
  return WithIntensity(NpcByDifficulty(npcData->runSpeed, npcData->runSpeedEasy, npcData->runSpeedHard),
                       npcData->intensityFactor);
}

// The dividing line is halfway between walk and run speed: with 100 and 300, a speed of 200 or
// less is slow.
bool NpcComponent::IsMovingSlow(float currentSpeed) const {
  const float walk = GetWalkSpeed();
  return walk + (GetRunSpeed() - walk) * 0.5f >= currentSpeed;
}

// A null object still raises the focus and restarts its time, but keeps the object focused before.
void NpcComponent::SetFocusObject(zyn::Instance* object) {
  if ((npcData->focusFlags & NpcData::kFocusAllowed) == 0) return;
  if (object != nullptr && object != GetFocusObject()) focusObject = object->handle;
  focus = true;
  focusTime = NpcNow();
}

// Puts the point on the line from a towards b, guardOffset away from a: with b 400 units off along
// x and an offset of 100, it lies 100 units along x from a.
bool NpcComponent::GuardPoint(const zyn::Vector3& a, const zyn::Vector3& b, zyn::Vector3* out) const {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const float g = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The distance limits are inclusive. The last test stops a division by zero when a and b
  // coincide and the minimum distance is 0. On failure `out` is untouched.
  if (g < npcData->guardMinDistance || g > npcData->guardMaxDistance || !(g > 0.0f)) return false;
  const float scale = npcData->guardOffset / g;
  *out = {a.x + dx * scale, a.y + dy * scale, a.z + dz * scale, 0.0f};
  return true;
}

// The data's speeds are divided by 30 before they are compared, so `frameStep` has to count 30 Hz
// frames for the units to agree.
bool NpcComponent::EstimateVelocity(float frameStep, zyn::Vector3* out) {
  const zyn::Vector3 now = instance->position;
  const zyn::Vector3 before = previousPosition;
  // Stored before the paused-frame test, so movement made during a pause does not show up as a
  // burst of speed afterwards.
  previousPosition = now;
  // A paused frame has no step to divide by: no estimate this frame.
  if (!(frameStep > 0.0f)) return false;
  zyn::Vector3 v = {(now.x - before.x) / frameStep, (now.y - before.y) / frameStep, (now.z - before.z) / frameStep,
                    0.0f};
  const float minimum = npcData->minimumSpeed / kNpcFramesPerSecond;
  const float across = std::sqrt(v.x * v.x + v.y * v.y);
  // Raises a slow horizontal motion to the minimum and keeps its direction: a minimumSpeed of 60
  // is 2 per frame, so (0.6, 0.8) becomes (1.2, 1.6). A standstill stays at zero, which also
  // avoids dividing by it.
  if (across > 0.0f && across < minimum) {
    v.x *= minimum / across;
    v.y *= minimum / across;
  }
  // Runs after the minimum, so the limits win where the two conflict.
  LimitMotion(&v, npcData->horizontalLimit / kNpcFramesPerSecond, npcData->verticalLimit / kNpcFramesPerSecond);
  *out = v;
  return true;
}

void NpcComponent::PlayVoiceEntry(int32_t index) {
  // Negative indices must be turned away before the cast, which would make -1 a huge entry number.
  if (!voiceEnabled || index < 0 || instance == nullptr) return;
  GetNpcSounds().PlayVoiceEntry(*instance, static_cast<uint32_t>(index));
}

// The first that applies wins: the placement's override (0 counts, negative means none), the base
// range without kRangeMode, the alternative if asked for and positive, then the mode's range.
float NpcComponent::RangeValue(bool alternative) const {
  if (placement != nullptr && placement->attackRangeOverride >= 0.0f) return placement->attackRangeOverride;
  if ((npcData->flags & NpcData::kRangeMode) == 0) return npcData->attackRangeBase;
  if (alternative && npcData->attackRangeAlternative > 0.0f) return npcData->attackRangeAlternative;
  return npcData->attackRangeMode;
}

float NpcComponent::YawToPoint(const zyn::Vector3& facing, const zyn::Vector3& point) const {
  return zyn::YawDifferenceToPoint(instance->position, facing, point);
}

// The slot and `keep` are stored on every call, but the point only when it lies farther than the
// range from the stored one. With the default 150, a shift of 100 is ignored and one of 200 sets
// goalChanged.
void NpcComponent::SetGoalPoint(const zyn::Vector3& point, int32_t slot, bool keep) {
  goalSlot = slot;
  const float given = GetNpcSteps().GoalRange(*this);
  const float range = given > 0.0f ? given : kDefaultGoalRange;
  keepGoal = keep;
  const float dx = point.x - goalPoint.x, dy = point.y - goalPoint.y, dz = point.z - goalPoint.z;
  if (dx * dx + dy * dy + dz * dz > range * range) {
    goalPoint = point;
    goalChanged = true;
  }
}
