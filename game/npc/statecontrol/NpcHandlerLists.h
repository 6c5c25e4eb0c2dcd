#pragma once
// The NPC's own handler lists, which its controller loads on top of the shared template:
// the state-handler list (locomotion and facing, weapons and items, the other NPC entries),
// the on-set list and the condition list, each a constant array ending with a record of id 0
// whose handlers go to entry 0. Entries whose handlers are not built yet hold DoNothing (the
// default condition in the condition list), so a definition that names them runs.
//
//   const zyn::HandlerSetLists& own = NpcHandlerLists();
//   sc->LoadConditionHandlers(own.conditions); sc->LoadOnSetHandlers(own.onSets);
//   sc->LoadStateHandlers(own.states);

#include "game/player/statecontrol/BaseHandlerLists.h"

/// The NPC set's lists.
const zyn::HandlerSetLists& NpcHandlerLists();
