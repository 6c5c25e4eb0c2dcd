/*
 * Runs a thrown object's life from its messages: init starts the animation, each process message
 * counts the lifetime down, and an animation's end freezes or despawns the object. The record is
 * read again for every message, so the handler keeps nothing between calls except the animation
 * that StartAnimation notes in the family state.
 */
#include "game/components/families/FamilyObjectMessages.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/FamilyDespawn.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/FamilyObjectRecord.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/thrown/ThrownStateHandlers.h"

namespace zyn {

namespace {

constexpr uintptr_t kHandled = 0;

// The first exit leaves the ending to the explosion or the despawn countdown. Without it an object
// with a lifetime would go or freeze as soon as its animation first rolled over, because a
// roll-over is handled like an end.
void EndAnimation(Instance& instance, const FamilyObjectRecord& record) {
  if (record.EndsByExplosion() || record.HasDespawnTime()) return;
  if ((record.flags & FamilyObjectRecord::kFreezeAtEnd) != 0) {
    if (CollideComponent* collide = FindCollideComponent(&instance)) collide->SetFlagAndWake();
  } else {
    Despawn(instance);
  }
}

// The two tests are independent: an exploding object plays its animation but leaves stateAnim
// untouched, while an object without one plays nothing and still stores 255 there.
void StartAnimation(Instance& instance, const FamilyObjectRecord& record) {
  if (record.animation != FamilyObjectRecord::kNoAnimation)
    GetFamilyAnimPlayer().PlayAnim(instance, 0, record.animation);
  if (record.EndsByExplosion()) return;
  if (FamilyState* state = FindFamilyState(&instance)) state->stateAnim = record.animation;
}

}  // namespace

uintptr_t FamilyObjectMessageHandler(Instance* instance, const StateMessage& message) {
  if (instance == nullptr) return kHandled;
  const FamilyObjectRecord record = ReadFamilyObjectRecord(*instance);
  if (message.id == kEventAnimationDone || message.id == kEventAnimationRollOver) {
    EndAnimation(*instance, record);
    return kHandled;
  }
  if (message.id == kThrownControlInit) {
    StartAnimation(*instance, record);
    return kHandled;
  }
  if (message.id == kThrownControlProcess && !record.EndsByExplosion()) TickDespawnCountdown(*instance);
  return HandleStandardMessage(*instance, message);
}

}  // namespace zyn
