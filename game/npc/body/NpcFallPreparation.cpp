// Entry 218, the preparation of a fall after a knock: the last hit's direction is raised to
// the definition's least rise and given the state's launch speed, and the NPC asks to be in
// the air; and property 280, which marks the NPC and launches it.
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/body/NpcBodyHandlers.h"
#include "game/npc/locomotion/NpcBodyAxes.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace {

/// The launch speed of the knock (float); this without a value.
constexpr int16_t kFallSpeedProperty = 293;
constexpr float kDefaultFallSpeed = 140.0f;
constexpr float kRadiansPerDegree = 0.017453292f;

// The direction the NPC was knocked in: the hit's, else from its source, else its forward.
zyn::Vector3 KnockDirection(const NpcComponent& npc, const zyn::DamageInfo& hit) {
  if (!hit.direction.IsNearZero()) return hit.direction;
  const zyn::Instance* source = zyn::GetInstance(hit.source);
  if (source != nullptr && source != npc.instance) return zyn::vec::Sub(source->position, npc.instance->position);
  return BodyForward(*npc.instance);
}

// The knock raised so that it rises at least by sin(rise) of its length.
void RaiseKnock(const zyn::Instance& body, float riseDegrees, zyn::DamageInfo* hit) {
  zyn::Vector3 d = hit->direction;
  if (!(d.LengthSquared() > zyn::kSmallestUsableLengthSquared)) return;
  d.NormalizeOrZero();
  zyn::Matrix frame;
  body.GetWorldMatrix(frame);
  const zyn::Vector3 up = {frame.m[2][0], frame.m[2][1], frame.m[2][2], 0.0f};
  const float s = zyn::Sin(riseDegrees * kRadiansPerDegree);
  const float w = zyn::Dot3(up, d);
  if (s > w) {
    d = zyn::vec::Sub(d, zyn::MulVectorScalar(up, w));
    d = zyn::vec::Add(d, zyn::MulVectorScalar(up, d.Length() * s));
  }
  d.NormalizeOrZero();
  hit->direction = d;
}

}  // namespace

namespace npc_body_handlers {

void ClearActionSent(zyn::StateControl* ctx) { ctx->actionSent = 0; }

void PrepareForFalling(zyn::StateControl* ctx) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->instance == nullptr || npc->npcData == nullptr) return;
  const uint32_t now = NpcNow();
  if (ctx->actionSent != 0) {
    npc->SetInAir(now, true, "prepare for falling (action sent)");
    return;
  }
  float speed = kDefaultFallSpeed;
  ctx->GetPropertyFloat(kFallSpeedProperty, &speed);
  if (zyn::HealthComponent* health = zyn::FindHealthComponent(npc->instance)) {
    zyn::DamageInfo& hit = health->lastDamage;
    hit.direction = KnockDirection(*npc, hit);
    RaiseKnock(*npc->instance, npc->npcData->knockRiseDegrees, &hit);
    hit.impulse = speed;
  }
  npc->SetInAir(now, true, "prepare for falling");
  ctx->actionSent = 1;
}

void LaunchBallistic_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr) return;
  if (value != nullptr && zyn::StateControlValue::ToBool(value, ctx) && !npc->removeWhenInactive) {
    npc->removeWhenInactive = true;
    npc->LaunchBallistic();
  } else {
    npc->removeWhenInactive = false;
  }
}

}  // namespace npc_body_handlers
