#pragma once
// The activities of controller 0 that slow her physical motion while a state holds them: a
// horizontal friction (258), a momentum damping that scales the velocity and the gravity
// force every frame (257), and the set-ups that note where the damping starts (254, 256).
//
//   records: {257, &Physics_DampenMomentum_Enter, nullptr, &Physics_DampenMomentum_Exit,
//             &Physics_DampenMomentum_Update, ...}

namespace zyn {

class StateControl;

/// The friction factor per update (not per unit of time).
inline constexpr float kHorizontalFriction = 0.9f;

void Physics_KeepMomentum_PreEnter(StateControl* ctx);   // 254
void Physics_DampenStart_Enter(StateControl* ctx);       // 256
void Physics_DampenMomentum_Enter(StateControl* ctx);    // 257
void Physics_DampenMomentum_Update(StateControl* ctx);
void Physics_DampenMomentum_Exit(StateControl* ctx);
void Physics_HorizontalFriction_Update(StateControl* ctx);  // 258

}  // namespace zyn
