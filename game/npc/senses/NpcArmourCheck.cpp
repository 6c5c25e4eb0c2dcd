// Whether an NPC still wears intact armour.
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcArmourPieces.h"

// The default is a function-local static declared before the slot that refers to it, so it exists
// by the time the slot is built.
zyn::ServiceSlot<NpcArmourPieces>& NpcArmourPiecesSlot() {
  static LeastNpcArmourPieces least;
  static zyn::ServiceSlot<NpcArmourPieces> slot(least);
  return slot;
}

// A negative count or a null list selects the NPC's own pieces.
bool NpcComponent::CheckArmour(int32_t count, const NpcArmourPiece* list) {
  const bool ownList = count < 0 || list == nullptr;
  if (ownList) {
    if (npcData == nullptr) return true;
    count = static_cast<int32_t>(npcData->armourPieceCount);
    list = npcData->armourPieces.Get();
  }
  // Starts true, so an empty list counts as destroyed; one piece found with a state above 0 turns
  // it false and ends the loop.
  bool destroyed = true;
  NpcArmourPieces& pieces = GetNpcArmourPieces();
  for (int32_t i = 0; instance != nullptr && list != nullptr && i < count && destroyed; ++i) {
    int32_t state = 0;
    if (pieces.FindPiece(*instance, list[i].pieceId, &state) && state > 0) destroyed = false;
  }
  // Only a check of the NPC's own list updates the variable; a caller's list leaves it alone.
  if (ownList && instance != nullptr) zyn::VariableRef(instance->handle, "npc_armordestroyed").SetBool(destroyed ? 1 : 0);
  return destroyed;
}
