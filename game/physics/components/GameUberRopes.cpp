// The game's uber ropes: a rope simulation set up from the definition's settings block (an
// 88-byte block laid out as a rope description: the simulation's thirteen words from its
// tenth), a rope joint that keeps the ends from drawing further apart than they were at the
// making, and the rope's renderable; the composite's joint pass steps and draws them.
#include "engine/instance/Instance.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"
#include "game/physics/components/GameUberJointLinks.h"
#include "game/physics/components/GameUberJointParts.h"
#include "game/physics/components/PhysicsJointComponent.h"
#include "game/physics/components/RopeRenderable.h"

namespace zyn {

namespace {

static_assert(sizeof(UberJointDefinition::settings) == kRopeDescriptionSize,
              "a rope definition's settings block is a whole rope description");

// Both ends of an uber rope are held: the joint pass drives them each frame.
constexpr uint8_t kHeldRopeEnd = 1;

RopeSim* SimulationOf(void* rope) { return static_cast<RopeSim*>(rope); }

}  // namespace

UberRope GameUberJointParts::CreateRope(Instance& composite, const UberJointDefinition& definition,
                                        const UberRopeEnds& ends) {
  UberRope made;
  made.rope = RopeSim::CreateFromDesc(definition.settings, sizeof(definition.settings), ends.a, ends.velocityA,
                                      kHeldRopeEnd, ends.b, ends.velocityB, kHeldRopeEnd);
  PhysicsWorld* world = JointWorld();
  PhysicsBody* bodyB = UberSectionBody(ends.holderB);
  if (world != nullptr && bodyB != nullptr) {
    if (PhysicsJoint* joint = world->AllocJoint()) {
      joint->SetupRope(UberSectionBody(ends.holderA), bodyB, ends.a, ends.b, Distance(ends.a, ends.b));
      // A rope only bounds the ends' distance: the sections it holds still collide.
      joint->flags |= PhysicsJoint::kKeepColliding;
      joint->user = UberCompositeWord(composite);
      joint->removalCallback = &OnUberJointRemoved;
      made.joint = joint;
    }
  }
  if (made.rope != nullptr) made.renderable = CreateRopeRenderable(&composite);
  return made;
}

void GameUberJointParts::ReleaseRope(const UberRope& rope) {
  if (RopeSim* simulation = SimulationOf(rope.rope)) {
    simulation->Unlink();
    delete simulation;
  }
  if (auto* renderable = static_cast<RopeRenderable*>(rope.renderable)) renderable->Destroy();
}

void GameUberJointParts::StraightenRope(void* rope, const Vector3& a, const Vector3& b) {
  if (RopeSim* simulation = SimulationOf(rope)) simulation->PlaceStraight(a, b);
}

void GameUberJointParts::SetRopeEnd(void* rope, bool last, const Vector3& point, const Vector3& velocity) {
  RopeSim* simulation = SimulationOf(rope);
  if (simulation == nullptr || simulation->ParticleCount() == 0) return;
  simulation->DriveParticle(last ? simulation->ParticleCount() - 1 : 0, point, velocity);
}

void GameUberJointParts::StepRope(void* rope, const Vector3& wind, float scale) {
  RopeSim* simulation = SimulationOf(rope);
  if (simulation == nullptr) return;
  simulation->AddForce(wind);
  simulation->Step(scale);
  simulation->ProjectLengths();
}

void GameUberJointParts::SetRopeLength(const UberRope& rope, float jointLength, float drawnLength) {
  if (auto* joint = static_cast<PhysicsJoint*>(rope.joint)) joint->SetLength(jointLength);
  if (RopeSim* simulation = SimulationOf(rope.rope)) simulation->SetLength(drawnLength);
}

// The drawn segment runs along the simulated rope's ends (the joint's anchors without one).
void GameUberJointParts::RefreshRopeRenderable(const UberRope& rope, const UberJointDefinition&) {
  auto* renderable = static_cast<RopeRenderable*>(rope.renderable);
  if (renderable == nullptr) return;
  const RopeSim* simulation = SimulationOf(rope.rope);
  Vector3 first = {};
  Vector3 last = {};
  if (simulation != nullptr && simulation->ParticleCount() > 0) {
    first = simulation->Particle(0).position;
    last = simulation->Particle(simulation->ParticleCount() - 1).position;
  } else if (const auto* joint = static_cast<const PhysicsJoint*>(rope.joint)) {
    joint->GetAnchorAWorld(&first);
    joint->GetAnchorBWorld(&last);
  }
  renderable->SetEndPoints(first, last);
  renderable->SetVisible(1);
  renderable->Commit();
}

}  // namespace zyn
