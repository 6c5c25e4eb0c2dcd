#pragma once
// The NPC side's answers to the player's combat object (CombatNpcs): the battle conductor's
// individuals as the character registry, each NPC's alliance, whether an NPC has the player
// as its target or in its target list, and the alliances' hostility through SenseWorld.
//
//   InstallNpcCombatAnswers();   // the game's start-up, once

/// Installs the NPC side's CombatNpcs.
void InstallNpcCombatAnswers();
