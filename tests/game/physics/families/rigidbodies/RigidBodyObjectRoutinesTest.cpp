// Rigid-body objects: moving, forces, damage, the per-frame routines, the marker queries and
// the family's registration.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectFamily.h"
#include "tests/game/physics/families/rigidbodies/RigidBodyObjectFixtures.h"

namespace {

using test::RigidBodyFamilyBuilder;
using test::RigidBodyScene;
using zyn::Instance;
using zyn::Vector3;

// Three atoms at x = 0, 20 and 40 under an object at x = 10, with one joint definition between
// atoms 0 and 1. Atom 2 is in no definition, so tests can use it to see effects that a joint could
// not have passed on. The data is declared before the scene so that it is destroyed after it.
struct RoutineScene {
  RoutineScene() {
    data.Joint({.type = 4, .atomA = 0, .atomB = 1});
    // Set before the scene is made, since the scene's constructor serialises the head.
    data.Head().navigation = 1;
    scene = std::make_unique<RigidBodyScene>(data, 3, Vector3{10, 0, 0, 0});
  }
  Instance& Object() { return scene->Object(); }
  zyn::RigidBodyObjectState& State() { return scene->State(); }
  // Calls the handler directly, to keep the result that tells whether the message was consumed.
  bool Send(uint32_t id, const void* data) { return zyn::RigidBodyObject::HandleMessage(Object(), id, data); }

