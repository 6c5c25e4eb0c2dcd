// The slope and gravity tilt under an NPC for its animation (the Update of state entry 3).

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcGroundProbes.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"
#include "game/physics/ProxyComponent.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

constexpr float kSlopeDegreesPerRadian = 57.295776f;
/// A horizontal gravity below this (squared) tilts nothing; a tilt below this is none.
constexpr float kLeastSideGravitySquared = 0.01f;
constexpr float kLeastTilt = 0.01f;

float Dot(const zyn::Vector3& a, const float* row) { return a.x * row[0] + a.y * row[1] + a.z * row[2]; }
float Flat(float v) { return std::fabs(v) < kLeastTilt ? 0.0f : v; }

}  // namespace

namespace npc_locomotion_handlers {

// Sets every start position to the owner's current one, so no entry keeps a value from an earlier
// run.
void RecordStartPosition(zyn::StateControl* ctx) {
  if (ctx->owner == nullptr) return;
  for (zyn::Vector3& start : ctx->work.startPositions) start = ctx->owner->position;
}

// Turns three ground probes and the world's gravity into four angles in degrees. The sums are kept
// as sines along the body's right and back axes until the end, where the arcsine converts them.
void UpdateSlopeVariables(zyn::StateControl* ctx) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->instance == nullptr || npc->npcData == nullptr) return;
  zyn::Instance& body = *npc->instance;
  NpcGroundProbes& probes = GetNpcGroundProbes();
  NpcGroundHit a, b, c;
  const bool hitA = probes.Probe(body, npc->npcData->groundProbe, false, &a);
  const bool hitB = probes.Probe(body, npc->npcData->slopeProbes[0], false, &b);
  const bool hitC = probes.Probe(body, npc->npcData->slopeProbes[1], false, &c);
  zyn::Matrix frame;
  body.GetWorldMatrix(frame);
  const float* right = frame.m[0];
  const float* back = frame.m[1];

  // The component of the ground normal along a body axis is the sine of the tilt on that axis. A
  // missed probe counts as level ground.
  float fb = hitA ? Dot(a.normal, back) : 0.0f;
  float lr = hitA ? Dot(a.normal, right) : 0.0f;
  // Two hits give a front-back slope measured across the ground between them, which replaces the
  // one from the single normal; left-right still comes from the first probe. If b is 40 along and
  // 30 above c, the unit run has z 0.6, about 36.9 degrees.
  if (hitB && hitC) {
    zyn::Vector3 run = {b.point.x - c.point.x, b.point.y - c.point.y, b.point.z - c.point.z, 0.0f};
    run.NormalizeOrZero();
    fb = run.z;
  }
  float gfb = 0.0f, glr = 0.0f;
  if (const zyn::PhysicsWorld* world = zyn::ProxyWorld()) {
    const zyn::Vector3 side = {world->gravity.x, world->gravity.y, 0.0f, 0.0f};
    if (side.LengthSquaredXY() > kLeastSideGravitySquared) {
      // Sideways gravity is added to the ground tilt and also kept apart, so the animation gets
      // both the combined and the gravity-only values.
      gfb = Dot(side, back);
      glr = Dot(side, right);
      fb += gfb;
      lr += glr;
    }
  }
  const zyn::InstanceHandle self = body.handle;
  // All four variables are written on each pass that gets this far, zeros included, so a missed
  // probe clears the previous slope. Front-back angles are negated and left-right ones are not:
  // the 0.6 above is written as about -36.9.
  zyn::VariableRef(self, "groundslope_frontback").SetFloat(-zyn::SafeAsin(Flat(fb)) * kSlopeDegreesPerRadian);
  zyn::VariableRef(self, "groundslope_leftright").SetFloat(zyn::SafeAsin(Flat(lr)) * kSlopeDegreesPerRadian);
  zyn::VariableRef(self, "gravity_frontback").SetFloat(-zyn::SafeAsin(gfb) * kSlopeDegreesPerRadian);
  zyn::VariableRef(self, "gravity_leftright").SetFloat(zyn::SafeAsin(glr) * kSlopeDegreesPerRadian);
}

}  // namespace npc_locomotion_handlers
