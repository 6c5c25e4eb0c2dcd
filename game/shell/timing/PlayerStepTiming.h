#pragma once
// Times the player's own step: her family's frame update and her placement after physics
// run inside the world's passes, and their time goes to the player's frame step instead.
//
//   zyn::RegisterPlayerFamily();
//   zyn::TimePlayerFamilySteps();   // once the family's routines are registered

namespace zyn {

/// Wraps the player family's update and late update in the player step's timing (once).
void TimePlayerFamilySteps();

}  // namespace zyn
