#pragma once
// The battle conductor hears the stimuli that code below the NPC layer raises (weapons,
// explosions, reloads) through the stimulus sink; the start-up installs it once.
//
//   InstallConductorStimulusSink();   // the game's start-up
//
// BattleConductor::BroadcastStimulus and NpcComponent::OnStimulus live in NpcStimuli.cpp.

void InstallConductorStimulusSink();
