// The rigid-body objects' atoms handled as pieces: hidden and shown by index and read back as
// the save writer reads them, faded out, and taken out of the world; let go by their last
// joint, launched and faded out by their definitions; found, destroyed, removed, damaged and
// pushed by the object's messages.

#include "game/components/parts/PieceAtomParts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/sound/PhysicsSoundManager.h"
#include "game/components/parts/PartList.h"
#include "game/components/parts/PieceDefinitions.h"
#include "game/components/parts/PieceMessages.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace piece_atom_parts_test {

/// Keeps the fade values set, by instance.
class AtomFades final : public RenderNeighbour {
 public:
  SkinOverlay* CreateSkinOverlay(Instance&, uint32_t, const uint8_t[4]) override { return nullptr; }
  void DestroySkinOverlay(SkinOverlay*) override {}
  void SetSkinOverlayChannel(SkinOverlay&, uint32_t, int32_t, float) override {}
  void StopEffects(Instance&, int32_t) override {}
  bool FindEffectFade(Instance&, float&) override { return false; }
  // Keeps the last fade set for an instance, so a test can read back the value after the call.
  void SetEffectFade(Instance& instance, float fade) override { fades[&instance] = fade; }
  std::map<Instance*, float> fades;
};

/// A game clock the test sets.
class AtomClock final : public FamilyGameParts {
 public:
  // Stands still until a test moves `now`, so waits can be checked to the millisecond.
  uint32_t GameTimeMs() override { return now; }
  uint32_t LastFrameMs() override { return 33; }
  void LightOn(Instance&) override {}
  void LightOff(Instance&) override {}
  void StepStateTimers(Instance&, float) override {}
  void StepSecondTimer(Instance&) override {}
  bool RunLightOperation(Instance&, uintptr_t, int32_t, int32_t) override { return false; }
  void StepLayeredAnimation(Instance&) override {}
  void StepInstanceAnimation(Instance&, float) override {}
  void UpdateNavigation(Instance&) override {}
  uint32_t now = 0;
};

// Everything not set here stays zero or null: no damage filter, no damage states and no fade
// frames. Tests that need a filter or a damage state add it to `definitions_` themselves.
PieceDefinition AtomDefinition(uint8_t id, uint16_t untilFade, uint16_t hitPoints) {
  PieceDefinition definition = {};
  definition.pieceId = id;
  definition.framesUntilFade = untilFade;
  definition.hitPoints = hitPoints;
  definition.takesDamage = 1;
  definition.destroyedAnim = 255;
  return definition;
}

// Loaded records hold 32-bit words: the filter and its list live where data would.
const uint32_t g_listedSource[] = {4242};
// Has static storage because a definition keeps only a pointer to its filter.
const PieceDamageFilter g_listedOnly = {1, g_listedSource, PieceDamageFilter::kListedOnly};

// A list of one state. Index 0 is the only valid request, and its last value, 12, is the number
// the player's log shows when the state is applied.
const PieceDamageState g_cracked[] = {{50.0f, 0, 12}};

// The state keeps each atom's piece record as the raw bytes of a `RigidBodyAtomMode`. Copying them
// with memcpy reads them without aliasing one type as the other. The result is a copy, so a change
// has to be copied back, as `LaunchBoth` does.
PieceRecord RecordOf(const RigidBodyAtomMode& mode) {
  PieceRecord record;
  std::memcpy(&record, &mode, sizeof(record));
  return record;
}

class PieceAtomPartsTest : public testing::Test {
 protected:
  // Builds the drawable and collide tables anew, then fills slots 0 and 1 with instances 20 and
  // 21. The tables have to be ready before the loop creates components in them.
  PieceAtomPartsTest() {
    DrawableTable().Construct("DrawableArray");
    InitCollideComponentArray();
    for (uint32_t i = 0; i < 2; ++i) {
      Instance& atom = scene_.world.Add(20 + i);
      InstanceDrawable::Create(atom);
      CreateCollideComponent(atom.handle.slotIndex, atom.handle.uniqueId, nullptr);
      state_.atoms[i] = &atom;
    }
    state_.atomCount = 2;
  }
  // Slots that a test emptied are skipped, since their instances may already have left the world.
  // The body runs before `scene_` is destroyed, so the atoms still in their slots can be used
  // here.
  ~PieceAtomPartsTest() override {
    for (Instance* atom : state_.atoms) {
      if (atom != nullptr) RemoveCollideComponent(atom->handle.slotIndex, atom->handle.uniqueId);
    }
    InitCollideComponentArray();
    DrawableTable().Construct("DrawableArray");
  }

