// An NPC joining its squad and following it.
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/commands/NpcCommandSteps.h"

namespace {

// Within this (squared) of its squad's object an NPC follows it.
constexpr float kFollowRangeSq = 360000.0f;

}  // namespace

void NpcComponent::JoinSquad(zyn::Instance* squad) {
  const bool follow = commands.squadFollow, refused = commands.squadFollowRefused;
  if (squad == nullptr) {
    squadHandle = {0, 0};
    return;
  }
  if (squad == GetSquadInstance()) return;
  squadHandle = squad->handle;
  NpcCommandSteps& steps = GetNpcCommandSteps();
  steps.AddSquadMember(*squad, *this);
  steps.FlockWith(*this, squad);
  commands.squadFollow = follow;
  commands.squadFollowRefused = refused;
  commands.squadJoinTime = NpcNow();
}

bool NpcComponent::FollowSquad(bool on) {
  zyn::Instance* squad = GetSquadInstance();
  if (squad == nullptr) return false;
  NpcCommandSteps& steps = GetNpcCommandSteps();
  if (steps.AcceptsFollow(*squad, *this, on)) {
    commands.squadFollow = on;
    commands.squadFollowRefused = !on;
    steps.FlockWith(*this, on ? squad : nullptr);
  } else {
    commands.squadFollow = false;
    commands.squadFollowRefused = false;
    steps.FlockWith(*this, nullptr);
  }
  return commands.squadFollow;
}

void NpcComponent::UpdateSquadFollow(bool force) {
  zyn::Instance* squad = GetSquadInstance();
  if (dead || squad == nullptr) return;
  if (DistanceSquaredTo(squad->position) < kFollowRangeSq)
    FollowSquad(true);
  else if (force)
    FollowSquad(false);
}
