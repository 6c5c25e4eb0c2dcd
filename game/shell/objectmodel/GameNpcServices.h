#pragma once
// The NPC layer's shell and sound seams over the game shell and the game's sound: the
// AI-suppressed flag (the streaming-only frame, while a unit loads behind a cinematic), the
// time-scale manager's list of instances, NPC sound cues on the instance's sound component and
// voices on its bark component; and the NPC side's answers to the player's combat object.
//
//   zyn::InstallGameNpcServices();   // instance-system start-up

namespace zyn {

void InstallGameNpcServices();

}  // namespace zyn
