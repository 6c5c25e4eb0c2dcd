#pragma once
// The compiled-in handler lists: the base lists that build the shared template, and each
// controller set's own lists that its owner loads on top (the player's four controllers; the
// NPC's set is its own, game/npc/statecontrol/NpcHandlerLists.h). Each list is a constant array ending with a record of id 0; the base lists fill
// the entries without a handler of their own with DoNothing and DefaultCondition.
//
//   const zyn::HandlerSetLists& own = zyn::GetHandlerSetLists(zyn::HandlerSet::kPlayer0);
//   sc->LoadConditionHandlers(own.conditions); sc->LoadOnSetHandlers(own.onSets);
//   sc->LoadStateHandlers(own.states);

#include <cstdint>

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

const ConditionHandlerRecord* BaseConditionHandlers();
const OnSetHandlerRecord* BaseOnSetHandlers();
const StateHandlerRecord* BaseStateHandlers();

/// The controller sets that load their own lists.
enum class HandlerSet : uint32_t { kPlayer0, kPlayer1, kPlayer2, kPlayer3, kCount };

struct HandlerSetLists {
  const StateHandlerRecord* states;
  const OnSetHandlerRecord* onSets;
  const ConditionHandlerRecord* conditions;
};

/// A set's own lists.
const HandlerSetLists& GetHandlerSetLists(HandlerSet set);

}  // namespace zyn