  /// Atom `i` is let go by its collision, so that it can leave the world.
  Instance& Loosen(uint32_t i) {
    // The slot in `state_` still names the atom afterwards; only the call under test is meant to
    // empty it.
    Instance& atom = *state_.atoms[i];
    RemoveCollideComponent(atom.handle.slotIndex, atom.handle.uniqueId);
    return atom;
  }
  /// Both atoms launched with `hitPoints` each.
  void LaunchBoth(int16_t hitPoints) {
    // `ReleaseAtom` comes first because it writes the record; hit points set before it could be
    // overwritten. The whole record is read, changed in one field and copied back, so the launch
    // state and time stay as they were.
    for (uint32_t i = 0; i < 2; ++i) {
      parts_.ReleaseAtom(object_, state_, i, definitions_);
      PieceRecord record = RecordOf(state_.atomModes[i]);
      record.hitPoints = hitPoints;
      std::memcpy(&state_.atomModes[i], &record, sizeof(record));
    }
  }

  ::test::FamilyScene scene_;
  // Declared before `useClock_`, which refers to it. Members are destroyed in reverse order, so
  // the clock outlives its use as the service.
  AtomClock clock_;
  ScopedService<FamilyGameParts> useClock_{FamilyGamePartsSlot(), clock_};
  // Entry i describes atom i: piece id 7 waits 3 frames before fading and id 8 waits none. The ids
  // differ from the slot indices, so a lookup that confused the two would fail.
  PieceDefinition definitions_[2] = {AtomDefinition(7, 3, 10), AtomDefinition(8, 0, 10)};
  // The instance belongs to `scene_.world`, and `state_` below is built from this reference, so
  // the order of these members matters.
  Instance& object_ = scene_.world.Add(1);
  RigidBodyObjectState state_{object_, RigidBodyFamilyView{}};
  PieceAtomParts parts_;
};

// Only the slot at the given index changes, which is why the other atom is checked as well.
TEST_F(PieceAtomPartsTest, AnAtomIsHiddenAndShownByItsIndexAsThePieceIs) {
  parts_.HideAtom(object_, state_, 1, true);
  EXPECT_FALSE(parts_.AtomHidden(*state_.atoms[0]));
  EXPECT_TRUE(parts_.AtomHidden(*state_.atoms[1]));
  // An empty slot and an index past the atoms are left alone.
  Instance* first = state_.atoms[0];
  // The pointer is put back afterwards, both for the check on the first atom and so that the
  // destructor can remove its collide component.
  state_.atoms[0] = nullptr;
  parts_.HideAtom(object_, state_, 0, true);
  // `kRigidBodyMaxAtoms` is the first index past the slot array.
  parts_.HideAtom(object_, state_, kRigidBodyMaxAtoms, true);
  state_.atoms[0] = first;
  EXPECT_FALSE(parts_.AtomHidden(*first));
  parts_.HideAtom(object_, state_, 1, false);
  EXPECT_FALSE(parts_.AtomHidden(*state_.atoms[1]));
}

TEST_F(PieceAtomPartsTest, AnAtomLetGoFadesOutAndLeavesTheWorld) {
  AtomFades fades;
  ScopedService<RenderNeighbour> useFades(RenderNeighbourSlot(), fades);
  Instance& atom = *state_.atoms[1];
  // Copied by value because the instance is gone after `RemoveAtomInstance`; the slot index and
  // unique id are then used to show that the world no longer finds it.
  const InstanceHandle handle = atom.handle;
  RemoveCollideComponent(handle.slotIndex, handle.uniqueId);
  // The test empties the slot itself, since the two calls below get only the atom and not the
  // state. A pointer left here would lead the destructor to an instance that has been removed.
  state_.atoms[1] = nullptr;
  parts_.FadeOutAtom(atom);
  EXPECT_FLOAT_EQ(fades.fades[&atom], 1.0f);
  parts_.RemoveAtomInstance(atom);
  EXPECT_EQ(FindInstance(handle.slotIndex, handle.uniqueId), nullptr);
}

