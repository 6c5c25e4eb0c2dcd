/*
 * Tracks one combat target across calls through weak references resolved at each use: a rejected
 * entry clears it, the same instance again adds a velocity sample, and another instance restarts
 * the samples and moves the old target to the previous slot.
 */
#include "game/player/aim/CombatTarget.h"

#include "engine/core/refcount/RCObject.h"
#include "engine/instance/Instance.h"
#include "game/player/aim/AimWorld.h"

namespace zyn {

CombatTarget::~CombatTarget() {
  WeakRef::Release(previous);
  WeakRef::Release(current);
}

void CombatTarget::Clear() {
  recordVectors[0] = {};
  recordVectors[1] = {};
  velocities = {};
  WeakRef::Release(previous);
  WeakRef::Release(current);
}

void CombatTarget::Set(RCObject* entry) {
  AimWorld& world = GetAimWorld();
  if (entry == nullptr || owner == nullptr || !world.IsValidCandidate(*owner, *entry)) {
    Clear();
    return;
  }
  Instance* next = world.EntryInstance(*entry);
  RCObject* held = WeakRef::Resolve(current);
  Instance* heldInstance = held != nullptr ? world.EntryInstance(*held) : nullptr;
  // Compared by instance, so another entry of the same instance still counts as the same target.
  if (heldInstance != nullptr && heldInstance == next) {
    velocities.Push(world.Velocity(*next));
    return;
  }
  velocities = {};
  velocities.Push({});
  WeakRef::Release(previous);
  if (held != nullptr) {
    // The reference itself moves to previous, so current is nulled without a release; an entry
    // that no longer resolves is released instead and starts no switch timer.
    previous = current;
    current = nullptr;
    switchTimer = world.Tuning(*owner).targetSwitchTime;
  } else {
    WeakRef::Release(current);
  }
  current = WeakRef::Acquire(entry);
}

Vector3 CombatTarget::GetTargetPosition(RCObject* entry) {
  AimWorld& world = GetAimWorld();
  RCObject* target = entry != nullptr ? entry : WeakRef::Resolve(current);
  Instance* instance = target != nullptr ? world.EntryInstance(*target) : nullptr;
  return instance != nullptr ? instance->position : Vector3{};
}

}  // namespace zyn
