// The squad's speed in its members: its speed factor, the point member's boost and the members'
// speed variation. A member's share is its squad speed multiplier, which moves its mover only
// when it changes.
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadSettings.h"

namespace {

using namespace squad_settings;

// Spreads one squad-wide factor, speedFactor, over the members' speed multipliers. SetSpeedFactor
// writes it unchanged to the attached members, while VarySpeeds gives one member a share of its
// own for a period and scatters the others around the factor. Both pass over boostedMember when
// they write to the rest, so a boost outlasts a change of factor.
constexpr int32_t kFewestToBoost = 3;
constexpr float kMostVariationPercent = 99.0f;
constexpr float kShareOfPercent = 0.01f;

}  // namespace

void Squad::SetSpeedFactor(float factor) {
  if (factor == speedFactor) return;
  speedFactor = factor;
  for (int32_t i = 0; i < memberCount; ++i) {
    NpcComponent* npc = MemberNpcAt(i);
    // The boosted member keeps the multiplier worked out from the former factor until its period
    // ends. For the others this write replaces a random variation.
    if (npc != nullptr && (members[i].flags & SquadMember::kDetached) == 0 && members[i].handle != boostedMember)
      npc->SetSquadSpeedMultiplier(factor);
  }
}

void Squad::VarySpeeds(float dt) {
  if (settings_.Byte(kBoostOn) != 0) {
    boostTimer -= dt;
    if (boostTimer < 0.0f) {
      // The former member goes back to the plain factor first, because the front member may have
      // changed or the squad may no longer qualify for a boost.
      if (NpcComponent* boosted = GetInstanceNpcComponent(zyn::GetInstance(boostedMember)))
        boosted->SetSquadSpeedMultiplier(speedFactor);
      boostedMember = {0, 0};
      zyn::Instance* point = LeaderInstance() == nullptr && !mixedKinds && memberCount >= kFewestToBoost ? FrontMember()
                                                                                                          : nullptr;
      if (NpcComponent* npc = point != nullptr ? GetInstanceNpcComponent(point) : nullptr) {
        npc->SetSquadSpeedMultiplier(speedFactor * settings_.Float(kBoostFactor));
        boostedMember = point->handle;
      }
      boostTimer = settings_.Float(kBoostPeriod);
    }
  }
  const uint32_t now = NpcNow();
  if (settings_.Byte(kSpeedVariationOn) == 0 || now < nextSpeedVariation) return;
  float percent = settings_.Float(kSpeedVariationPercent);
  // The negated test also turns a percent that is no number into 0. The upper limit keeps the
  // range above zero: 99 gives 0.01 to 1.99.
  if (!(percent > 0.0f)) percent = 0.0f;
  if (percent > kMostVariationPercent) percent = kMostVariationPercent;
  const float spread = percent * kShareOfPercent;
  for (int32_t i = 0; i < memberCount; ++i) {
    NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr || (members[i].flags & SquadMember::kDetached) != 0 || members[i].handle == boostedMember)
      continue;
    npc->SetSquadSpeedMultiplier(speedFactor * zyn::RandomFloatInRange(1.0f - spread, 1.0f + spread));
  }
  const float shortest = settings_.Float(kSpeedVariationShortest), longest = settings_.Float(kSpeedVariationLongest);
  // Shortest 2 and longest 6 with a draw of 0.25 put the next variation 3 seconds away.
  nextSpeedVariation = now + NpcMsOf(shortest + zyn::RandomFloatInRange(0.0f, 1.0f) * (longest - shortest));
}
