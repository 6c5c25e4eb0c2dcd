// The walk and run speed settings of an NPC's mover and the movement profiles that override
// them while their conditions hold.
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"

namespace {

// Keeps the NPC from flickering between profiles: a current one of priority 5 scores 15, so a
// rival needs 16 to replace it.
constexpr int32_t kCurrentProfileBonus = 10;
// Stands for "never": it passes ordinary minimum times and fails ordinary maximum ones.
constexpr float kUnhurtSeconds = 999999.0f;
constexpr uint8_t kMustBeFalse = 0, kMustBeTrue = 1;

// A condition byte other than 0 or 1 places no demand on the flag.
bool ConditionHolds(uint8_t condition, bool value) {
  return condition == kMustBeFalse ? !value : condition == kMustBeTrue ? value : true;
}

// Minima always apply; a maximum only above 0.
bool Within(const float (&window)[2], float value) {
  // A window of {100, 0} accepts everything from 100 up; {100, 300} stops at 300 inclusive.
  return value >= window[0] && (!(window[1] > 0.0f) || value <= window[1]);
}

// What the profiles' conditions read of the NPC.
struct ProfileInputs {
  bool flags[NpcMovementProfile::kConditions];
  float goalDistance, targetDistance, threatDistance, secondsSinceHurt, secondsSinceThreat;
};

// Gathers the inputs once, so that every profile in a choice is judged on the same values.
ProfileInputs ReadInputs(const NpcComponent& npc, bool forceRun) {
  ProfileInputs in = {};
  const zyn::Instance* target = npc.GetAttackTarget();
  if (target == nullptr) target = npc.GetTarget();
  const zyn::HealthComponent* health = zyn::FindHealthComponent(npc.instance);
  // forceRun lets a caller choose as if running before the order itself says so.
  in.flags[NpcMovementProfile::kRunning] = forceRun || npc.moveRequests[0].run;
  in.flags[NpcMovementProfile::kWalkMode] = npc.commands.walkMode;
  in.flags[NpcMovementProfile::kHasTarget] = target != nullptr;
  in.flags[NpcMovementProfile::kFirstFlag2] = false;  // no step of the NPC sets it
  in.flags[NpcMovementProfile::kFirstFlag6] = false;
  in.flags[NpcMovementProfile::kLeaving] = npc.despawnRequested;
  in.flags[NpcMovementProfile::kDespawning] = npc.despawnRequested;
  in.flags[NpcMovementProfile::kWounded] = health != nullptr && health->currentHealth < health->maximumHealth;
  in.flags[NpcMovementProfile::kIdleAction] = npc.commands.idleActionFlag;
  in.goalDistance = npc.DistanceTo(npc.moveRequests[0].goal);
  // Without a target the distance to the goal stands in, so target windows still test a real
  // distance; a profile that needs a target must ask for it through kHasTarget.
  in.targetDistance = target != nullptr ? npc.DistanceTo(target->position) : in.goalDistance;
  in.threatDistance = in.targetDistance;  // no threat record keeps a nearer source yet
  // A damage time of 0 means no damage was recorded.
  in.secondsSinceHurt = npc.lastDamage.time != 0 ? NpcSecondsSince(npc.lastDamage.time) : kUnhurtSeconds;
  in.secondsSinceThreat = kUnhurtSeconds;
  return in;
}

// Everything must hold: the flags, the five windows and each variable condition. A profile without
// variable conditions skips the last loop.
bool ProfileHolds(const NpcMovementProfile& p, const ProfileInputs& in, const zyn::Instance& instance) {
  for (uint32_t i = 0; i < NpcMovementProfile::kConditions; ++i)
    if (!ConditionHolds(p.conditions[i], in.flags[i])) return false;
  if (!Within(p.goalDistance, in.goalDistance) || !Within(p.targetDistance, in.targetDistance) ||
      !Within(p.threatDistance, in.threatDistance) || !Within(p.secondsSinceHurt, in.secondsSinceHurt) ||
      !Within(p.secondsSinceThreat, in.secondsSinceThreat))
    return false;
  const NpcProfileVariableCondition* variables = p.variableConditions.Get();
  for (uint32_t i = 0; i < p.variableConditionCount; ++i) {
    const bool value = zyn::VariableRef(instance, zyn::Symbol(variables[i].symbol)).GetBool();
    if (value != (variables[i].expected != 0)) return false;
  }
  return true;
}

// Zero or a negative value in a profile means it leaves that field alone, so a profile cannot set
// a field to 0.
void Override(float value, float* field) {
  if (value > 0.0f) *field = value;
}

}  // namespace

