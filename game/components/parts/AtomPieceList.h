#pragma once
// A rigid-body object's atoms seen as a piece list, so the piece operations serve them: an
// operation runs on the copy, which goes back into the state when the view ends (slots
// emptied, modes and times changed). The atom-state table holds one piece definition per atom.
//
//   zyn::AtomPieces pieces(state);
//   zyn::SetTotalPieceMass(pieces.list, mass);
//   zyn::FadePiece(pieces.list, atom, zyn::AtomDefinitions(state, state.CurrentAtomTable()), now);

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

#include "game/components/parts/PartList.h"
#include "game/components/parts/PieceDefinitions.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace zyn {

static_assert(sizeof(PieceRecord) == sizeof(RigidBodyAtomMode), "an atom's mode record is its piece record");
static_assert(sizeof(PieceDefinition) == kRigidBodyPieceRecordSize, "the atom-state table holds piece definitions");

class AtomPieces {
 public:
  explicit AtomPieces(RigidBodyObjectState& state) : state_(state) {
    std::copy(std::begin(state.atoms), std::end(state.atoms), list.pieces);
    std::memcpy(list.records, state.atomModes, sizeof(list.records));
    list.count = state.atomCount;
  }
  ~AtomPieces() {
    std::copy(std::begin(list.pieces), std::end(list.pieces), state_.atoms);
    std::memcpy(state_.atomModes, list.records, sizeof(list.records));
  }
  AtomPieces(const AtomPieces&) = delete;
  AtomPieces& operator=(const AtomPieces&) = delete;

  PartList list = {};

 private:
  RigidBodyObjectState& state_;
};

/// The table's definitions of the object's atoms; empty without a table or atoms.
inline std::span<const PieceDefinition> AtomDefinitions(const RigidBodyObjectState& state, const void* table) {
  if (table == nullptr || state.atomCount <= 0) return {};
  const auto count = std::min(static_cast<uint32_t>(state.atomCount), PartList::kCapacity);
  return {static_cast<const PieceDefinition*>(table), count};
}

}  // namespace zyn