// The family data's pieces are the default atom-state table: more than the 28 atom slots keep
// the first 28 (logged); pieces that are not word-aligned refuse the data.
TEST(RigidBodyPieceTable, MoreThanTheAtomSlotsKeepTheFirstAndMisalignedPiecesAreRefused) {
  // The pieces follow the head in one block, and `pieceOffset` counts bytes from the start of that
  // block. With 28 slots the block carries 30 pieces.
  struct Data {
    RigidBodyFamilyData head;
    PieceDefinition pieces[kRigidBodyMaxAtoms + 2];
  } data = {};
  data.head.head = ObjectFamilyTag{0, kRigidBodyFamilyId, ObjectFamilyTag::kTag};
  data.head.pieceCount = kRigidBodyMaxAtoms + 2;
  data.head.pieceOffset = offsetof(Data, pieces);
  RigidBodyFamilyView view;
  ASSERT_TRUE(ReadRigidBodyFamilyData(std::as_bytes(std::span(&data, 1)), &view));
  EXPECT_EQ(view.PieceCount(), kRigidBodyMaxAtoms);
  // The table points into the data itself and not to a copy, so the data must outlive the view.
  EXPECT_EQ(view.PieceTable(), static_cast<const void*>(data.pieces));
  // Two bytes further on, the offset is no longer a multiple of four. Nothing else changed, so the
  // refusal comes from the alignment.
  data.head.pieceOffset += 2;
  EXPECT_FALSE(ReadRigidBodyFamilyData(std::as_bytes(std::span(&data, 1)), &view));
}

TEST_F(PieceAtomPartsTest, AnAtomIsHeldWhileALiveJointNamesItAtEitherEnd) {
  // Joint 0 holds atom 0 to the world, joint 1 joins atoms 0 and 1.
  struct Data {
    RigidBodyFamilyData head;
    RigidBodyObjectJointDef joints[2];
  } data = {};
  data.head.head = ObjectFamilyTag{0, kRigidBodyFamilyId, ObjectFamilyTag::kTag};
  data.head.jointDefCount = 2;
  data.head.jointDefOffset = offsetof(Data, joints);
  // Both offsets point just past the joints, at the end of the block, where there is nothing more
  // to read.
  data.head.overrideOffset = data.head.engagementOffset = sizeof(Data);
  data.joints[0].atomA = RigidBodyObjectJointDef::kWorld;
  data.joints[0].atomB = 0;
  data.joints[1].atomA = 0;
  data.joints[1].atomB = 1;
  ASSERT_TRUE(ReadRigidBodyFamilyData(std::as_bytes(std::span(&data, 1)), &state_.data));
  // Never set up, because the test only needs a joint slot that is not null. Which atoms a joint
  // holds comes from the definition with the same index.
  PhysicsJoint joint;
  state_.joints[0] = &joint;
  EXPECT_TRUE(parts_.AtomStillHeld(object_, state_, 0));
  EXPECT_FALSE(parts_.AtomStillHeld(object_, state_, 1));  // joint 1 is gone
  state_.joints[0] = nullptr;
  // The same joint object in slot 1 now counts for atoms 0 and 1, as definition 1 names them.
  state_.joints[1] = &joint;
  EXPECT_TRUE(parts_.AtomStillHeld(object_, state_, 0));
  EXPECT_TRUE(parts_.AtomStillHeld(object_, state_, 1));
  state_.joints[1] = nullptr;
  EXPECT_FALSE(parts_.AtomStillHeld(object_, state_, 0));
}

TEST_F(PieceAtomPartsTest, AnAtomLetGoIsLaunchedAndFadesOutOfItsSlotWhenItsWaitIsOver) {
  AtomFades fades;
  ScopedService<RenderNeighbour> useFades(RenderNeighbourSlot(), fades);
  // Without an atom-state table nothing is launched.
  parts_.ReleaseAtom(object_, state_, 0, nullptr);
  // Mode 0 is the value the state started with, so the call left the record alone.
  EXPECT_EQ(state_.atomModes[0].mode, 0u);
  clock_.now = 1000;
  parts_.ReleaseAtom(object_, state_, 0, definitions_);
  EXPECT_EQ(state_.atomModes[0].mode, static_cast<uint32_t>(PieceState::kLaunched));
  // 3 frames at 30 a second are 100 ms, so 1000 becomes 1100. Three times the clock's 33 ms frame
  // would give 1099, so the wait does not follow the last frame's length.
  EXPECT_EQ(RecordOf(state_.atomModes[0]).time, 1100u);  // 3 frames
  // `ReleaseTest` takes no definitions, so the table reaches it through the state.
  state_.atomStateSet = definitions_;
  Instance& atom = Loosen(0);
  const InstanceHandle handle = atom.handle;
  // One millisecond early the atom must stay; at exactly 1100 the wait counts as over.
  clock_.now = 1099;
  EXPECT_FALSE(parts_.ReleaseTest(object_, state_, 0));
  EXPECT_FALSE(parts_.ReleaseTest(object_, state_, 1));  // never let go
  clock_.now = 1100;
  EXPECT_TRUE(parts_.ReleaseTest(object_, state_, 0));  // no fade frames: out at once
  EXPECT_EQ(state_.atoms[0], nullptr);
  // The record outlasts the atom: the slot is empty, but its mode still says what became of it.
  EXPECT_EQ(state_.atomModes[0].mode, static_cast<uint32_t>(PieceState::kRemoved));
  EXPECT_EQ(FindInstance(handle.slotIndex, handle.uniqueId), nullptr);
  EXPECT_NE(state_.atoms[1], nullptr);
}

