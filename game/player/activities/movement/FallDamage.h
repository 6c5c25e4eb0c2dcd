#pragma once
// The landing after a fall (entry 249 of controller 0): its damage is applied exactly once per
// visit of the state, at once on entering, after entry 386's delay in the state, or at the
// latest on leaving. A single-player character takes it from the fall height through her fall
// rule; a multiplayer character from her landing speed through a three-point curve.
//
//   records: {249, &FallDamage_Enter, nullptr, &FallDamage_Exit, &FallDamage_Update, ...}

namespace zyn {

class StateControl;

/// The damage of a landing at `speed`: none up to s0, rising to half the health at s1 and to
/// all of it at s2 (scaled below s2), the whole health above s2.
float FallDamageCurve(float speed, float s0, float s1, float s2, float health, float scale);

/// Applies the landing's damage once (the shared routine of the handlers).
void FallDamage_Apply(StateControl* ctx);
void FallDamage_Enter(StateControl* ctx);
void FallDamage_Update(StateControl* ctx);
void FallDamage_Exit(StateControl* ctx);

}  // namespace zyn