  RigidBodyFamilyBuilder data;
  std::unique_ptr<RigidBodyScene> scene;
};

// The object moves from (10, 0, 0) to (15, 5, 0), so everything shifts by (5, 5, 0): atom 2 goes
// from x = 40 to 45 and body 1 from 20 to 25. Both the instance and the body positions are looked
// at, because they are separate copies.
TEST(RigidBodyObjectRoutines, SettingThePositionCarriesEveryAtomAlong) {
  RoutineScene s;
  const Vector3 to{15, 5, 0, 0};
  s.Send(zyn::kEvActionSetPosition, &to);
  EXPECT_EQ(s.Object().position.x, 15.0f);
  EXPECT_EQ(s.scene->AtomInstance(2).position.x, 45.0f);
  EXPECT_EQ(s.scene->AtomInstance(2).position.y, 5.0f);
  EXPECT_FLOAT_EQ(s.scene->Body(1).position.x, 25.0f);
  EXPECT_FLOAT_EQ(s.scene->Body(1).position.y, 5.0f);
}

TEST(RigidBodyObjectRoutines, NavigationAndAtomRequestsGoToTheirParts) {
  RoutineScene s;
  s.data.Head().obstacleKind = 6;
  // The state reads a view of the built bytes, so a change to the builder's head shows only after
  // a rebuild and a new read. The record counts are unchanged, so the rebuild reuses the same
  // storage.
  s.State().data = [&] {
    zyn::RigidBodyFamilyView view;
    zyn::ReadRigidBodyFamilyData(s.data.Build(), &view);
    return view;
  }();
  s.Send(zyn::kEvInstanceIntroduced, nullptr);
  ASSERT_EQ(s.scene->parts.obstacles.size(), 1u);
  EXPECT_EQ(s.scene->parts.obstacles[0], (std::pair<uint8_t, uint32_t>{6, 0xFFFF}));
  s.Send(zyn::kEvControlUpdateTransforms, nullptr);
  const Vector3 to{0, 0, 0, 0};
  s.Send(zyn::kEvActionSetPosition, &to);
  // The total over the three messages sent so far: the introduction, the transform update and the
  // new position.
  EXPECT_EQ(s.scene->parts.navigationReleases, 2);
  EXPECT_TRUE(s.Send(zyn::kEvActionSetAtomState, nullptr));  // nothing to set
  EXPECT_EQ(s.scene->parts.atomStates, 0);
  // Its contents do not matter to the recording parts, which only count the call; what matters is
  // that the payload is not null.
  const uint32_t request[2] = {};
  s.Send(zyn::kEvActionSetAtomState, request);
  EXPECT_EQ(s.scene->parts.atomStates, 1);
  s.data.Head().knockback[0] = 3;
  s.data.Head().knockback[1] = 4;
  // Reads straight into the state's view, so the knockback numbers 3 and 4 come from the family
  // data and not from the zeroed request.
  zyn::ReadRigidBodyFamilyData(s.data.Build(), &s.State().data);
  s.Send(zyn::kEvGetManualKnockback, request);
  EXPECT_EQ(s.scene->parts.knockback, (std::vector<uint32_t>{3, 4}));
  const Vector3 turn{0, 0, 1.5f, 0};
  s.Send(zyn::kEvActionSetRotation, &turn);
  EXPECT_EQ(s.Object().rotation.z, 1.5f);
  // Messages of nobody's: consumed or not, as the family decides.
  EXPECT_TRUE(s.Send(zyn::kEvObjectEngage, nullptr));
  EXPECT_TRUE(s.Send(zyn::kEvObjectDIDResetAllIcons, nullptr));
  // An id the family does not handle is reported as not consumed.
  EXPECT_FALSE(s.Send(0x0BADF00D, nullptr));
}

TEST(RigidBodyObjectRoutines, ExternalForcesReachTheNamedAtomOrAllOfThemButNeverAnotherInstance) {
  // The push record every sender writes, pushing at a point away from the origin: its
  // instance word, not its point, names the atom.
  RoutineScene s;
  zyn::PhysicsPushMessage push = {};
  // Non-zero on purpose: a handler that took the instance from the leading words of the point
  // would find no atom and fail the first expectation.
  push.point = zyn::Vector3{3.0f, 4.0f, 5.0f, 0.0f};
  push.impulse = zyn::Vector3{0.0f, 0.0f, 1.0f, 0.0f};
  Instance* target = &s.scene->AtomInstance(1);
  push.source = target;
  s.Send(zyn::kEvObjectApplyExternalForces, &push);
  EXPECT_EQ(s.scene->parts.forced, std::vector<Instance*>{target});
  s.scene->parts.forced.clear();
  // With no instance named, the push goes to all three atoms.
  push.source = nullptr;
  s.Send(zyn::kEvObjectApplyExternalForces, &push);
  EXPECT_EQ(s.scene->parts.forced.size(), 3u);
  s.scene->parts.forced.clear();
  // The object itself is not one of its atoms, so naming it reaches none of them; it is not
  // treated as the null case.
  push.source = &s.Object();
  s.Send(zyn::kEvObjectApplyExternalForces, &push);
  EXPECT_TRUE(s.scene->parts.forced.empty());
}

// A clock that a test moves by hand, with a fixed last frame of 33 ms, and counters for the two
// per-frame steps that the process test watches.
class ClockParts final : public zyn::FamilyGameParts {
 public:
  uint32_t GameTimeMs() override { return now; }
  uint32_t LastFrameMs() override { return 33; }
  void LightOn(Instance&) override {}
  void LightOff(Instance&) override {}
  void StepStateTimers(Instance&, float) override {}
  void StepSecondTimer(Instance&) override {}
  bool RunLightOperation(Instance&, uintptr_t, int32_t, int32_t) override { return true; }
  void StepLayeredAnimation(Instance&) override {}
  void StepInstanceAnimation(Instance&, float) override { ++animationSteps; }
  void UpdateNavigation(Instance&) override { ++navigationUpdates; }
  uint32_t now = 5000;
  int animationSteps = 0;
  int navigationUpdates = 0;
};

// The queries read back what the message left in the state: 254 the third word, 255 the index of
// the atom struck, 256 the extra byte, and 253 whether the damage fell within the last frame.
TEST(RigidBodyObjectRoutines, DamageRemembersTimeValueAndTheAtomStruck) {
  RoutineScene s;
  ClockParts clock;
  zyn::ScopedService<zyn::FamilyGameParts> useClock(zyn::FamilyGamePartsSlot(), clock);
  zyn::DamageMessage message{};
  message.thirdWord = 77;
  message.extraByte = 12;
  message.other = &s.scene->AtomInstance(2);
  s.Send(zyn::kEvTakeDamage, &message);
  EXPECT_EQ(s.State().lastDamageTime, 5000u);
  EXPECT_EQ(Instance::Query(&s.Object(), 254), 77u);
  EXPECT_EQ(Instance::Query(&s.Object(), 255), 2u);
  EXPECT_EQ(Instance::Query(&s.Object(), 256), 12u);
  EXPECT_EQ(Instance::Query(&s.Object(), 253), 1u);
  EXPECT_EQ(s.scene->parts.damages, 1);
  // The damage is now 100 ms old, longer than the 33 ms frame, so query 253 turns to 0 while the
  // stored time stays 5000.
  clock.now = 5100;
  EXPECT_EQ(Instance::Query(&s.Object(), 253), 0u);  // not the last frame any more
  // A message naming no instance of the object: no atom, and no damage operation.
  message.other = nullptr;
  s.Send(zyn::kEvTakeDamage, &message);
  // Queries return an unsigned word, so the "no atom" answer has to be cast to a signed type
  // before it compares equal to -1.
  EXPECT_EQ(static_cast<intptr_t>(Instance::Query(&s.Object(), 255)), -1);
  EXPECT_EQ(s.scene->parts.damages, 1);
}

TEST(RigidBodyObjectRoutines, TheValueOfADamageMessageAsSendersBuildItIsZeroWhateverTheRingHeld) {
  RoutineScene s;
  ClockParts clock;
  zyn::ScopedService<zyn::FamilyGameParts> useClock(zyn::FamilyGamePartsSlot(), clock);
  // Earlier records left their bytes all over the ring.
  std::memset(const_cast<uint8_t*>(zyn::QueryScratchBuffer::Start()), 0xEE, zyn::QueryScratchBuffer::kSize);
  zyn::DamageMessage* message = zyn::MakeDamageMessage(nullptr, 25.0f, 1, 1, 0, nullptr, nullptr,
                                                       zyn::kDamageExtraByte, nullptr);
  s.Send(zyn::kEvTakeDamage, message);
  // The amount of 25 passed to the builder is not what this query reports; it reads the third
  // word, which the builder leaves at zero.
  EXPECT_EQ(Instance::Query(&s.Object(), 254), 0u);
  EXPECT_EQ(Instance::Query(&s.Object(), 256), 255u);
}

TEST(RigidBodyObjectRoutines, TheProcessStepsTheAnimationUntilAStopIsAsked) {
  RoutineScene s;
  ClockParts clock;
  zyn::ScopedService<zyn::FamilyGameParts> useClock(zyn::FamilyGamePartsSlot(), clock);
  // No animation has been asked for yet, so this pass updates navigation only.
  zyn::RigidBodyObject::Process(s.Object());
  EXPECT_EQ(clock.animationSteps, 0);
  EXPECT_EQ(clock.navigationUpdates, 1);
  // Even without a payload this message marks an animation as playing, and the next pass steps it.
  s.Send(zyn::kEvActionPlayHostAnimation, nullptr);
  zyn::RigidBodyObject::Process(s.Object());
  EXPECT_EQ(clock.animationSteps, 1);
  // The request takes effect at the end of a pass: the pass that sees it still steps once, making
  // two steps, then stops the animation. The pass after that adds none.
  s.State().stateFlags |= zyn::RigidBodyObjectState::kStopAnimationRequest;
  zyn::RigidBodyObject::Process(s.Object());
  EXPECT_EQ(clock.animationSteps, 2);
  EXPECT_EQ(s.scene->parts.stops, 1);
  zyn::RigidBodyObject::Process(s.Object());
  EXPECT_EQ(clock.animationSteps, 2);
}

TEST(RigidBodyObjectRoutines, SyncingAtomsSetsTheModeBitAndWakesTheObjectAfterARelease) {
  RoutineScene s;
  // Atom 1 starts with the flag set and a mode of 1, and atom 0 keeps its initial mode. The sync
  // must therefore change the bit in both directions, clearing it on atom 1 and setting it on atom
  // 0.
  s.State().atomModes[1].mode = 1;
  zyn::FindRigidbodyComponent(&s.scene->AtomInstance(1))->flags = 1;
  // A wake-up message carrying 0 puts the bodies to sleep, which makes a later wake visible.
  s.Send(zyn::kEvObjectRigidBodyWakeUp, zyn::AsMessageData(0));
  zyn::RigidBodyObject::SyncAtoms(s.Object(), s.State(), true);
  EXPECT_EQ(zyn::FindRigidbodyComponent(&s.scene->AtomInstance(0))->flags & 1u, 1u);
  EXPECT_EQ(zyn::FindRigidbodyComponent(&s.scene->AtomInstance(1))->flags & 1u, 0u);
  EXPECT_TRUE(s.scene->Body(0).IsAsleep());  // nothing released: no wake
  s.scene->parts.releaseOnTest[2] = 1;
  // The last argument allows releases: with false, atom 2 stays although its release test would
  // say yes.
  zyn::RigidBodyObject::SyncAtoms(s.Object(), s.State(), false);
  EXPECT_NE(s.State().atoms[2], nullptr);  // not asked to release
  zyn::RigidBodyObject::SyncAtoms(s.Object(), s.State(), true);
  EXPECT_EQ(s.State().atoms[2], nullptr);
  EXPECT_FALSE(s.scene->Body(0).IsAsleep());  // woken by the object's own message
}

// Model i belongs to atom i, and the searches take the first model that has the marker and whose
// atom is still present. Query 231 fills in a position, 347 returns the atom's address and 232
// tests flag bits.
TEST(RigidBodyObjectRoutines, MarkersAreSearchedModelByModelWithTheirAtomsSegments) {
  RoutineScene s;
  test::FakeInstanceLinks& links = s.scene->multibody.links;
  links.models = {{{0, Vector3{1, 0, 0, 0}, 5}}, {{0, Vector3{2, 0, 0, 0}, 8}}, {{0, Vector3{3, 0, 0, 0}, 8, 0x8004}}};
  links.segments[0].BuildTranslation(Vector3{0, 0, 100, 0});
  zyn::MarkerPositionQuery query{Vector3{}, 8};
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 231, &query), 1u);
  // Marker 8 is first found in model 1 at (2, 0, 0); the segment's translation of 100 along z
  // gives (2, 0, 100).
  EXPECT_EQ(query.position.x, 2.0f);
  EXPECT_EQ(query.position.z, 100.0f);
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 347, zyn::AsMessageData(8)),
            reinterpret_cast<uintptr_t>(&s.scene->AtomInstance(1)));
  s.State().atoms[1] = nullptr;  // model 1's atom is gone: model 2 answers
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 347, zyn::AsMessageData(8)),
            reinterpret_cast<uintptr_t>(&s.scene->AtomInstance(2)));
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 231, &query), 1u);
  EXPECT_EQ(query.position.x, 3.0f);
  zyn::MarkerPositionQuery missing{Vector3{-1, -1, -1, 0}, 99};
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 231, &missing), 0u);
  // A search that finds nothing returns 0 and leaves the caller's position untouched.
  EXPECT_EQ(missing.position.x, -1.0f);
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 347, zyn::AsMessageData(99)), 0u);
  // Flag bits of any model's markers, the argument taken modulo 32.
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 232, zyn::AsMessageData(2)), 1u);
  // The flags 0x8004 have bits 2 and 15 set. An argument of 47 becomes 47 mod 32 = 15 and hits; 3
  // and 16 name clear bits.
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 232, zyn::AsMessageData(47)), 1u);
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 232, zyn::AsMessageData(3)), 0u);
  EXPECT_EQ(Instance::QueryWithData(&s.Object(), 232, zyn::AsMessageData(16)), 0u);
}

