#include "game/components/parts/PieceAtomParts.h"

#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/components/parts/PieceVisibility.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace zyn {

namespace {

constexpr float kAtomFadedOut = 1.0f;

}  // namespace

void PieceAtomParts::HideAtom(Instance&, RigidBodyObjectState& state, uint32_t atom, bool hide) {
  if (atom >= kRigidBodyMaxAtoms || state.atoms[atom] == nullptr) return;
  SetPieceVisibility(*state.atoms[atom], hide);
}

void PieceAtomParts::FadeOutAtom(Instance& atom) { GetRenderNeighbour().SetEffectFade(atom, kAtomFadedOut); }

void PieceAtomParts::RemoveAtomInstance(Instance& atom) { RemoveInstance(atom, RemovalKind::kGone, true); }

bool PieceAtomParts::AtomHidden(Instance& atom) { return PieceHidden(atom); }

void InstallPieceAtomParts() {
  static PieceAtomParts parts;
  RigidBodyAtomPartsSlot().Install(parts);
}

}  // namespace zyn
