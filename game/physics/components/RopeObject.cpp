/*
 * Turns a RopeDef into a rope joint in the physics world or a simulated rope, and reports where
 * the two ends are now. Setup does the building: it resets, checks the length, picks a mode for
 * each end, then calls MakeJoint and LayOutRope. Detach edits def and goes through Setup again.
 * Update and the end getters branch on modeA and modeB, so the modes must match what Setup built.
 * Construct has to run first, since it sets the world and registers the simulation.
 */
#include "game/physics/components/RopeObject.h"

#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/core/random/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/sound/PhysicsSoundManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace {

/// Ends nearer than the root of this are drawn as they are, without insets.
constexpr float kVisibleEndsLeast = 0.001f;
/// The rope joint's sound follows the joint's anchor B.
constexpr uint32_t kRopeSoundAnchor = 2;
/// A detached end's particles scatter by up to this per axis.
constexpr float kDetachJitter = 5.0f;

Vector3 RopeSub(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
float LengthSquared(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

/// The settings of the simulated rope, in their stored order.
RopeSimSettings RopeSettings(const RopeDef& def) {
  RopeSimSettings s{};
  s.massPerLength = def.ropeMassPerLength;
  s.damping = 0.02f;
  s.constraintSoftness = 0.0f;
  s.errorReduction = 0.0f;
  s.friction = 0.1f;
  s.gravity = def.ropeGravity;
  s.bendStiffness = 1.0f;
  s.segmentRatio = 0.95f;
  s.segmentLength = 10.0f * def.ropeGravity;
  s.iterations = 5;
  s.restSpeed = 1.0f;
  s.restTime = 30.0f;
  s.massFalloff = 1.2f;
  s.canRest = 1;
  return s;
}

Vector3 BodyPoint(const PhysicsBody* body, const Vector3& local) {
  Vector3 out;
  body->LocalToWorldPoint(&out, local);
  return out;
}

Vector3 BodyPointVelocity(const PhysicsBody* body, const Vector3& local) {
  Vector3 out;
  body->GetLocalPointVelocity(&out, local);
  return out;
}

// A body wins over the hold flag, so an end with both counts as on the body. The result is never
// kUnset; that mode marks a rope that is not set up.
int32_t ModeOf(const PhysicsBody* body, uint8_t hold) {
  if (body != nullptr) return RopeObject::kOnBody;
  return hold != 0 ? RopeObject::kFixedPoint : RopeObject::kFreeEnd;
}

}  // namespace

void RopeObject::Construct() {
  def.bodyA = nullptr;
  def.bodyB = nullptr;
  def.holdA = def.holdB = 0;
  def.sound = nullptr;
  modeA = modeB = kUnset;
  ropeLength = 0.0f;
  ropeJoint = nullptr;
  freeEndIsB = 0;
  jiggleTimer = 0.0f;
  world = GetMultibodyClient().World();
  // Paired with the Unlink in Release.
  rope.Register();
}

void RopeObject::FreeRopeJoint() {
  // Kept in a local because OnJointRemoved clears ropeJoint before the joint itself is freed.
  PhysicsJoint* joint = ropeJoint;
  if (joint == nullptr) return;
  // The removal runs now, so a free the locked world defers finds no callback into this rope.
  OnJointRemoved(this, joint);
  joint->user = nullptr;
  joint->removalCallback = nullptr;
  if (world != nullptr) world->FreeJoint(joint);
}

void RopeObject::Reset() {
  FreeRopeJoint();
  modeA = modeB = kUnset;
  ropeLength = 0.0f;
  freeEndIsB = 0;
  jiggleTimer = 0.0f;
}

void RopeObject::Release() {
  FreeRopeJoint();
  rope.Unlink();
}

// Also serves as the joint's removal callback, so when the world removes the joint first,
// ropeJoint is already null and a later FreeRopeJoint does nothing.
void RopeObject::OnJointRemoved(void* self, PhysicsJoint* joint) {
  RopeObject* rope = static_cast<RopeObject*>(self);
  if (rope->def.sound.Get() != nullptr) {
    if (PhysicsSoundManager* sounds = PhysicsSoundManager::Get()) sounds->UnregisterJoint(joint);
  }
  rope->ropeJoint = nullptr;
}

bool RopeObject::Setup(const RopeDef& settings) {
  def = settings;  // may be the object's own
  // Frees the joint of an earlier setup and unsets both modes, so a refused setup leaves a rope
  // that Update reports as false.
  Reset();
  ropeLength = std::sqrt(LengthSquared(RopeSub(def.endA, def.endB)));
  if (ropeLength == 0.0f) {
    Log("rope: the two ends coincide");
    return false;
  }
  // Equality is refused too: a rope 10 long with insets 4 and 6 would have nothing left to show.
  if (def.insetA + def.insetB >= ropeLength) {
    Log("rope: (%g %g %g) to (%g %g %g) is %g long, not more than its insets %g + %g", def.endA.x, def.endA.y,
        def.endA.z, def.endB.x, def.endB.y, def.endB.z, ropeLength, def.insetA, def.insetB);
    modeA = modeB = kUnset;
    return false;
  }
  modeA = ModeOf(def.bodyA, def.holdA);
  modeB = ModeOf(def.bodyB, def.holdB);
  // The end is stored in the body's own space, which lets BodyPoint find it again after the body
  // has moved.
  if (modeA == kOnBody) def.bodyA->WorldToLocalPoint(&localA, def.endA);
  if (modeB == kOnBody) def.bodyB->WorldToLocalPoint(&localB, def.endB);
  if (!MakeJoint()) {
    Log("rope: no joint left");
    modeA = modeB = kUnset;
    return false;
  }
  LayOutRope();
  return true;
}

bool RopeObject::MakeJoint() {
  const bool onBodyA = modeA == kOnBody;
  const bool onBodyB = modeB == kOnBody;
  // A joint needs a body at one end and a body or fixed point at the other. Two fixed points, or
  // any free end, return true without one.
  const bool joined = (onBodyA && (onBodyB || modeB == kFixedPoint)) || (onBodyB && modeA == kFixedPoint);
  if (!joined) return true;
  FreeRopeJoint();
  PhysicsJoint* joint = world != nullptr ? world->AllocJoint() : nullptr;
  if (joint == nullptr) return false;
  if (onBodyA && onBodyB) {
    joint->SetupRope(def.bodyA, def.bodyB, def.endA, def.endB, 0.0f);
  } else if (onBodyB) {
    joint->SetupRope(nullptr, def.bodyB, def.endA, def.endB, 0.0f);
  } else {
    // With a single body, that body and its end go second and the fixed point first, hence the
    // swapped ends here. The sound anchor is then on the body's side.
    joint->SetupRope(nullptr, def.bodyA, def.endB, def.endA, 0.0f);
  }
  joint->flags |= PhysicsJoint::kKeepColliding;
  joint->user = this;
  joint->removalCallback = &RopeObject::OnJointRemoved;
  const float softness[6] = {def.jointSoftness, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  joint->SetRowSoftness(softness);
  if (def.sound.Get() != nullptr) {
    if (PhysicsSoundManager* sounds = PhysicsSoundManager::Get()) {
      sounds->RegisterJoint(joint, def.sound.Get(), kRopeSoundAnchor);
      sounds->SetJointTensionRange(joint, def.tensionLow, def.tensionHigh);
    }
  }
  ropeJoint = joint;
  return true;
}

// The free end is passed first and the held end second, so the free end is the first particle and
// the held end the last. Update and the end getters rely on this order. With both ends free, A is
// taken as the first.
void RopeObject::LayOutRope() {
  const Vector3 zero{};
  if (modeA == kFreeEnd) {
    freeEndIsB = 0;
    rope.Setup(RopeSettings(def), def.endA, zero, 0, def.endB, zero, 0);
  } else if (modeB == kFreeEnd) {
    freeEndIsB = 1;
    rope.Setup(RopeSettings(def), def.endB, zero, 0, def.endA, zero, 0);
  }
}

bool RopeObject::Update(float dt) {
  if (modeA == kUnset || modeB == kUnset) return false;
  // Without a free end there is nothing to simulate: the joint or the fixed points settle the
  // ends.
  if ((modeA != kFreeEnd && modeB != kFreeEnd) || rope.ParticleCount() == 0) return true;
  rope.Step(dt);
  rope.ClearDriven();
  // The held end is the last particle, whichever of A and B it is.
  const int32_t held = rope.ParticleCount() - 1;
  const Vector3 still{};
  // At least one end is free here, so at most one of these branches can apply. If both are free,
  // no particle is driven and the whole rope is loose.
  if (modeA == kOnBody) {
    rope.DriveParticle(held, GetEndA(), BodyPointVelocity(def.bodyA, localA));
  } else if (modeB == kOnBody) {
    rope.DriveParticle(held, GetEndB(), BodyPointVelocity(def.bodyB, localB));
  } else if (modeA == kFixedPoint) {
    rope.DriveParticle(held, def.endA, still);
  } else if (modeB == kFixedPoint) {
    rope.DriveParticle(held, def.endB, still);
  }
  // The test comes before the time is added. With dt 1 the timer reads 31 on the 32nd call, which
  // applies the force and starts again from 0.
  if (jiggleTimer > kJiggleFrames) {
    const float x = RandomFloatLcg(-1.0f, 1.0f);
    const float y = RandomFloatLcg(-1.0f, 1.0f);
    const float z = RandomFloatLcg(-1.0f, 1.0f);
    const Vector3 force{x * def.jiggleStrength, y * def.jiggleStrength, z * def.jiggleStrength, 0.0f};
    rope.AddForce(force);  // free particles only
    jiggleTimer = 0.0f;
  } else {
    jiggleTimer += dt;
  }
  rope.ProjectLengths();
  return true;
}

Vector3 RopeObject::GetEndA() const {
  if (modeA == kFreeEnd) return rope.GetFirstOffPlanePosition();
  if (modeA == kOnBody) return BodyPoint(def.bodyA, localA);
  return def.endA;
}

Vector3 RopeObject::GetEndB() const {
  // When A is the free end, B is the last particle, whether it is held or free as well.
  if (modeB == kFreeEnd) return freeEndIsB != 0 ? rope.GetFirstOffPlanePosition() : rope.GetLastOffPlanePosition();
  if (modeB == kOnBody) return BodyPoint(def.bodyB, localB);
  return def.endB;
}

void RopeObject::GetVisibleEnds(Vector3* a, Vector3* b) const {
  *a = GetEndA();
  *b = GetEndB();
  const Vector3 d = RopeSub(*b, *a);
  const float squared = LengthSquared(d);
  // The limit is compared with the squared distance, so ends closer than about 0.032 are left
  // alone and the division below cannot be by zero. Written as a negation, the test also returns
  // for a NaN distance.
  if (!(squared > kVisibleEndsLeast)) return;
  const float inverse = 1.0f / std::sqrt(squared);
  // Each end moves inwards by its own inset: ends 10 apart with insets 1 and 2 come out 7 apart.
  const Vector3 unit{d.x * inverse, d.y * inverse, d.z * inverse, 0.0f};
  *a = Vector3{a->x + def.insetA * unit.x, a->y + def.insetA * unit.y, a->z + def.insetA * unit.z, 0.0f};
  *b = Vector3{b->x - def.insetB * unit.x, b->y - def.insetB * unit.y, b->z - def.insetB * unit.z, 0.0f};
}

// localA and localB are left alone because they are relative to their bodies and move with them.
void RopeObject::Shift(const Vector3& offset) {
  def.endA = Vector3{def.endA.x + offset.x, def.endA.y + offset.y, def.endA.z + offset.z, 0.0f};
  def.endB = Vector3{def.endB.x + offset.x, def.endB.y + offset.y, def.endB.z + offset.z, 0.0f};
  rope.ShiftOrigin(offset);
}

void RopeObject::DetachEndA() { Detach(true); }
void RopeObject::DetachEndB() { Detach(false); }

// Rebuilds the rope from where its ends are now. Both ends in def are brought up to date first,
// because Setup measures the length and derives the local anchors from them. A rope set up 100
// long whose ends are now 80 apart is laid out again at 80. If Setup refuses the new ends, both
// modes stay unset.
void RopeObject::Detach(bool endA) {
  int32_t& mode = endA ? modeA : modeB;
  if (mode == kFreeEnd) return;
  Ptr32<PhysicsBody>& body = endA ? def.bodyA : def.bodyB;
  uint8_t& hold = endA ? def.holdA : def.holdB;
  Vector3& end = endA ? def.endA : def.endB;
  if (mode == kFixedPoint) hold = 0;
  if (mode == kOnBody) {
    // The position has to be read before the body pointer is cleared on the next line.
    end = BodyPoint(body, endA ? localA : localB);
    body = nullptr;
    hold = 0;
  }
  // The other end stays where its body has taken it.
  if (endA && modeB == kOnBody) def.endB = BodyPoint(def.bodyB, localB);
  if (!endA && modeA == kOnBody) def.endA = BodyPoint(def.bodyA, localA);
  // The planes are copied out before Setup lays the rope out anew, then added back to the new one.
  Vector3 normals[RopeSim::kMaxPlanes];
  float offsets[RopeSim::kMaxPlanes];
  const int32_t planes = rope.GetPlanes(normals, offsets);
  Setup(def);
  for (int32_t i = 0; i < planes; ++i) rope.AddPlane(normals[i], offsets[i]);
  rope.Jitter(kDetachJitter);
}

}  // namespace zyn
