#include "game/components/parts/BodyMass.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/solver/MassProperties.h"

namespace zyn {

void ScaleBodyMass(PhysicsBody& body, float factor) {
  MassProperties scaled = {};
  scaled.mass = body.mass * factor;
  scaled.secondMass = body.secondMass * factor;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) scaled.inertia.m[row][column] = body.inertia.m[row][column] * factor;
  }
  body.SetMassProperties(scaled);
}

void SetBodyMass(PhysicsBody& body, float targetMass) {
  // A massless body has no proportions to keep: the ratio would divide by 0.
  if (!(targetMass > 0.0f) || !(body.mass > 0.0f)) return;
  ScaleBodyMass(body, targetMass / body.mass);
}

}  // namespace zyn
