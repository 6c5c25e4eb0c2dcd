// The object use's phases: the approach (aligning and facing), the entry and the attach, the
// wait for the other users, the uses, and the leaving; and the choice of the use animation.
#include <algorithm>
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/targeting/NpcTargetingData.h"
#include "game/npc/tactics/ActionUseObject.h"
#include "game/npc/tactics/TacticsSteps.h"

namespace {

using UseRecord = zyn::InteractUseEntry;

/// Aligned with the approach point within 1 across and 10 in height; facing only within 75.
constexpr float kAlignedAcross = 1.0f;
constexpr float kAlignedHeight = 10.0f;
constexpr float kFacingReach = 75.0f;
/// The glide speeds of the approach: the definition's walk and run speeds (0x0A8, 0x0B4).
constexpr uint32_t kGlideWalkSpeedOffset = 0x0A8;
constexpr uint32_t kGlideRunSpeedOffset = 0x0B4;
constexpr uint32_t kApproachTurnFlags = 8;
/// The motion source and label of the moves that put a user at its place.
constexpr uint32_t kInteractMotionSource = 4;
constexpr const char* kTeleportLabel = "InteractComponent TeleportTo";
constexpr int32_t kUseStartedStatus = 14;

// An in-place use counts as both aligned and faced, so its approach ends on the first update
// without moving or turning the NPC.
bool PhaseInPlace(const UseRecord& e) { return (e.placeFlags & UseRecord::kUseInPlace) != 0; }

// Returns 0 for an empty list. A single entry is taken without a draw, so the random generator is
// left alone.
int32_t RandomPhaseAnimation(const zyn::InteractIdList& list) {
  return list.count == 0 ? 0 : list.At(list.count >= 2 ? zyn::RandomBelow(list.count) : 0);
}

void SetFlag(const NpcComponent& npc, const char* name, bool on) {
  zyn::VariableRef::MakeInstanceVariable(*npc.instance, name).SetBool(on ? 1 : 0);
}

// Position and rotation corrections in the approach and the attach are held back on a client; the
// parent link in Attach is set in either role.
bool OnClient() { return GetNpcNetwork().Role() == NpcNetRole::kClient; }

}  // namespace


// Runs one phase per call. A phase hands over by writing phase_, so its successor starts on the
// next call, and most of them raise *repeat when there is more to do at once. The phases share
// ticket_ and requestPending_, and Enter, Use and Leave read a pending request as their own, so a
// request left over from an earlier phase would be mistaken for theirs. Wait and use alternate
// until something sends the action to kLeave.
int32_t Action_UseObject::RunPhase(float dt, NpcComponent& npc, zyn::Instance& object, const UseRecord& entry, bool* repeat) {
  switch (phase_) {
    case kApproach:
      return Approach(dt, npc, object, entry, repeat);
    case kEnter:
      return Enter(npc, object, entry);
    case kWait:
      return UseStep(dt, npc, object, entry, repeat);
    case kUse:
      return Use(npc, object, entry, repeat);
    default:
      return Leave(npc, entry);
  }
}

