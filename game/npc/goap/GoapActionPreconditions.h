#pragma once
// The native preconditions of the action rows whose tests belong to the planner's side of the
// NPC: guarding an ally, calling for help and taking a defensive stance. Each has the
// action-kind table's precondition shape; their action classes fill the factories.
//
//   table[kActionCallForHelp] = ActionKindEntry{&CallForHelpPrecondition, nullptr};

#include "game/npc/goap/GoapRecords.h"

class GoapAgent;

/// Row 21 (the guard-ally action's test): the wanted effect's subject lives; the step's first
/// requirement becomes the walk to the guard point (words 4 to 7 of the effect), within 50 at
/// a run, with neither sight at the end nor a direct path asked.
bool GuardAllyPrecondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);
/// Row 28 (the call-for-help action's test), also BattleConductor::IsLiveAfterHold: past the
/// conductor's alarm, with the wanted effect's subject live. Writes nothing.
bool CallForHelpPrecondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams,
                             float& cost);
/// Row 31 (the defensive-stance action's test), also IsAwayFromFocusObject: the NPC has a
/// stance request, is suppressed by a live suppressor, and stands at least the stance's least
/// distance from it. Writes nothing.
bool IsAwayFromFocusObject(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);
