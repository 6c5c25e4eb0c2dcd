/*
 * Answers a rigid-body object's calls about its atoms with the piece routines. Methods that change
 * piece records open an AtomPieces view, run one routine on its copy and let the view's destructor
 * store the result, so the state's own arrays are out of date while a view is open, and changes
 * made to them directly would be overwritten. Definitions come from the table passed in, except in
 * ReleaseTest, which uses the state's current one. The remaining methods read the state or act on
 * a single instance, without a view.
 */
#include "game/components/parts/PieceAtomParts.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StreamMembership.h"
#include "engine/physics/sound/PhysicsSoundManager.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/components/parts/AtomPieceList.h"
#include "game/components/parts/PartList.h"
#include "game/components/parts/PieceMessages.h"
#include "game/components/parts/PieceVisibility.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace zyn {

namespace {

constexpr float kAtomFadedOut = 1.0f;

// Launches, fade tests and damage read this one clock, so the due times they store and compare
// agree.
uint32_t Now() { return FamilyGamePartsSlot().Get().GameTimeMs(); }

}  // namespace

bool PieceAtomParts::AtomStillHeld(Instance&, RigidBodyObjectState& state, uint32_t atom) {
  // The joint count comes from the object's data, so it is limited to the joints a state can hold
  // before it indexes them.
  const uint32_t count = std::min(state.data.JointCount(), kRigidBodyMaxJoints);
  for (uint32_t i = 0; i < count; ++i) {
    if (state.joints[i] == nullptr) continue;
    const RigidBodyObjectJointDef def = state.data.JointDef(i);
    // A negative atomA must be ruled out before the cast, which would turn -1 into 4294967295. An
    // empty joint slot, skipped above, no longer holds its atoms.
    if ((def.atomA >= 0 && static_cast<uint32_t>(def.atomA) == atom) || def.atomB == atom) return true;
  }
  return false;
}

void PieceAtomParts::FollowObjectUnit(Instance& object, Instance& atom) {
  const StreamComponent* own = GetStreamComponent(&object);
  const StreamComponent* its = GetStreamComponent(&atom);
  // The unit is set only when it differs; the intro record below is copied either way, provided
  // both instances have the component.
  if (own != nullptr && its != nullptr && its->currentUnitId != own->currentUnitId) {
    SetInstanceStreamUnit(atom, own->currentUnitId);
  }
  const IntroComponent* ownIntro = GetIntroComponent(&object);
  if (IntroComponent* intro = GetIntroComponent(&atom); intro != nullptr && ownIntro != nullptr) {
    intro->introRecord = ownIntro->introRecord;
  }
}

void PieceAtomParts::ReleaseAtom(Instance&, RigidBodyObjectState& state, uint32_t atom, const void* table) {
  // SetPieceLaunched does not test for an empty slot itself, so without this check a removed
  // atom's record would be marked launched again.
  if (atom >= kRigidBodyMaxAtoms || state.atoms[atom] == nullptr) return;
  AtomPieces pieces(state);
  SetPieceLaunched(pieces.list, atom, AtomDefinitions(state, table), Now());
}

bool PieceAtomParts::ReleaseTest(Instance&, RigidBodyObjectState& state, uint32_t atom) {
  AtomPieces pieces(state);
  // The result is worked out before the view closes, and closing it writes the emptied slot back,
  // so after a true answer the caller finds a null atom in the state.
  return FadePiece(pieces.list, atom, AtomDefinitions(state, state.CurrentAtomTable()), Now());
}

void PieceAtomParts::HideAtom(Instance&, RigidBodyObjectState& state, uint32_t atom, bool hide) {
  if (atom >= kRigidBodyMaxAtoms || state.atoms[atom] == nullptr) return;
  SetPieceVisibility(*state.atoms[atom], hide);
}

void PieceAtomParts::SetAtomState(Instance&, RigidBodyObjectState& state, const void* request, const void* table) {
  if (request == nullptr) return;
  const auto& asked = *static_cast<const PieceModelRequest*>(request);
  AtomPieces pieces(state);
  SetPieceDamageModel(pieces.list, asked.piece, asked.state, AtomDefinitions(state, table));
}

