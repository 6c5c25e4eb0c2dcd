#pragma once
// Changing a rigid body's mass while keeping its shape of inertia: mass, second mass and
// inertia scale together, so the body turns as before for its new weight.
//
//   zyn::SetBodyMass(*body, 40.0f);          // 40 kg, same mass distribution
//   zyn::ScaleBodyMass(*body, 0.5f);         // half as heavy

namespace zyn {

class PhysicsBody;

/// Multiplies the body's mass, second mass and every inertia element by `factor` and sets
/// them again (a factor that leaves no valid mass gives the physics' fallback mass).
void ScaleBodyMass(PhysicsBody& body, float factor);
/// Scales the body to `targetMass`; nothing when the target is not above 0 or the body has
/// no mass to scale from.
void SetBodyMass(PhysicsBody& body, float targetMass);

}  // namespace zyn