// Glides the NPC to the approach point and turns it toward lookAt at the same time. The phase ends
// only when both are done in the same update, and either can be waived by the entry's place flags,
// approach type or facing angle.
int32_t Action_UseObject::Approach(float dt, NpcComponent& npc, zyn::Instance&, const UseRecord& entry, bool* repeat) {
  const GOAP::ObjectUseArguments& e = Effect();
  bool aligned = PhaseInPlace(entry) || entry.approachType == UseRecord::kPlainApproach;
  bool facingAllowed = true;
  if (!aligned) {
    const zyn::Vector3 at = npc.instance->position;
    const float dx = e.approachPoint.x - at.x, dy = e.approachPoint.y - at.y, dz = e.approachPoint.z - at.z;
    const float across = std::sqrt(dx * dx + dy * dy);
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Height is judged apart from the ground distance, so a point 0.5 across and 8 above counts as
    // aligned, while one 0.5 across and 12 above does not.
    if (across <= kAlignedAcross && std::fabs(dz) <= kAlignedHeight) {
      aligned = true;
    } else {
      const bool walks = (entry.useFlags & UseRecord::kRunToObject) != 0;
      const float step = dt * ReadNpcWord<float>(*npc.npcData, walks ? kGlideWalkSpeedOffset : kGlideRunSpeedOffset);
      zyn::Vector3 to = e.approachPoint;
      // Less than a step remains, so the NPC is put exactly on the point instead of past it, and
      // counts as aligned in this same update.
      if (distance < step) {
        aligned = true;
      } else if (distance > 0.0f) {
        // Moves one step along the straight line, height included. With a distance of 40 and a
        // step of 10, a quarter of dx, dy and dz is added. The test above keeps the division away
        // from zero.
        to = {at.x + dx / distance * step, at.y + dy / distance * step, at.z + dz / distance * step, 0.0f};
      }
      if (!OnClient()) npc.CorrectPosition(to, kInteractMotionSource, kTeleportLabel);
      // Beyond 75 the turn is not tried, so faced stays false and the phase cannot end yet, unless
      // facing was waived.
      facingAllowed = distance <= kFacingReach;
    }
  }
  bool faced = PhaseInPlace(entry) || entry.approachType == UseRecord::kNoFacingApproach ||
               entry.facingDegrees >= UseRecord::kNoFacingDegrees;
  if (!faced && facingAllowed)
    faced = npc.TurnToward(e.lookAt, 1.0f, entry.facingDegrees * kTacticsRadiansPerDegree, kTacticsDefaultTurnRate,
                           kApproachTurnFlags);
  if (faced && aligned) {
    // The turn request must be stopped and its ticket cleared before kEnter, because Enter would
    // take a pending request for its own entry animation.
    if (requestPending_ != 0) npc.AbortCommands(kTurnRequest);
    ResetTicket(ticket_);
    requestPending_ = 0;
    phase_ = kEnter;
    *repeat = true;
    return kGoapRunning;
  }
  // Asked for once while the NPC is still unfaced. A refusal is not checked here, so it does not
  // end the approach.
  if (requestPending_ == 0 && !faced) Play(npc, kTurnRequest, requestFailures_);
  return kGoapRunning;
}

// Spans several updates: one call starts the entry animation, later calls poll its ticket, and a
// success falls through to the reservation and the attach. Without entry animations, or when
// already joined, it goes straight on. A result of 2 is a failure.
int32_t Action_UseObject::Enter(NpcComponent& npc, zyn::Instance& object, const UseRecord& entry) {
  if (requestPending_ != 0) {
    const int32_t status = ConductTicketStatus(ticket_);
    if (status == kGoapRunning) return kGoapRunning;
    SetFlag(npc, "npc_interaction_enter", false);
    ResetTicket(ticket_);
    requestPending_ = 0;
    if (status != kGoapSucceeded) return 2;
  } else if (entry.enterAnimations.count > 0 && joined_ == 0) {
    SetFlag(npc, "npc_interaction_enter", true);
    // A refused request fails the action only once the count passes kTacticsMostRefusals; until
    // then, returning running lets a later update ask again.
    if (!Play(npc, RandomPhaseAnimation(entry.enterAnimations), requestFailures_))
      return requestFailures_ > kTacticsMostRefusals ? 2 : kGoapRunning;
    return kGoapRunning;
  }
  if (joined_ == 0) {
    // The place is reserved after the entry animation has succeeded, so it can still be refused at
    // this point. Setting joined_ keeps the reservation from being made twice.
    if (!npc.ReserveInteraction(true, &object, static_cast<int32_t>(entry.kind), Effect().pointIndex)) return 2;
    joined_ = 1;
  }
  Attach(npc, object, entry);
  phase_ = kWait;
  return kGoapRunning;
}

void Action_UseObject::Attach(NpcComponent& npc, zyn::Instance& object, const UseRecord& entry) {
  // The parent modes only link the instance and move nothing here. Moving to the object takes over
  // its rotation too, while moving to the point leaves rotation as the approach left it. Other
  // modes leave the NPC where it stands.
  switch (entry.attachMode) {
    case UseRecord::kParentToObject:
    case UseRecord::kParentToBone:
      npc.instance->parent = &object;
      break;
    case UseRecord::kMoveToObject:
      if (!OnClient()) {
        npc.CorrectPosition(object.position, kInteractMotionSource, kTeleportLabel);
        npc.CorrectEulerRotation(object.rotation, kInteractMotionSource, kTeleportLabel);
      }
      break;
    case UseRecord::kMoveToPoint:
      if (!OnClient()) npc.CorrectPosition(Effect().approachPoint, kInteractMotionSource, kTeleportLabel);
      break;
    default:
      break;
  }
}