TEST_F(PieceAtomPartsTest, AtomMessagesShowFindDestroyAndRemoveOnlyAtomsThatAreThere) {
  AtomFades fades;
  ScopedService<RenderNeighbour> useFades(RenderNeighbourSlot(), fades);
  LaunchBoth(10);
  // A damage state shown on the atom whose definition has it; a state past the list, nothing.
  definitions_[1].damageStates = g_cracked;
  definitions_[1].damageStateCount = 1;
  // State 1 is past the list of one and leaves no log entry; state 0 then gives the two entries
  // expected below. The requests name no single atom, as their first field is -1.
  for (const PieceModelRequest request : {PieceModelRequest{-1, 1}, PieceModelRequest{-1, 0}}) {
    parts_.SetAtomState(object_, state_, &request, definitions_);
  }
  EXPECT_EQ(scene_.player.log, std::vector<std::string>({"play 12 on 0", "mode 1 on 0"}));
  // Found by the definition's id; the record answered is the atom's own.
  PieceLookupRequest lookup = {8, {}};
  parts_.AtomData(object_, state_, &lookup, definitions_);
  EXPECT_EQ(lookup.found.piece, state_.atoms[1]);
  // The answer points into `state_.atomModes` and not at a copy, so a caller that writes through
  // it changes the atom's live record.
  EXPECT_EQ(static_cast<const void*>(lookup.found.record), static_cast<const void*>(&state_.atomModes[1]));
  // Assigning the whole request also clears the earlier answer, so the null below belongs to id 9,
  // which neither definition has.
  lookup = {9, {}};
  parts_.AtomData(object_, state_, &lookup, definitions_);
  EXPECT_EQ(lookup.found.piece, nullptr);
  // Dead: destroyed and fading; an index past the atoms changes nothing.
  parts_.SetAtomDead(object_, state_, 1, definitions_);
  // Index 5 is inside the slot array but past the two atoms in use.
  parts_.SetAtomDead(object_, state_, 5, definitions_);
  EXPECT_EQ(state_.atomModes[1].mode, static_cast<uint32_t>(PieceState::kFading));
  EXPECT_EQ(state_.atomModes[0].mode, static_cast<uint32_t>(PieceState::kLaunched));
  // Removed by index.
  Instance& atom = Loosen(0);
  const InstanceHandle handle = atom.handle;
  // The two bad indices, one below and one just past the 28 slots, go first; index 0 then shows
  // that a valid request still works.
  for (int32_t index : {-1, 28, 0}) parts_.DestroyAtom(object_, state_, &index);
  EXPECT_EQ(state_.atoms[0], nullptr);
  EXPECT_EQ(FindInstance(handle.slotIndex, handle.uniqueId), nullptr);
  EXPECT_NE(state_.atoms[1], nullptr);
}

// Atom 1 goes from 10 to 6 hit points with 4 damage. Atom 0 takes 12 against its 10 and is
// destroyed, which shows as the fading state.
TEST_F(PieceAtomPartsTest, AStruckAtomLosesHitPointsOnlyToDamageItsFilterTakes) {
  LaunchBoth(10);
  definitions_[1].damageFilter = &g_listedOnly;
  DamageMessage damage = {};
  damage.amount = 4.0f;
  damage.kind = 3;
  // `other` names the struck instance, and the atom is found by comparing it with the slots.
  damage.other = state_.atoms[1];
  parts_.Damage(object_, state_, &damage, definitions_);  // a kind the filter refuses
  EXPECT_EQ(RecordOf(state_.atomModes[1]).hitPoints, 10);
  // Only the kind changes between the two calls, so the filter alone decides the outcome.
  damage.kind = 0;
  parts_.Damage(object_, state_, &damage, definitions_);
  EXPECT_EQ(RecordOf(state_.atomModes[1]).hitPoints, 6);
  damage.other = state_.atoms[0];
  damage.amount = 12.0f;
  parts_.Damage(object_, state_, &damage, definitions_);  // no filter: all damage
  EXPECT_EQ(state_.atomModes[0].mode, static_cast<uint32_t>(PieceState::kFading));
  damage.other = &object_;  // not an atom
  parts_.Damage(object_, state_, &damage, definitions_);
  EXPECT_EQ(RecordOf(state_.atomModes[1]).hitPoints, 6);
}