// Returns the index of the holding profile with the highest score, or kNoProfile. It changes
// nothing; ApplyMovementProfile stores the choice.
int32_t NpcComponent::ChooseMovementProfile(bool forceRun) {
  const int32_t count = npcData->movementProfileCount;
  const NpcMovementProfile* profiles = npcData->movementProfiles.Get();
  if (count <= 0 || profiles == nullptr || instance == nullptr) return NpcCommandState::kNoProfile;
  const ProfileInputs in = ReadInputs(*this, forceRun);
  int32_t best = NpcCommandState::kNoProfile;
  int32_t bestScore = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!ProfileHolds(profiles[i], in, *instance)) continue;
    const int32_t score = profiles[i].priority + (i == commands.movementProfile ? kCurrentProfileBonus : 0);
    // The first holding profile is taken whatever its score, even a negative one. On equal scores
    // the current profile wins; among the others the later index does.
    const bool beats = best == NpcCommandState::kNoProfile || score > bestScore ||
                       (score == bestScore && best != commands.movementProfile);
    if (beats) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

// Lays the chosen profile's overrides over the tuning already in place. Fields it does not
// override keep their values, including those an earlier profile wrote, until SetSpeedMode sets
// them again.
int32_t NpcComponent::ApplyMovementProfile(bool forceRun) {
  if (npcData->movementProfileCount <= 0) return NpcCommandState::kNoProfile;
  // The idle-action flag of the animation data is not kept by any step yet: it stays as set.
  const int32_t chosen = ChooseMovementProfile(forceRun);
  // Nothing is written or pushed in either case, and with no match the stored profile index stays.
  // SetSpeedMode relies on the kNoProfile result to know that it must push the tuning itself.
  if (chosen == NpcCommandState::kNoProfile || chosen == commands.movementProfile) return chosen;
  commands.movementProfile = chosen;
  const float* o = npcData->movementProfiles.Get()[chosen].overrides;
  NpcMoverTuning& t = commands.moverTuning;
  Override(o[NpcMovementProfile::kDesiredSpeed], &t.desiredSpeed);
  Override(o[NpcMovementProfile::kProfileValue], &t.profileValue);
  Override(o[NpcMovementProfile::kTurnRate], &t.turnRate);
  Override(o[NpcMovementProfile::kValue0E0], &t.value0E0);
  Override(o[NpcMovementProfile::kValue118], &t.value118);
  Override(o[NpcMovementProfile::kValue124], &t.value124);
  Override(o[NpcMovementProfile::kValue148], &t.value148);
  PushMoverTuning(t);
  return chosen;
}

// Only the desired speed and turn rate come from the live mover; the other fields are the NPC's
// stored copy. Without a mover the output is left untouched.
bool NpcComponent::ReadMoverTuning(NpcMoverTuning* out) const {
  if (locomotion.mover == nullptr) return false;
  *out = commands.moverTuning;
  out->desiredSpeed = locomotion.mover->GetDesiredSpeed();
  if (locomotion.settings != nullptr) out->turnRate = locomotion.settings->turnRate;
  return true;
}

// Hands over the speed each time, but the settings only when a positive turn rate differs from the
// one in them. The other tuning fields are not sent from here.
void NpcComponent::PushMoverTuning(const NpcMoverTuning& tuning) {
  if (locomotion.mover == nullptr) return;
  locomotion.mover->SetDesiredSpeed(tuning.desiredSpeed);
  if (locomotion.settings == nullptr || !(tuning.turnRate > 0.0f) || tuning.turnRate == locomotion.settings->turnRate)
    return;
  locomotion.settings->turnRate = tuning.turnRate;
  PushMoverSettings();
}