// Holds the NPC until enough users are at the object, playing wait animations meanwhile. It runs
// before each use, not just the first, since Use returns to kWait after a completed one.
int32_t Action_UseObject::UseStep(float, NpcComponent& npc, zyn::Instance& object, const UseRecord& entry, bool* repeat) {
  if (OtherUsePending(npc)) {
    phase_ = kLeave;
    // Leave would otherwise poll a pending request as if it were the exit animation and skip
    // starting one.
    requestPending_ = 0;
    *repeat = true;
    return kGoapRunning;
  }
  const uint32_t users = npc.InteractionUserCount(&object, static_cast<int32_t>(entry.kind), false);
  // With usersNeeded at 3, two users are not enough and three are. A need of 1 or less is ready at
  // once, whatever the count.
  const bool ready = !(entry.usersNeeded > 1 && users < static_cast<uint32_t>(entry.usersNeeded));
  if (!ready && waiting_ == 0) waitWanted_ = 1;
  // waitWanted_ is cleared only after an accepted request, so a refused wait is tried again on a
  // later update.
  if (waitWanted_ != 0 && waiting_ == 0) {
    const int32_t id = entry.waitAnimations.count > 0 ? RandomPhaseAnimation(entry.waitAnimations) : kWaitRequest;
    if (!Play(npc, id, requestFailures_)) return requestFailures_ > kTacticsMostRefusals ? 2 : kGoapRunning;
    requestPending_ = 0;  // a wait is followed through `waiting`
    waitStart_ = NpcNow();
    waiting_ = 1;
    waitWanted_ = 0;
  }
  if (waiting_ != 0) {
    // Checked before readiness, so a wait that has run out fails even if the last user arrives in
    // this update. The unsigned difference stays right when the clock wraps.
    if (NpcNow() - waitStart_ >= NpcMsOf(entry.longestWaitSeconds)) return 2;
    if (ready) {
      waiting_ = 0;
    } else {
      const int32_t status = ConductTicketStatus(ticket_);
      if (status == kGoapSucceeded) {
        // The wait animation ended with users still lacking. Clearing waiting_ makes the next pass
        // start another one, which also sets waitStart_ afresh.
        waiting_ = 0;
        *repeat = true;
        return kGoapRunning;
      }
      if (status != kGoapRunning) return 2;
    }
  }
  if (ready && waiting_ == 0) {
    phase_ = kUse;
    *repeat = true;
  }
  return kGoapRunning;
}

// Starts one use animation or, when one is pending, follows it to its end and counts the use.
// Starting and completing therefore fall in different calls, and the choice of animation is made
// once per started use.
int32_t Action_UseObject::Use(NpcComponent& npc, zyn::Instance& object, const UseRecord& entry, bool* repeat) {
  if ((entry.placeFlags & UseRecord::kLeaveOnHighAlert) != 0 && npc.highAlert) {
    phase_ = kLeave;
    *repeat = true;
    return kGoapRunning;
  }
  if (requestPending_ != 0) {
    const int32_t status = ConductTicketStatus(ticket_);
    if (status == kGoapRunning) return kGoapRunning;
    ResetTicket(ticket_);
    requestPending_ = 0;
    if (status != kGoapSucceeded) return status;
    npc.NotifyInteraction(&object, npc.instance, NpcComponent::kInteractionCompleted);
    const bool limitReached = npc.CountUse(&object);
    ++useCount_;
    // A negative usesBeforeLeaving sets no limit of its own and must be ruled out before the cast.
    // With 2, the second completed use brings useCount_ to 2 and leaves; with 0, the first one
    // does. The object's own limit, reported by CountUse, ends the uses as well.
    if ((entry.usesBeforeLeaving >= 0 && useCount_ >= static_cast<uint32_t>(entry.usesBeforeLeaving)) || limitReached) {
      finished_ = 1;
      phase_ = kLeave;
      *repeat = true;
    } else {
      phase_ = kWait;
    }
    return kGoapRunning;
  }
  if (OtherUsePending(npc)) {
    phase_ = kLeave;
    *repeat = true;
    return kGoapRunning;
  }
  waiting_ = 0;
  const int32_t id = ChooseUseAnimation(npc, object, entry);
  if (id == 0) return 2;
  // Play counts refusals in a byte, while useFailures_ is wider, so the value is capped at 255
  // before narrowing instead of wrapping to a small number.
  uint8_t failures = static_cast<uint8_t>(std::min(useFailures_, 255));
  if (!Play(npc, id, failures)) {
    useFailures_ = failures;
    return useFailures_ > static_cast<int32_t>(kTacticsMostRefusals) ? 2 : kGoapRunning;
  }
  useFailures_ = 0;
  // These assignments are applied once, after the first accepted use animation, and not again for
  // later uses.
  if (used_ == 0) {
    used_ = 1;
    const zyn::StoredVariableAssignment* first = entry.firstUse.Get();
    if (first != nullptr && entry.firstUseCount > 0) {
      const bool byPoint = (entry.useFlags & UseRecord::kUseFollowsPoint) != 0 && entry.firstUseCount > 1;
      if (byPoint) {
        // Relies on ChooseUseAnimation having just set lastUseAnimation_. The assignment with the
        // same index is applied, held within the list: index 4 with three assignments takes number
        // 2.
        const uint32_t at = std::min(static_cast<uint32_t>(std::max(lastUseAnimation_, 0)), entry.firstUseCount - 1);
        zyn::ApplyStoredVariableAssignment(first[at], npc.instance, false);
      } else {
        for (uint32_t i = 0; i < entry.firstUseCount; ++i) zyn::ApplyStoredVariableAssignment(first[i], npc.instance, false);
      }
    }
  }
  npc.NotifyInteraction(&object, npc.instance, NpcComponent::kInteractionHeld);
  SendNpcStatus(npc.instance, kUseStartedStatus, &object);
  return kGoapRunning;
}

