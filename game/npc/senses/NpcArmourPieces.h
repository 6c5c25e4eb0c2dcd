#pragma once
// The state of the armour pieces an NPC wears, as its health component keeps them. The health
// component keeps cells, not pieces by id, so until the subsystem that fits pieces to cells
// lands the least answer finds no piece: an NPC under it wears no intact armour.
//
//   int32_t state = 0;
//   if (GetNpcArmourPieces().FindPiece(*npc.instance, piece.pieceId, &state) && state > 0) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcArmourPieces {
 public:
  virtual ~NpcArmourPieces() = default;
  /// Whether the instance's health component holds the piece; `state` gets its state value
  /// (above 0: still intact).
  virtual bool FindPiece(const zyn::Instance& npc, int32_t pieceId, int32_t* state) = 0;
};

class LeastNpcArmourPieces final : public NpcArmourPieces {
 public:
  bool FindPiece(const zyn::Instance&, int32_t, int32_t*) override { return false; }
};

zyn::ServiceSlot<NpcArmourPieces>& NpcArmourPiecesSlot();
inline NpcArmourPieces& GetNpcArmourPieces() { return NpcArmourPiecesSlot().Get(); }
