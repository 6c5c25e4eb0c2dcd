/*
 * Makes, frees, measures and steers the physics joints of uber composites, which callers hold as
 * untyped pointers. A new joint carries its composite's handle word and a removal callback, so a
 * joint the world drops is reported to that composite's list, while one released here is detached
 * first and goes unreported. Gears are built from two existing joints and take over the first
 * one's word and callback. Most calls accept a null joint and answer zero or do nothing, so
 * callers need not check for a joint that was not made.
 */
#include "game/physics/components/GameUberJointParts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/physics/ObjectDataJoints.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/components/GameUberJointLinks.h"
#include "game/physics/components/PhysicsJointComponent.h"

namespace zyn {

namespace {

constexpr int kUberJointVectors = 4;
constexpr uint32_t kSelectsSectionA = 1;
constexpr uint32_t kSelectsSectionB = 2;
constexpr int32_t kEveryMotorAxis = -1;
/// Where a gear keeps its ratio.
constexpr int kGearRatioParameter = 2;

PhysicsJoint* AsUberJoint(void* joint) { return static_cast<PhysicsJoint*>(joint); }

}  // namespace

void* GameUberJointParts::CreateJoint(Instance& composite, const UberJointDefinition& definition, Instance* sectionA,
                                      Instance& sectionB, uint8_t markerGroup, uint8_t markerIndex) {
  PhysicsWorld* world = JointWorld();
  PhysicsBody* bodyB = UberSectionBody(&sectionB);
  const uint32_t kind = JointKindFromCode(definition.kind);
  // Section B must have a body, whereas section A may be null, which leaves B jointed to the
  // world. Kind 0 stands for a code with no joint kind. All three are checked before anything is
  // allocated, so a refusal leaves nothing to undo.
  if (world == nullptr || bodyB == nullptr || kind == 0) return nullptr;
  // The composite's own frame is the default. A selector of 1 with no section A also falls back to
  // it, and so does any value other than 1 or 2; the marker indices are then resolved on the
  // composite's model.
  Instance* framed = &composite;
  if (definition.frameSelector == kSelectsSectionA && sectionA != nullptr) framed = sectionA;
  if (definition.frameSelector == kSelectsSectionB) framed = &sectionB;
  const Matrix frame = UberMarkerFrame(*framed, markerGroup, markerIndex);
  Vector3 vectors[kUberJointVectors];
  // Each matrix row becomes one vector, and its fourth lane is zeroed instead of copied from the
  // matrix.
  for (int row = 0; row < kUberJointVectors; ++row)
    vectors[row] = Vector3{frame.m[row][0], frame.m[row][1], frame.m[row][2], 0.0f};
  PhysicsJoint* joint = CreatePhysicsJoint(*world, kind, UberSectionBody(sectionA), bodyB, vectors);
  if (joint == nullptr) return nullptr;
  ApplyJointDefinition(*joint, definition.settings);
  // The word is a handle and not the composite's address, so the callback can still run after the
  // composite is gone. Both fields must be set together, since the callback finds its composite
  // only through the word.
  joint->user = UberCompositeWord(composite);
  joint->removalCallback = &OnUberJointRemoved;
  return joint;
}

void GameUberJointParts::FreeJoint(void* joint) {
  PhysicsJoint* physics = AsUberJoint(joint);
  if (physics == nullptr) return;
  // The list has let go already: the world's removal must not report it broken.
  physics->user = nullptr;
  physics->removalCallback = nullptr;
  if (PhysicsWorld* world = JointWorld()) world->FreeJoint(physics);
}

void* GameUberJointParts::CreateCoupling(void* first, void* second, float ratio) {
  PhysicsWorld* world = JointWorld();
  if (world == nullptr || first == nullptr || second == nullptr) return nullptr;
  PhysicsJoint* gear = world->AllocJoint();
  if (gear == nullptr) return nullptr;
  gear->SetupGear(AsUberJoint(first), AsUberJoint(second), ratio);
  // The gear reports to whatever the first joint reports to, so couple joints before either is
  // freed: FreeJoint clears the word and callback copied here.
  gear->user = AsUberJoint(first)->user;
  gear->removalCallback = AsUberJoint(first)->removalCallback;
  return gear;
}

UberCouplingState GameUberJointParts::ReadCoupling(void* joint) {
  UberCouplingState state;
  const PhysicsJoint* gear = AsUberJoint(joint);
  if (gear == nullptr) return state;
  // This keeps the masked flag bit, not a 0 or 1, so readers must test it against zero, as
  // WriteCoupling does.
  state.engagedWord = gear->flags & PhysicsJoint::kGearEngaged;
  // The ratio travels as its raw bits, so a saved state written back restores exactly the same
  // float, with no conversion to an integer on the way.
  std::memcpy(&state.ratioWord, &gear->jointParams[kGearRatioParameter], sizeof(state.ratioWord));
  gear->GetGearReferences(&state.accumulated[0], &state.accumulated[1]);
  return state;
}

void GameUberJointParts::WriteCoupling(void* joint, const UberCouplingState& state) {
  PhysicsJoint* gear = AsUberJoint(joint);
  if (gear == nullptr) return;
  std::memcpy(&gear->jointParams[kGearRatioParameter], &state.ratioWord, sizeof(state.ratioWord));
  gear->jointParams[0] = state.accumulated[0];
  gear->jointParams[1] = state.accumulated[1];
  if (state.engagedWord != 0) {
    gear->EngageGear();
  } else {
    gear->DisengageGear();
  }
}

float GameUberJointParts::SideDisplacement(void* joint, bool sideB) {
  const PhysicsJoint* gear = AsUberJoint(joint);
  if (gear == nullptr) return 0.0f;
  // Side A pairs with linked joint 0 and side B with linked joint 1; the flag and the index must
  // be chosen together. A side that is not flagged as a slider, or has no linked joint, measures
  // 0.
  const uint32_t slider = sideB ? PhysicsJoint::kGearSliderB : PhysicsJoint::kGearSliderA;
  const PhysicsJoint* driver = gear->linkedJoints[sideB ? 1 : 0];
  if ((gear->flags & slider) == 0 || driver == nullptr) return 0.0f;
  Vector3 anchor;
  driver->GetAnchorBWorld(&anchor);
  // Projects the world anchor on the driver's third axis: an anchor at (3, 4, 0) with an axis of
  // (0, 1, 0) gives 4. The result is signed and counted from the world origin, not from the
  // joint's rest position.
  return Dot3(anchor, driver->AxisBWorld(2));
}

uint8_t GameUberJointParts::JointType(void* joint) { return joint != nullptr ? AsUberJoint(joint)->kind : 0; }

// Both outputs are cleared first, so a kind that has only one of the measures, or none, leaves the
// other at 0.
void GameUberJointParts::Measure(void* joint, float& linear, float& angular) {
  linear = angular = 0.0f;
  const PhysicsJoint* j = AsUberJoint(joint);
  if (j == nullptr) return;
  switch (static_cast<JointKind>(j->kind)) {
    case JointKind::kHinge:
      angular = std::fabs(j->AngleAboutA3());
      break;
    case JointKind::kCylinder:
      linear = std::fabs(j->OffsetAlongB3());
      angular = std::fabs(j->AngleAboutA3());
      break;
    case JointKind::kSlider:
      linear = std::fabs(j->OffsetAlongB3());
      break;
    case JointKind::kPlanar:
      linear = std::fabs(j->OffsetAlongA(1));
      angular = j->AngleAboutA3();
      break;
    case JointKind::kBall:
      angular = j->GetSeparation().Length();
      break;
    case JointKind::kUniversal:
      // Two angles share one threshold, so the larger magnitude counts: -0.5 and 0.3 give 0.5.
      angular = std::max(std::fabs(j->AngleAboutA2()), std::fabs(j->AngleAboutB3()));
      break;
    case JointKind::kSlidingUniversal:
      linear = std::fabs(j->OffsetAlongA(2));
      angular = std::max(std::fabs(j->AngleAboutA3()), std::fabs(j->AngleAboutB1()));
      break;
    case JointKind::kOrientationLock:
      linear = j->GetSeparation().Length();
      break;
    default:
      break;
  }
}

Vector3 GameUberJointParts::WorldAnchor(void* joint, bool sideB) {
  Vector3 out = {};
  const PhysicsJoint* j = AsUberJoint(joint);
  if (j == nullptr) return out;
  if (sideB) {
    j->GetAnchorBWorld(&out);
  } else {
    j->GetAnchorAWorld(&out);
  }
  return out;
}

// Unlike Measure, this keeps the sign, so the two directions of travel can be told apart. A
// cylinder answers with its offset and not its angle; kinds other than cylinder, slider and hinge
// answer 0.
float GameUberJointParts::JointValue(void* joint) {
  const PhysicsJoint* j = AsUberJoint(joint);
  if (j == nullptr) return 0.0f;
  switch (static_cast<JointKind>(j->kind)) {
    case JointKind::kCylinder:
    case JointKind::kSlider:
      return j->OffsetAlongB3();
    case JointKind::kHinge:
      return j->AngleAboutA3();
    default:
      return 0.0f;
  }
}

float GameUberJointParts::RestLength(void* joint) {
  constexpr int kLengthParameter = 4;  // where the rope's and pulley's length is kept
  return joint != nullptr ? AsUberJoint(joint)->jointParams[kLengthParameter] : 0.0f;
}

// The record's layout is not checked here: the caller must pass the record that matches the kind.
// Kinds other than motor and limit are ignored.
void GameUberJointParts::ApplyRecord(void* joint, UberJointRecordKind kind, const void* record) {
  if (joint == nullptr || record == nullptr) return;
  if (kind == UberJointRecordKind::kMotor) ApplyJointMotors(*AsUberJoint(joint), record);
  if (kind == UberJointRecordKind::kLimit) ApplyJointLimits(*AsUberJoint(joint), record);
}

void GameUberJointParts::SetMotorEnabled(void* joint, int32_t axis, bool enabled) {
  PhysicsJoint* j = AsUberJoint(joint);
  if (j == nullptr) return;
  // An axis of -1 switches every axis. Any other axis must lie in 0 to kJointAxes - 1 and is
  // otherwise ignored; the sign is tested before the cast, which would turn a negative axis into a
  // huge index.
  if (axis != kEveryMotorAxis) {
    if (axis >= 0 && static_cast<uint32_t>(axis) < kJointAxes) j->SetMotorEnabled(static_cast<uint32_t>(axis), enabled);
    return;
  }
  for (uint32_t each = 0; each < kJointAxes; ++each) j->SetMotorEnabled(each, enabled);
}

// Only couplings (gears) engage; the engaged bit means nothing to the other kinds.
void GameUberJointParts::SetEngaged(void* joint, bool engaged) {
  PhysicsJoint* gear = AsUberJoint(joint);
  if (gear == nullptr || gear->kind != static_cast<uint8_t>(JointKind::kGear)) return;
  if (engaged) {
    gear->EngageGear();
  } else {
    gear->DisengageGear();
  }
}

bool GameUberJointParts::HasBody(const Instance& instance) { return UberSectionBody(&instance) != nullptr; }

Vector3 GameUberJointParts::BodyVelocity(const Instance* instance) {
  const PhysicsBody* body = UberSectionBody(instance);
  return body != nullptr ? body->linearVelocity : Vector3{};
}

void GameUberJointParts::WakeBody(Instance& instance) {
  if (PhysicsBody* body = UberSectionBody(&instance)) body->Wake();
}

Vector3 GameUberJointParts::MarkerPosition(const UberMarkerRef& marker) {
  if (marker.modelOf == nullptr) return {};
  // The placing instance, when given, supplies both the transform and the model the marker is
  // looked up on; modelOf serves only as the fallback, yet it must be set or the result is the
  // zero vector. The cast is needed because the frame lookup takes a mutable instance.
  Instance& placer = const_cast<Instance&>(marker.placedBy != nullptr ? *marker.placedBy : *marker.modelOf);
  const Vector3 t = UberMarkerFrame(placer, marker.group, marker.index).GetTranslation();
  return Vector3{t.x, t.y, t.z, 0.0f};
}

}  // namespace zyn
