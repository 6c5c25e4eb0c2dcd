#pragma once
// The NPC side's answer to the vision mode's group test: whether an instance stands near the
// other NPCs of its NPC's spawn group, by the conductor's crowd radius.
//
//   InstallConductorGroupTest();   // the game's start-up

namespace zyn {
class NpcGroupNeighbour;
}

/// The group test the game installs for the vision code (lives for the whole run).
zyn::NpcGroupNeighbour& ConductorGroupAnswers();
void InstallConductorGroupTest();
