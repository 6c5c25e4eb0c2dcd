#pragma once
// The NPC side's answers to what level logic and the shared melee sets ask of an NPC: its hand
// slots, the weapon it is told to take, its current weapon id and its held weapon's shot, its
// memory of a character, its last victim, its facing and the moves the sets ask of its body.
//
//   InstallNpcItemServices();   // the game's start-up

namespace zyn {
class NpcItemSlots;
class SharedSetNpcs;
}  // namespace zyn

/// The answers the game installs (they live for the whole run).
zyn::NpcItemSlots& NpcItemSlotAnswers();
zyn::SharedSetNpcs& NpcSharedSetAnswers();
void InstallNpcItemServices();
