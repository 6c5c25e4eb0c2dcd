// Whether the squad's members stand ready for it to follow its target again, by its engagement
// mode: the assault asks three quarters of them in place, the flank its tuned share (and plans
// the flank anew), the orbit its tuned share (any one once it has repositioned twice) and then
// steps the orbit or a repositioning.
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"

namespace {

using namespace squad_settings;

constexpr float kAssaultInPlace = 0.75f;
// Once the orbit has repositioned this often, any member in place will do.
constexpr uint8_t kRepositionsBeforeAnyone = 2;
constexpr float kAnyoneInPlace = 0.01f;

}  // namespace

int32_t Squad::CountActiveMembers() const {
  int32_t active = 0;
  for (int32_t i = 0; i < memberCount; ++i)
    if (MemberNpcAt(i) != nullptr && (members[i].flags & SquadMember::kDetached) == 0) ++active;
  return active;
}

bool Squad::ReadyToFollow(zyn::Instance& followed, bool* forced) {
  *forced = false;
  if (engagementMode == kModeWait) {
    const bool ready = EnoughAtGoal(settings_.Float(kModeOneInPlace));
    if (ready) {
      ReplanFlank(followed);
      *forced = true;
    }
    return ready;
  }
  if (engagementMode == kModeWide) {
    const float share = repositionCount >= kRepositionsBeforeAnyone ? kAnyoneInPlace : settings_.Float(kModeTwoInPlace);
    const bool ready = CountActiveMembers() == 0 || EnoughAtGoal(share);
    *forced = SurroundStep(followed, ready);
    return ready;
  }
  return EnoughAtGoal(kAssaultInPlace);
}

void Squad::ReplanFlank(zyn::Instance& followed) {
  if (SquadAlongsideOnSide(followed, &Squad::flankLeft)) flankLeft = !flankLeft;
  surroundAngle = FlankAngleFrom(followed.position);
}

bool Squad::SurroundStep(zyn::Instance& followed, bool ready) {
  if (!ready || NpcNow() < orbitHoldUntil) return false;
  // A repositioning under way takes its next step; one starts where the squad should face the
  // target from where it stands; otherwise the orbit goes on around it.
  if (orbitSteps != 0 || Reposition(followed.position, false)) return Reposition(followed.position, true);
  UpdateOrbit(&followed);
  return true;
}