void PieceAtomParts::SetAtomDead(Instance&, RigidBodyObjectState& state, uintptr_t atom, const void* table) {
  AtomPieces pieces(state);
  SetPieceDestroyedByMessage(pieces.list, static_cast<int32_t>(atom), AtomDefinitions(state, table), Now());
}

void PieceAtomParts::AtomData(Instance&, RigidBodyObjectState& state, const void* request, const void* table) {
  if (request == nullptr) return;
  // The asker's record is the answer; the record found is the atom's own mode record.
  auto& asked = *static_cast<PieceLookupRequest*>(const_cast<void*>(request));
  AtomPieces pieces(state);
  const PieceFound found = FindPieceById(pieces.list, asked.id, AtomDefinitions(state, table));
  // The record starts as null and stays so when the lookup finds none, so nothing from an earlier
  // request is left in the answer.
  asked.found = {found.piece, nullptr};
  if (found.record != nullptr) {
    // The record found lies in the view's copy, which is gone after the return. Its position there
    // names the matching entry of the state: the copy's record 5 becomes the address of
    // atomModes[5], which the asker can go on using.
    const auto slot = static_cast<size_t>(found.record - pieces.list.records);
    asked.found.record = reinterpret_cast<PieceRecord*>(&state.atomModes[slot]);
  }
}

void PieceAtomParts::DestroyAtom(Instance&, RigidBodyObjectState& state, const void* request) {
  if (request == nullptr) return;
  AtomPieces pieces(state);
  // The request points at a bare 32-bit number here, not at a request record as in SetAtomState
  // and AtomData.
  RemovePieceByMessage(pieces.list, *static_cast<const int32_t*>(request));
}

void PieceAtomParts::Damage(Instance&, RigidBodyObjectState& state, const void* message, const void* table) {
  if (message == nullptr) return;
  const auto& damage = *static_cast<const DamageMessage*>(message);
  // Without a source, or one without object data, the id and flags stay 0. The kind flags of a
  // filter then cannot match, as they need a character or object flag.
  PieceDamageSource source = {0, static_cast<uint32_t>(damage.kind), 0};
  if (damage.source != nullptr && damage.source->objectData != nullptr) {
    source.id = damage.source->objectData->objectId;
    source.objectFlags = damage.source->objectData->flagWord;
  }
  AtomPieces pieces(state);
  // `other` is the piece that was hit, while `source` is the instance that caused the damage;
  // DamagePiece finds the slot from the piece's address.
  DamagePiece(pieces.list, PieceDamageMessage{damage.amount, damage.other, source}, AtomDefinitions(state, table), Now());
}

void PieceAtomParts::ExternalForce(Instance&, Instance& atom, const void* request) {
  if (request == nullptr) return;
  const auto& push = *static_cast<const PhysicsPushMessage*>(request);
  // The message's word is passed on as the push's kind, which decides whether the surface material
  // scales the push.
  ApplyPieceImpulse(atom, PieceImpulse{push.point, push.impulse, push.force, push.torque, push.word});
}

void PieceAtomParts::ReleaseJointSound(PhysicsJoint& joint) {
  if (PhysicsSoundManager* sounds = PhysicsSoundManager::Get()) sounds->UnregisterJoint(&joint);
}

void PieceAtomParts::FadeOutAtom(Instance& atom) { GetRenderNeighbour().SetEffectFade(atom, kAtomFadedOut); }

// Unlike RemovePiece, this neither empties the atom's slot nor releases its physics, so the caller
// has to see to both.
void PieceAtomParts::RemoveAtomInstance(Instance& atom) { RemoveInstance(atom, RemovalKind::kGone, true); }

bool PieceAtomParts::AtomHidden(Instance& atom) { return PieceHidden(atom); }

void InstallPieceAtomParts() {
  // Static, so the installed parts stay alive after this returns.
  static PieceAtomParts parts;
  RigidBodyAtomPartsSlot().Install(parts);
}

}  // namespace zyn