TEST_F(PieceAtomPartsTest, AnAtomInAnotherUnitMovesIntoTheObjectsUnitAndTakesItsIntroRecord) {
  StreamComponent* own = CreateStreamComponent(object_);
  IntroComponent* ownIntro = CreateIntroComponent(object_);
  Instance& atom = *state_.atoms[0];
  StreamComponent* its = CreateStreamComponent(atom);
  IntroComponent* itsIntro = CreateIntroComponent(atom);
  ASSERT_TRUE(own != nullptr && ownIntro != nullptr && its != nullptr && itsIntro != nullptr);
  own->currentUnitId = 7;
  its->currentUnitId = 3;
  // Serves only as an address to compare; the test does not read an `IntroPlacement` through it.
  const IntroPlacement* placement = reinterpret_cast<const IntroPlacement*>(&g_listedSource);
  ownIntro->introRecord = placement;
  parts_.FollowObjectUnit(object_, atom);
  EXPECT_EQ(its->currentUnitId, 7);
  EXPECT_EQ(its->previousUnitId, 3);
  EXPECT_EQ(itsIntro->introRecord, placement);
  // Already in the object's unit: the old unit stays as it was.
  parts_.FollowObjectUnit(object_, atom);
  EXPECT_EQ(its->previousUnitId, 3);
}

TEST_F(PieceAtomPartsTest, ADestroyedJointNoLongerSoundsAndWithoutTheSoundManagerNothingHappens) {
  test::WorldFixture f;
  PhysicsBody* a = test::MakeBox(f.world, 1.0f, test::V(1, 1, 1), test::V(0, 0, 0));
  PhysicsBody* b = test::MakeBox(f.world, 1.0f, test::V(1, 1, 1), test::V(0, 0, 2));
  PhysicsJoint* hinge = f.world.AllocJoint();
  hinge->SetupHinge(a, b, test::V(0, 0, 1), test::V(0, 0, 1));
  // No manager exists yet, so this call has to return without using one.
  parts_.ReleaseJointSound(*hinge);
  PhysicsSoundManager::Create({0, 8, 4, 0});
  PhysicsSoundManager& sounds = *PhysicsSoundManager::Get();
  ASSERT_TRUE(sounds.RegisterJoint(hinge, nullptr, 0));
  parts_.ReleaseJointSound(*hinge);
  // The entry can still be looked up by the joint after the release; only its joint pointer is
  // cleared.
  EXPECT_EQ(sounds.JointEntry(hinge)->joint, nullptr);
  // The manager is global, so it is destroyed here to keep it from reaching later tests.
  PhysicsSoundManager::Destroy();
}

TEST_F(PieceAtomPartsTest, APushMovesTheAtomsBodyAsAPieceIsPushed) {
  ConstructRigidbodyComponentArray();
  PhysicsBody body = {};
  MassProperties mass = {};
  mass.SetSphere(1.0f, 1.0f);
  body.SetMassProperties(mass);
  // Put to sleep so that the test can see the push wake the body.
  body.Sleep();
  Instance& atom = *state_.atoms[0];
  CreateRigidbodyComponent(atom, nullptr)->body = &body;
  PhysicsPushMessage push = {};
  push.impulse = Vector3{2.0f, 0.0f, 0.0f, 0.0f};
  parts_.ExternalForce(object_, atom, &push);
  EXPECT_FALSE(body.IsAsleep());
  // Velocity is impulse over mass: 2 / 1 = 2.
  EXPECT_FLOAT_EQ(body.linearVelocity.x, 2.0f);
  // The body lives on this function's stack, so the component must let go of it before the table
  // is built anew and the body goes out of scope.
  FindRigidbodyComponent(&atom)->body = nullptr;
  ConstructRigidbodyComponentArray();
}

}  // namespace piece_atom_parts_test
}  // namespace zyn
