#pragma once
// The NPC senses' answers to the seams of the layers below that ask about NPC perception: a
// seize winner's notice of its partner (SeizeNpcReactions). The shell installs them once.
//
//   InstallNpcSenseServices();   // the game's start-up

void InstallNpcSenseServices();
