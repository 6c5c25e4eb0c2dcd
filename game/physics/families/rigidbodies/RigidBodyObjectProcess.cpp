// The per-frame routines of rigid-body objects: the object's process and the atoms'
// bookkeeping.
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/FamilySharedProcess.h"
#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectEvents.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace zyn {

namespace {

/// The rigid-body component flag of an atom in mode 0.
constexpr uint32_t kAtomModeZeroFlag = 0x1;

}  // namespace

// An object without this state still gets the shared per-frame routine at the end; both steps
// before it need the state.
void RigidBodyObject::Process(Instance& object) {
  RigidBodyObjectState* state = FindRigidBodyObjectState(&object);
  if (state != nullptr && (state->stateBits & RigidBodyObjectState::kAnimated) != 0) {
    FamilyGamePartsSlot().Get().StepInstanceAnimation(object, GetFrameTimeScale().Get());
    // The stop request is tested after the step, so the animation advances once more in the frame
    // that ends it. Clearing kAnimated keeps later frames out of this branch.
    if ((state->stateFlags & RigidBodyObjectState::kStopAnimationRequest) != 0) {
      state->stateBits &= ~RigidBodyObjectState::kAnimated;
      RigidBodyAtomPartsSlot().Get().StopAnimation(object);
    }
  }
  if (state != nullptr && state->data.Head().navigation != 0) FamilyGamePartsSlot().Get().UpdateNavigation(object);
  FamilySharedProcess(object);
}

void RigidBodyObject::SyncAtoms(Instance& object, RigidBodyObjectState& state, bool release) {
  RigidBodyAtomParts& parts = RigidBodyAtomPartsSlot().Get();
  bool cleared = false;
  for (int32_t i = 0; i < state.atomCount; ++i) {
    Instance* atom = state.atoms[i];
    if (atom == nullptr) continue;
    parts.FollowObjectUnit(object, *atom);
    if (RigidbodyComponent* rigid = FindRigidbodyComponent(atom)) {
      // Mode 0 sets the flag and modes 1 and 2 clear it; higher modes, such as kRemoved (4), leave
      // it as it was.
      if (state.atomModes[i].mode == 0) rigid->flags |= kAtomModeZeroFlag;
      else if (state.atomModes[i].mode <= 2) rigid->flags &= ~kAtomModeZeroFlag;
    }
    if (release && parts.ReleaseTest(object, state, static_cast<uint32_t>(i))) {
      // The slot is emptied but atomCount stays, so the remaining atoms keep the indices that
      // atomModes and the models use.
      state.atoms[i] = nullptr;
      cleared = true;
    }
  }
  // One wake-up message goes out after the loop, however many atoms were released.
  if (cleared) {
    constexpr uint32_t kWake = 1;
    Instance::SendMessage(&object, kEvObjectRigidBodyWakeUp, AsMessageData(kWake));
  }
}

void RigidBodyObject::HideAtoms(Instance& object, RigidBodyObjectState& state, int32_t atom, bool hide) {
  RigidBodyAtomParts& parts = RigidBodyAtomPartsSlot().Get();
  for (int32_t i = 0; i < state.atomCount; ++i) {
    // A negative index means all slots. Otherwise only that slot matches, and an index at or past
    // atomCount changes nothing.
    if (atom >= 0 && atom != i) continue;
    if (state.atoms[i] != nullptr) parts.HideAtom(object, state, static_cast<uint32_t>(i), hide);
    if (atom >= 0) return;
  }
}

}  // namespace zyn