// Rebuilds the tuning from the definition, then lets a profile override it. The boost outranks the
// speed override, which outranks the argument; keepOverride bypasses only the override, not the
// boost.
void NpcComponent::SetSpeedMode(bool walk, bool keepOverride) {
  if (!hasMover) return;
  if (commands.speedBoost)
    walk = true;
  else if (!keepOverride && commands.speedOverride == NpcCommandState::kOverrideRun)
    walk = false;
  else if (!keepOverride && commands.speedOverride == NpcCommandState::kOverrideWalk)
    walk = true;
  commands.walkMode = walk;
  NpcMoverTuning current = commands.moverTuning;
  // From now on DefaultTurnRate may fall back on the stored turn rate.
  if (ReadMoverTuning(&current)) commands.hasTuning = true;
  const NpcSpeedModeTuning& s = npcData->speedMode;
  const bool facing = commands.facingPoint;
  NpcMoverTuning next = current;
  next.desiredSpeed = walk ? GetWalkSpeed() : GetRunSpeed();
  // Index 2 is the facing value here and index 1 the walking one; the next two arrays have them
  // the other way round.
  next.value148 = facing && s.value148[2] > 0.0f ? s.value148[2] : s.value148[walk ? 1 : 0];
  next.value118 = facing && s.value118[1] > 0.0f ? s.value118[1] : walk && s.value118[2] > 0.0f ? s.value118[2] : s.value118[0];
  next.value124 = facing && s.value124[1] > 0.0f ? s.value124[1] : walk && s.value124[2] > 0.0f ? s.value124[2] : s.value124[0];
  // Here 0 is a valid walking value and only a negative one falls back to index 0, unlike the
  // tests above 0 around it.
  next.value0E0 = walk && s.value0E0[1] >= 0.0f ? s.value0E0[1] : s.value0E0[0];
  next.value0E8 = walk && s.value0E8[1] >= 0.0f ? s.value0E8[1] : s.value0E8[0];
  next.turnRate = commands.speedBoost && s.boostTurnRate > 0.0f ? s.boostTurnRate
                  : !walk && s.runTurnRate > 0.0f             ? s.runTurnRate
                                                              : s.turnRate;
  // The second entry of these three applies only outside high alert, and only if positive.
  next.value0FC = s.value0FC[1] > 0.0f && !highAlert ? s.value0FC[1] : s.value0FC[0];
  next.value10C = s.value10C[1] > 0.0f && !highAlert ? s.value10C[1] : s.value10C[0];
  next.value104 = s.value104[1] > 0.0f && !highAlert ? s.value104[1] : s.value104[0];
  // Compared with the live speed, which may carry a profile's override: if a profile made a run
  // speed of 400 into 300, the rebuilt 400 counts as a change and the profile is chosen afresh.
  const bool mainChanged = next.desiredSpeed != current.desiredSpeed || next.value148 != current.value148 ||
                           next.value118 != current.value118 || next.value124 != current.value124 ||
                           next.value0E0 != current.value0E0 || next.value0E8 != current.value0E8 ||
                           next.turnRate != current.turnRate;
  const bool restChanged = !(next == current);
  commands.moverTuning = next;
  if (mainChanged) {
    // Forgotten first because the overrides were just overwritten: ApplyMovementProfile would
    // otherwise return early on the same profile and not restore them. This also drops the current
    // profile's bonus for this choice.
    commands.movementProfile = NpcCommandState::kNoProfile;
    // A chosen profile has already pushed the tuning, so it is pushed here only when none holds.
    if (ApplyMovementProfile(false) == NpcCommandState::kNoProfile) PushMoverTuning(commands.moverTuning);
  } else if (restChanged) {
    PushMoverTuning(commands.moverTuning);
  }
}

void NpcComponent::EndSpeedBoost() {
  if (!commands.speedBoost) return;
  // Cleared before the mode is taken again, as SetSpeedMode would otherwise force the walk and the
  // boost's turn rate once more.
  commands.speedBoost = false;
  // The boost forced the walk and its turn rate: the mode taken again gives the tuned speeds.
  SetSpeedMode(commands.walkMode, true);
  SendNpcStatus(instance, kNpcSpeedBoostEnded, nullptr);
}
