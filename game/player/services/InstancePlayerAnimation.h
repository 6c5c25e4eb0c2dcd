#pragma once
// The player's animation as her instance carries it: her animation graph (the animated
// component) and her layered keyframe player. Her frame advances either through the
// instance's animation update and steps the layered player's layers itself; the graph takes
// her root-motion inputs and animation-target inputs, the layered player's first layer her
// bone controllers and root target. The game installs it at start-up.
//
//   zyn::InstallInstancePlayerAnimation();

namespace zyn {

class PlayerAnimationService;

PlayerAnimationService& GetInstancePlayerAnimation();
void InstallInstancePlayerAnimation();

}  // namespace zyn