TEST(RigidBodyObjectRoutines, TheMarkedSphereOffsetIsTheLastMarkedSphereFromTheObject) {
  RoutineScene s;
  const auto* none = reinterpret_cast<const Vector3*>(Instance::Query(&s.Object(), 229));
  // Without a marked sphere the query still returns a readable vector, with x at zero, so callers
  // need no null check for that case.
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->x, 0.0f);
  test::CollisionSetBuilder set;
  // Marked spheres are those with neverShape. The first would give x = 1 - 10 = -9 and the
  // unmarked middle one -6, so only the choice of the last gives the expected 10.
  set.Sphere({.centre = {1, 2, 3, 0}, .radius = 1, .neverShape = true})
      .Sphere({.centre = {4, 0, 0, 0}, .radius = 1})
      .Sphere({.centre = {20, 0, 6, 0}, .radius = 1, .neverShape = true});
  s.scene->multibody.links.Of(s.Object()).sets.push_back(set.Build());
  // An identity segment leaves the sphere centres as they are, so the object's position is all
  // that gets subtracted.
  s.scene->multibody.links.segments[0].SetIdentity();
  const auto* offset = reinterpret_cast<const Vector3*>(Instance::Query(&s.Object(), 229));
  EXPECT_EQ(offset->x, 10.0f);  // 20 less the object's 10
  EXPECT_EQ(offset->z, 6.0f);
}

