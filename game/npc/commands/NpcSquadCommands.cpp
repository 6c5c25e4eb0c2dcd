// An NPC joining its squad, following it and leaving it.
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadComponent.h"
#include "game/npc/squads/SquadScript.h"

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
  zyn::Instance* previous = GetSquadInstance();
  if (squad == previous) return;
  // An NPC belongs to one squad: the one it leaves lets it go before the new one takes it.
  if (Squad* left = GetSquadOfInstance(previous)) left->RemoveMember(instance);
  squadHandle = squad->handle;
  // A full squad takes nobody: the NPC stays out rather than follow a squad that does not count it.
  Squad* joined = GetSquadOfInstance(squad);
  if (joined != nullptr && !joined->AddMember(instance, false)) {
    squadHandle = {0, 0};
    return;
  }
  FlockMoverWith(squad);
  if (joined != nullptr) GetSquadScript().MemberJoined(*squad, *instance);
  commands.squadFollow = follow;
  commands.squadFollowRefused = refused;
  commands.squadJoinTime = NpcNow();
  if (SquadComponent* component = GetSquadComponent(instance)) component->ClearSquadWords();
}

bool NpcComponent::FollowSquad(bool on) {
  zyn::Instance* squad = GetSquadInstance();
  if (squad == nullptr) return false;
  if (GetNpcSquads().AcceptsFollow(*squad, *this, on)) {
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

void NpcComponent::PauseSquadFollow() {
  Squad* squad = GetSquadOfInstance(GetSquadInstance());
  if (squad == nullptr) return;
  // Accepted, the refused bit marks the member to take up following again afterwards.
  const bool accepted = squad->SetMemberActive(instance, false);
  commands.squadFollow = false;
  commands.squadFollowRefused = accepted;
  FlockMoverWith(nullptr);
}
