// An NPC joining its squad and following it.
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/commands/NpcCommandSteps.h"

namespace {

// Within this (squared) of its squad's object an NPC follows it.
constexpr float kFollowRangeSq = 360000.0f;

}  // namespace

void NpcComponent::FlockMoverWith(const zyn::Instance* squad) {
  // The squad's object names the flock its members' movers keep to.
  if (locomotion.mover == nullptr) return;
  locomotion.mover->SetFlockGroup(squad != nullptr ? static_cast<int32_t>(squad->handle.uniqueId) : 0);
}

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
  FlockMoverWith(squad);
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
    FlockMoverWith(on ? squad : nullptr);
  } else {
    commands.squadFollow = false;
    commands.squadFollowRefused = false;
    FlockMoverWith(nullptr);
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
