// Members switched on and off, defeated, and dropped for straggling.
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/KillUnlessQueued.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"

namespace {

using namespace squad_settings;

// The timer is set back to this whole value after a check, not topped up by it, so one long frame
// leads to a single check and not to several in a row.
constexpr float kStragglerPeriod = 1.0f;  // seconds between straggler checks
constexpr float kMostRoutShare = 0.99f;

}  // namespace

// Active is the inverse of the kDetached flag; a switched-off member keeps its place in the squad.
// False means the instance is null, dying or no member, while asking for the state it already has
// returns true and changes nothing.
bool Squad::SetMemberActive(zyn::Instance* instance, bool active) {
  if (instance == nullptr || instance->IsDying()) return false;
  SquadMember* member = MemberEntry(instance);
  if (member == nullptr) return false;
  const bool isActive = (member->flags & SquadMember::kDetached) == 0;
  if (isActive == active) return true;
  if (active) {
    member->flags &= ~SquadMember::kDetached;
    if ((settings_.Word(squad_settings::kAttackFlags) & kClearsMoveParam) != 0) member->slot = -1;
    ResendDestination();
  } else {
    member->flags |= SquadMember::kDetached;
    if (member->handle == boostedMember) boostedMember = {0, 0};
    if (NpcComponent* npc = MemberNpc(*member)) npc->SetSquadSpeedMultiplier(speedFactor);
  }
  return true;
}

// The member is removed before the losses are weighed, so memberCount below counts the survivors
// alone.
void Squad::OnMemberDefeated(NpcComponent& npc) {
  const uint32_t now = NpcNow();
  lastLossAt = now;
  RemoveMember(npc.instance);
  npc.LeaveSquadFollow();  // its squad movement flags and its mover's flock target go too
  if (engaged) {
    // Stops at 255; wrapping to 0 would make a heavily beaten squad look unhurt.
    membersLost = static_cast<uint8_t>(membersLost < UINT8_MAX ? membersLost + 1 : membersLost);
    const float share = settings_.Float(kRoutShare);
    const float lost = static_cast<float>(membersLost);
    // Tests lost / (lost + left) >= share without dividing. With a share of 0.5 and 3 lost, 3 left
    // gives 3 <= 3 and the squad routs, but 4 left gives 3.5 and it fights on. A share above 0.99
    // turns routing off.
    if (share <= kMostRoutShare && share * (lost + static_cast<float>(memberCount)) <= lost) {
      Disengage();
      Bark(kSquadBarkRout);
    }
  }
  if (holdsMarkerReservation) {
    holdTime = 0.0f;
    holdDuration = 0.0f;
  }
  Bark(kSquadBarkMemberDefeated);
}

void Squad::DropStraggler(float dt) {
  if ((settings_.Byte(kStragglerFlags) & kStragglerCheck) == 0) return;
  stragglerTimer -= dt;
  if (stragglerTimer > 0.0f) return;
  stragglerTimer = kStragglerPeriod;
  int32_t farthest = -1;
  float farthestSq = 0.0f;
  for (int32_t i = 0; i < memberCount; ++i) {
    const NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr || (members[i].flags & SquadMember::kDetached) != 0) continue;
    const float sq = zyn::DistanceSquared3(npc->instance->position, owner->position);
    // The test for a negative index lets the first candidate in even at distance 0.
    if (farthest < 0 || sq > farthestSq) {
      farthest = i;
      farthestSq = sq;
    }
  }
  if (farthest < 0 || !(std::sqrt(farthestSq) > settings_.Float(kStragglerDistance))) return;
  // Fetched before the removal, after which the index no longer stands for this member.
  zyn::Instance* straggler = MemberNpcAt(farthest)->instance;
  const bool removed = (settings_.Byte(kStragglerFlags) & kStragglerRemoved) != 0;
  // Only a straggler present in the world is taken out of it; one that is not stays a member.
  if (removed && !straggler->IsPhysicallyActive()) return;
  RemoveMemberAt(farthest);
  if (!removed) return;
  zyn::Instance* carrier = (straggler->flags & zyn::Instance::kAttached) != 0 ? straggler->parent : nullptr;
  zyn::KillUnlessQueued(*straggler);
  if (carrier != nullptr) zyn::KillUnlessQueued(*carrier);
}
