#pragma once
// The state handlers of an NPC entering cover: entry 220 synchronises its animation with the
// cover point it holds (along the point's entry markup when it offers one, else turning toward
// the point), entry 221 releases the synchronisation's waits, and on-set 295 ends its stay at
// cover. Each does nothing when the controlled instance is not an NPC.

#include "game/player/statecontrol/StateControlEntry.h"

namespace npc_cover_entry {

/// Entry 220: Enter, Update, Exit.
void BeginCoverEntry(zyn::StateControl* ctx);
void UpdateCoverEntry(zyn::StateControl* ctx);
void EndCoverEntry(zyn::StateControl* ctx);
/// Entry 221, Enter: no synchronisation wait holds.
void ClearSyncWait(zyn::StateControl* ctx);
/// On-set 295: a true value clears the NPC's stay at cover.
void ClearAtCover_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);

}  // namespace npc_cover_entry
