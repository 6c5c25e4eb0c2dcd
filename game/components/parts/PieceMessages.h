#pragma once
// What multi-piece objects do with their pieces when messages name them: remove one, wake or
// sleep them all, show a damage state, find a piece by its definition's id, destroy one.
// Indices and ids come from messages and are checked against the list.
//
//   zyn::SetPieceDamageModel(list, -1, 2, definitions);   // every piece to its third state
//   const zyn::PieceFound found = zyn::FindPieceById(list, 4, definitions);

#include <cstdint>
#include <span>

#include "game/components/parts/PartList.h"

namespace zyn {

/// Removes the piece of slot `index` when the slot holds one.
void RemovePieceByMessage(PartList& list, int32_t index);
/// Wakes every piece's body, or puts each to sleep.
void SetPiecePhysicsAwake(PartList& list, bool awake);
/// Gives the piece of slot `index` (every piece for a negative index) the model and animation
/// of its damage state `stateIndex`, when its definition has that state.
void SetPieceDamageModel(PartList& list, int32_t index, uint32_t stateIndex, std::span<const PieceDefinition> definitions);

/// The record of a model-change message: the piece's slot (negative: every piece) and the
/// damage state to show.
struct PieceModelRequest {
  int32_t piece;
  uint32_t state;
};

struct PieceFound {
  Instance* piece;
  PieceRecord* record;
};
/// The record of a piece lookup: the definition's id asked for, then the piece found and its
/// state record (nulls when none).
struct PieceLookupRequest {
  uint32_t id;
  PieceFound found;
};
/// The piece whose definition's id is `id` (the slot of that number tried first); nulls when
/// none.
PieceFound FindPieceById(PartList& list, uint32_t id, std::span<const PieceDefinition> definitions);
/// Destroys the piece of slot `index` when it is launched.
void SetPieceDestroyedByMessage(PartList& list, int32_t index, std::span<const PieceDefinition> definitions,
                                uint32_t now);

}  // namespace zyn
