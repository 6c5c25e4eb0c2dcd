/*
 * Carries out message requests on the pieces of a list. Slot numbers arrive signed and unchecked,
 * so they are tested against the list first, and against the definitions where one is needed.
 * Pieces, records and definitions are parallel: the same slot number indexes all three.
 */
#include "game/components/parts/PieceMessages.h"

#include "engine/physics/PhysicsBody.h"
#include "game/components/parts/PieceDamageModels.h"

namespace zyn {

namespace {

/// The slot of a message's index, or -1 when the list does not have it.
int32_t SlotOf(const PartList& list, int32_t index) {
  // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
  return index >= 0 && static_cast<uint32_t>(index) < list.Size() ? index : -1;
}

void ShowState(PartList& list, uint32_t slot, uint32_t stateIndex, std::span<const PieceDefinition> definitions) {
  // The piece is read before the definitions are checked, so callers must pass a slot below the
  // list's size.
  if (list.pieces[slot] == nullptr || slot >= definitions.size()) return;
  const std::span<const PieceDamageState> states = definitions[slot].DamageStates();
  if (stateIndex < states.size()) ShowDamageState(*list.pieces[slot], states[stateIndex]);
}

}  // namespace

void RemovePieceByMessage(PartList& list, int32_t index) {
  const int32_t slot = SlotOf(list, index);
  if (slot >= 0) RemovePiece(list, static_cast<uint32_t>(slot));
}

void SetPiecePhysicsAwake(PartList& list, bool awake) {
  for (uint32_t i = 0; i < list.Size(); ++i) {
    PhysicsBody* body = PieceBody(list.pieces[i]);
    if (body == nullptr) continue;
    if (awake) {
      body->Wake();
    } else {
      body->Sleep();
    }
  }
}

void SetPieceDamageModel(PartList& list, int32_t index, uint32_t stateIndex, std::span<const PieceDefinition> definitions) {
  // Negative means every piece only here; removal and destruction treat it as naming none.
  if (index < 0) {
    for (uint32_t i = 0; i < list.Size(); ++i) ShowState(list, i, stateIndex, definitions);
    return;
  }
  const int32_t slot = SlotOf(list, index);
  if (slot >= 0) ShowState(list, static_cast<uint32_t>(slot), stateIndex, definitions);
}

PieceFound FindPieceById(PartList& list, uint32_t id, std::span<const PieceDefinition> definitions) {
  const auto matches = [&](uint32_t slot) {
    return slot < list.Size() && slot < definitions.size() && list.pieces[slot] != nullptr &&
           definitions[slot].pieceId == id;
  };
  // With id 4, slot 4 wins if its definition carries that id, even when slot 2 carries it too;
  // otherwise the scan returns the lowest matching slot. The record pointer refers into the list
  // itself.
  if (matches(id)) return {list.pieces[id], &list.records[id]};
  for (uint32_t i = 0; i < list.Size(); ++i) {
    if (matches(i)) return {list.pieces[i], &list.records[i]};
  }
  return {nullptr, nullptr};
}

void SetPieceDestroyedByMessage(PartList& list, int32_t index, std::span<const PieceDefinition> definitions,
                                uint32_t now) {
  const int32_t slot = SlotOf(list, index);
  if (slot < 0 || static_cast<uint32_t>(slot) >= definitions.size()) return;
  const auto i = static_cast<uint32_t>(slot);
  // A piece still attached, or in any state other than launched, is left as it is.
  if (list.pieces[i] == nullptr || list.records[i].state != PieceState::kLaunched) return;
  DestroyPiece(list.records[i], definitions[i], *list.pieces[i], now);
}

}  // namespace zyn