// The first call starts the exit animation and later calls return its outcome. With no exit
// animations the action succeeds immediately.
int32_t Action_UseObject::Leave(NpcComponent& npc, const UseRecord& entry) {
  if (requestPending_ != 0) {
    const int32_t status = ConductTicketStatus(ticket_);
    if (status == kGoapRunning) return kGoapRunning;
    SetFlag(npc, "npc_interaction_exit", false);
    ResetTicket(ticket_);
    requestPending_ = 0;
    return status == kGoapSucceeded ? kGoapSucceeded : 2;
  }
  if (entry.exitAnimations.count == 0) return kGoapSucceeded;
  SetFlag(npc, "npc_interaction_exit", true);
  if (!Play(npc, RandomPhaseAnimation(entry.exitAnimations), requestFailures_))
    return requestFailures_ > kTacticsMostRefusals ? 2 : kGoapRunning;
  return kGoapRunning;
}

// Picks the use animation by the NPC's slot, at random, or in turn, in that order of precedence,
// and records the index for the next pick and for the first-use assignments. A list of one always
// gives index 0.
int32_t Action_UseObject::ChooseUseAnimation(NpcComponent& npc, zyn::Instance& object, const UseRecord& entry) {
  const uint32_t count = entry.useAnimations.count;
  if (count == 0 || entry.useAnimations.ids.Get() == nullptr) return 0;  // no use animation: the use fails
  const int32_t p = npc.InteractionSlotOf(&object, static_cast<int32_t>(entry.kind));
  const int32_t last = static_cast<int32_t>(count) - 1;
  int32_t index = 0;
  if (count >= 2) {
    if ((entry.useFlags & UseRecord::kUseFollowsPoint) != 0) {
      const int32_t users = static_cast<int32_t>(npc.InteractionUserCount(&object, static_cast<int32_t>(entry.kind), false));
      // A negative slot means none is held, and the user count stands in for it.
      index = std::min(p >= 0 ? p : users, last);  // a point beyond the list takes the last animation
      nextUseAnimation_ = static_cast<uint32_t>(index);
    } else if ((entry.useFlags & UseRecord::kRandomUse) != 0) {
      // Draws from one fewer than the list and steps over the last pick, so it never repeats at
      // once. With four animations and 1 played last, draws 0, 1 and 2 give 0, 2 and 3.
      index = static_cast<int32_t>(zyn::RandomBelow(count - 1));
      if (index >= lastUseAnimation_ && lastUseAnimation_ >= 0) ++index;
    } else {
      // The remainder keeps the index inside this list. Three animations play as 0, 1, 2 and then
      // 0 again.
      index = static_cast<int32_t>(nextUseAnimation_ % count);
      nextUseAnimation_ = (static_cast<uint32_t>(index) + 1) % count;
    }
  }
  lastUseAnimation_ = index;
  // The variable carries the slot, not the chosen animation's index, and a missing slot is written
  // as 0.
  zyn::VariableRef::MakeInstanceVariable(*npc.instance, "npc_interaction_index").SetInt(std::max(p, 0));
  return entry.useAnimations.At(static_cast<uint32_t>(index));
}