TEST(RigidBodyObjectRoutines, TheFamilyRegistersItsProcessQueryAndMessageRoutines) {
  const uint32_t familiesBefore = zyn::GetObjectFamilyCount();
  const zyn::ObjectFamilyHandlers* before = zyn::FindObjectFamily(zyn::kRigidBodyFamilyId);
  // A copy, not the pointer, because registering the family again may overwrite the entry it
  // points to.
  const zyn::ObjectFamilyHandlers saved = before != nullptr ? *before : zyn::ObjectFamilyHandlers{};
  zyn::RegisterRigidBodyObjectFamily();
  const zyn::ObjectFamilyHandlers* handlers = zyn::FindObjectFamily(zyn::kRigidBodyFamilyId);
  ASSERT_NE(handlers, nullptr);
  EXPECT_EQ(handlers->query, &zyn::RigidBodyObject::Query);
  EXPECT_NE(handlers->update, nullptr);
  EXPECT_NE(handlers->message, nullptr);
  RoutineScene s;
  // Sends through the registered routine rather than the class, which shows that the entry reaches
  // the real handler.
  handlers->message(&s.Object(), zyn::kEvObjectRigidBodySetSplineState, zyn::AsMessageData(3));
  EXPECT_EQ(s.State().splineMode, 3);
  // Leave the registry as it was found.
  if (familiesBefore == 0) zyn::ClearObjectFamilies();
  else zyn::RegisterObjectFamily(zyn::kRigidBodyFamilyId, saved);
}

}  // namespace
