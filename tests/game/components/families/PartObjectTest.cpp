// Part objects: the definition reader, hits counted to the hits needed, a delayed trigger's
// fire time and shake duration, contacts too slow to count, hits after release, the saved
// record written and restored (with broken records), hidden parts kept hidden through it, and
// the messages that destroy or look up one part.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "game/components/families/partobject/PartObjectCommands.h"
#include "game/components/families/partobject/PartObjectData.h"
#include "game/components/families/partobject/PartObjectMessages.h"
#include "game/components/families/partobject/PartObjectSave.h"
#include "game/components/families/partobject/PartObjectTriggers.h"
#include "game/components/parts/PieceMessages.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/components/parts/PieceVisibility.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectEvents.h"
#include "game/physics/FamilyState.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/game/components/families/FamilyFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietServices.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/objects/PartObjectRecordWriter.h"

namespace zyn {
namespace part_object_test {

using ::test::V;

/// Every contact has the strength the test sets.
class StrengthClient final : public ::test::QuietMultibodyClient {
 public:
  float ComputeContactImpulse(const ContactPoint&) override { return strength; }
  float strength = 0.0f;
};

// Static so that the definition's 32-bit words can name them.
PartTriggerAction g_actions[3];
// Shared by all the tests and changed by some of them; the fixture's constructor writes every
// entry anew, so no change carries over into the next test.
TriggerDefinition g_triggers[3];
PieceDefinition g_parts[2];

// Fields not named here stay zero, so an action built this way has no flags and no shake until a
// test adds them.
PartTriggerAction Action(uint16_t id, uint16_t kind, int32_t delay) {
  PartTriggerAction action = {};
  action.id = id;
  action.kind = kind;
  action.releaseAnim = 255;
  action.armedAnim = 255;
  action.delayFrames = delay;
  return action;
}

class PartObjectTest : public testing::Test {
 protected:
  // Builds an unreleased object with two parts and three triggers, where trigger i carries action
  // i. Trigger 0 is the one that hits and contacts can match. Triggers 1 and 2 have no flags, so
  // tests fire their delayed actions by hand through FireTrigger, unless a test gives them flags
  // first.
  PartObjectTest() {
    ConstructRigidbodyComponentArray();
    g_actions[0] = Action(7, PartTriggerAction::kRelease, 0);
    g_actions[1] = Action(8, PartTriggerAction::kDelayedRelease, 30);
    g_actions[2] = Action(9, PartTriggerAction::kDelayedRelease, 30);
    g_actions[2].flags = PartTriggerAction::kShakeDuration;
    g_actions[2].duration = 0;  // shorter than the delay
    for (uint32_t i = 0; i < 3; ++i) {
      g_triggers[i] = {};
      g_triggers[i].action = reinterpret_cast<const uint8_t*>(&g_actions[i]);
    }
    g_triggers[0].flags = TriggerDefinition::kAnyoneKind6 | TriggerDefinition::kContact;
    // The contact test works around this limit: a strength of exactly 10 is refused and one of
    // magnitude 10.5 is taken.
    g_triggers[0].strengthThreshold = 10.0f;
    for (PieceDefinition& part : g_parts) {
      part = {};
      part.hitPoints = 5;
      part.destroyedAnim = 255;
    }
    definition_.head = {0, static_cast<uint16_t>(kPartObjectFamily), ObjectFamilyTag::kTag};
    definition_.hitsNeeded = 3;
    definition_.partCount = 2;
    definition_.parts = g_parts;
    definition_.triggerCount = 3;
    definition_.triggers = g_triggers;
    object_ = &scene_.world.Add(1);
    for (uint32_t i = 0; i < 2; ++i) {
      Instance& part = scene_.world.Add(10 + i);
      // The two boxes are equal, at x 0 and x 1 and both at z 5. The mass test relies on their
      // being equal, since it scales one of them and then checks the ratio.
      PhysicsBody* body = ::test::MakeBox(physics_.world, 1.0f, V(1, 1, 1), V(static_cast<float>(i), 0, 5));
      CreateRigidbodyComponent(part, nullptr)->body = body;
      state_.parts.pieces[i] = &part;
    }
    state_.parts.count = 2;
    state_.definition = &definition_;
    // The count runs down from here: 3 needed, so the third accepted hit brings it to 0 and arms
    // the trigger.
    state_.hitsLeft = definition_.hitsNeeded;
    // Saved places are relative to this point, so a part at z 6 is saved with z 5.
    state_.origin = V(0, 0, 1);
  }
  // The bodies belong to the world in physics_, so each component forgets its body before the
  // component array is rebuilt. A null piece is skipped, but a piece still in the list must have
  // its rigid-body component, because the result of the lookup is used unchecked. A test that
  // empties a slot while the instance keeps its body has to put the piece back.
  ~PartObjectTest() override {
    for (Instance* part : state_.parts.pieces) {
      if (part != nullptr) FindRigidbodyComponent(part)->body = nullptr;
    }
    ConstructRigidbodyComponentArray();
  }
  // Every hit lands at (1, 2, 3) and carries the words 1, 2, 3, so tests can tell where a stored
  // value came from: a trigger point y of 2 or a third record word of 3.
  static PartHit Hit(uint32_t kind) { return {{kind, false, {}, {}}, nullptr, V(1, 2, 3), true, {1, 2, 3}}; }

  ::test::FamilyScene scene_;
  StrengthClient physicsClient_;
  ScopedService<MultibodySystem> useClient_{MultibodyClientSlot(), physicsClient_};
  ::test::WorldFixture physics_;
  PartObjectDefinition definition_ = {};
  PartObjectState state_;
  Instance* object_ = nullptr;
};

TEST_F(PartObjectTest, TheReaderRefusesBrokenDefinitions) {
  // Copies the definition into a plain byte buffer cut to the given size, so the pointers inside
  // it keep their values while the lists they name stay outside the buffer.
  const auto read = [](const PartObjectDefinition& d, size_t size) {
    PartObjectDefinition out = {};
    const char* why = nullptr;
    std::vector<std::byte> bytes(sizeof d);
    std::memcpy(bytes.data(), &d, sizeof d);
    bytes.resize(size);
    return ReadPartObjectDefinition(bytes, &out, &why);
  };
  EXPECT_FALSE(read(definition_, sizeof definition_)) << "its lists lie outside the bytes read";
  // With both counts at zero the reader accepts the record although the list pointers are still
  // set and lie outside the bytes: an empty list's address does not matter.
  PartObjectDefinition alone = definition_;
  alone.partCount = 0;
  alone.triggerCount = 0;
  EXPECT_TRUE(read(alone, sizeof alone));
  // One byte less than the fixed part is already too short, even with no lists to follow.
  EXPECT_FALSE(read(alone, sizeof alone - 1));
  PartObjectDefinition broken = definition_;
  broken.head.familyId = 29;
  EXPECT_FALSE(read(broken, sizeof broken));
  broken = definition_;
  broken.partCount = -1;
  EXPECT_FALSE(read(broken, sizeof broken));
  broken = definition_;
  broken.parts = nullptr;
  EXPECT_FALSE(read(broken, sizeof broken));
  broken = definition_;
  broken.triggerCount = kMaxPartTriggers + 1;
  EXPECT_FALSE(read(broken, sizeof broken));
  broken = definition_;
  broken.partCount = 40;  // beyond the part list: the users take 28
  state_.definition = &broken;
  // The count is cut to the part list's capacity, so a loop over the definitions cannot run past
  // the pieces and records arrays. Only the span's size may be looked at here, since g_parts has
  // two entries.
  EXPECT_EQ(state_.PartDefinitions().size(), PartList::kCapacity);
}

// A hit that no trigger takes must not use up the count. The kind 2 hit comes first, and the
// arming still needs three hits of kind 6 after it: 3, 2, 1, 0.
TEST_F(PartObjectTest, AHitTriggerArmsOnTheThirdAcceptedHit) {
  EXPECT_FALSE(HitPartObject(*object_, state_, Hit(2), nullptr));  // no trigger takes kind 2
  EXPECT_TRUE(HitPartObject(*object_, state_, Hit(6), nullptr));
  EXPECT_TRUE(HitPartObject(*object_, state_, Hit(6), nullptr));
  EXPECT_EQ(state_.pendingAction, nullptr);
  EXPECT_TRUE(HitPartObject(*object_, state_, Hit(6), nullptr));
  // The last hit only marks the action as pending. The release itself waits for the next
  // ProcessPartObjectTriggers, so nothing lets go in the middle of handling a hit.
  EXPECT_EQ(state_.pendingAction, &g_actions[0]);
  EXPECT_FLOAT_EQ(state_.triggerPoint.y, 2.0f);
  EXPECT_EQ(state_.hitRecord[2], 3u);
  // Query 255 reads back the hit record's third word, which is 3 from Hit().
  EXPECT_EQ(PartObjectQuery(state_, 255, {}), 3u) << "the hit record's readings";
  EXPECT_EQ(PartObjectQuery(state_, 256, {}), PartObjectState::kNoPart);
  ProcessPartObjectTriggers(*object_, state_, 100, 1.0f / 30.0f);
  EXPECT_TRUE(state_.Released());
  EXPECT_EQ(state_.parts.records[1].state, PieceState::kLaunched);
  // The release fills the part records from the definition: both parts are defined with 5 hit
  // points, and the record now holds that 5 as its own running count.
  EXPECT_EQ(state_.parts.records[1].hitPoints, 5);
  // Released: hits go to the parts and arm nothing.
  state_.pendingAction = nullptr;
  // The pending action was cleared by hand above, so a released object that still armed on hits
  // would show here as a new pending action.
  EXPECT_FALSE(HitPartObject(*object_, state_, Hit(6), nullptr));
  EXPECT_EQ(state_.pendingAction, nullptr);
}

// A delayed release goes through an armed phase with a fire time in milliseconds. The delay is
// counted in frames of a thirtieth of a second: 30 frames are 1000 ms, so firing at 5000 gives a
// fire time of 6000.
TEST_F(PartObjectTest, ADelayedTriggerFiresAfterASecondOrDisarmsWhenItsShakeEnds) {
  FireTrigger(*object_, state_, g_actions[1], false, 5000);
  EXPECT_TRUE(state_.Armed());
  EXPECT_EQ(state_.fireTime, 6000u);
  // The comparison is strict: at exactly 6000 the object is still armed, and one millisecond later
  // it releases.
  ProcessPartObjectTriggers(*object_, state_, 6000, 1.0f / 30.0f);
  EXPECT_FALSE(state_.Released());
  ProcessPartObjectTriggers(*object_, state_, 6001, 1.0f / 30.0f);
  EXPECT_TRUE(state_.Released());

  // A second state, because the first is already released. It has no parts, which is enough to
  // follow the arming and disarming.
  PartObjectState other;
  other.definition = &definition_;
  FireTrigger(*object_, other, g_actions[2], false, 5000);
  ASSERT_TRUE(other.Armed());
  // The action's shake duration is 0, so a single step of 0.1 s is past its end and disarms the
  // trigger, long before the fire time of 6000.
  ProcessPartObjectTriggers(*object_, other, 5100, 0.1f);  // 0.1 s of shake beyond a duration of 0
  EXPECT_FALSE(other.Armed());
  // The clock is now beyond the old fire time, so a trigger that had merely looked disarmed would
  // release here.
  ProcessPartObjectTriggers(*object_, other, 7000, 0.1f);
  EXPECT_FALSE(other.Released());
}

TEST_F(PartObjectTest, ReleasedPartsShareTheDefinitionsValueAsTheirMass) {
  // A list of the second part alone, so that ScalePieceMasses triples that part and leaves the
  // first as it was. The masses are then in the ratio 1 to 3.
  PartList second = {};
  second.pieces[0] = state_.parts.pieces[1];
  second.count = 1;
  ScalePieceMasses(second, 3.0f);
  // The value is spread by one common factor: shares of 1 and 3 make 4 in all, so a value of 8
  // gives the parts 2 and 6. state_ points at definition_, so the change counts for the release
  // below.
  definition_.distributedValue = 8.0f;
  FireTrigger(*object_, state_, g_actions[0], false, 0);
  ASSERT_TRUE(state_.Released());
  EXPECT_FLOAT_EQ(TotalPieceMass(state_.parts), 8.0f);
  EXPECT_FLOAT_EQ(PieceBody(state_.parts.pieces[1])->mass, 6.0f) << "the parts keep their ratios";
  // Without a value the masses stay as they are.
  PartObjectState other;
  other.definition = &definition_;
  // The copied list names the same instances and bodies, so the total starts at the 8 set by the
  // first release; a value of 0 must leave that alone and not bring the masses to zero.
  other.parts = state_.parts;
  definition_.distributedValue = 0.0f;
  ReleaseAllParts(*object_, other, {}, 0);
  EXPECT_FLOAT_EQ(TotalPieceMass(other.parts), 8.0f);
}

/// The instances handed to the players' projectile watchers.
class WatchLog final : public LeastProjectileNeighbours {
 public:
  void WatchProjectile(Instance& projectile, bool stuck) override { watched.push_back({&projectile, stuck}); }
  std::vector<std::pair<Instance*, bool>> watched;
};

// A release whose action asks for it hands the object to the players' projectile watchers
// once, as launched, and says so in its state; another release tells no one.
TEST_F(PartObjectTest, AReleaseTellsThePlayersWatchersOnlyWhenItsActionAsks) {
  WatchLog watchers;
  ScopedService<ProjectileNeighbours> useWatchers{ProjectileNeighboursSlot(), watchers};
  for (const bool tell : {false, true}) {
    SCOPED_TRACE(tell);
    // Each round needs its own state, because a state released in the first round would not
    // release again in the second.
    PartObjectState state;
    state.definition = &definition_;
    // Copied so that the flag changes here do not reach the shared g_actions entry.
    PartTriggerAction action = g_actions[0];
    action.flags = tell ? PartTriggerAction::kTellProjectileWatchers : 0;
    ReleasePartObject(*object_, state, action, 0);
    EXPECT_EQ((state.stateFlags & PartObjectState::kWatchersTold) != 0, tell);
  }
  // Two releases ran but only the second asked, so one entry is expected. Its flag is false
  // because the object was launched, not stuck.
  ASSERT_EQ(watchers.watched.size(), 1u);
  EXPECT_EQ(watchers.watched[0].first, object_);
  EXPECT_FALSE(watchers.watched[0].second);
}

// A contact has to pass two tests, its speed and its strength. The values here bracket the least
// speed between 1.59 and 1.61, and the threshold of 10 from both sides.
TEST_F(PartObjectTest, ContactsSlowerThanTheLeastMotionNeverArm) {
  // Far above the threshold, so that only the speed can be the reason for refusing these contacts.
  physicsClient_.strength = 1000.0f;
  ContactPoint slow = {};
  slow.relativeVelocity = V(1.59f, 0, 0);
  const ContactPoint slowOnes[] = {slow, slow};
  EXPECT_FALSE(CheckContactTrigger(state_, slowOnes, g_triggers[0], nullptr));
  ContactPoint fast = slow;
  // The motion is along y, where the slow contact moves along x, so the speed cannot be read from
  // one axis alone.
  fast.relativeVelocity = V(0, 1.61f, 0);
  fast.position = V(4, 0, 0);
  physicsClient_.strength = 10.0f;  // not above the threshold
  const ContactPoint both[] = {slow, fast};
  EXPECT_FALSE(CheckContactTrigger(state_, both, g_triggers[0], nullptr));
  physicsClient_.strength = -10.5f;  // its magnitude counts
  EXPECT_TRUE(CheckContactTrigger(state_, both, g_triggers[0], nullptr));
  // The trigger point is the fast contact's place. The slow one, first in the list, sits at x 0,
  // so this also shows that it was passed over and did not end the search.
  EXPECT_FLOAT_EQ(state_.triggerPoint.x, 4.0f);
}

TEST_F(PartObjectTest, TheSavedRecordRestoresReleasedPartsAtTheirPlaces) {
  FireTrigger(*object_, state_, g_actions[1], false, 0);
  // The first call only arms the action; the same call with true releases at once and does not
  // wait out the 30 frames. The armed action stays known, which is what the saved index below
  // relies on.
  FireTrigger(*object_, state_, g_actions[1], true, 0);
  ASSERT_TRUE(state_.Released());
  PieceBody(state_.parts.pieces[1])->position = V(3, 4, 6);
  PieceBody(state_.parts.pieces[1])->Sleep();
  state_.hitsLeft = 1;
  std::vector<std::byte> saved(PartObjectRecordSize(state_));
  // The record is a header of 52 bytes followed by 32 bytes for each part, so two parts make 116.
  ASSERT_EQ(WritePartObjectRecord(state_, saved), 52u + 64u);
  // Starts at a value other than the expected one, so that the zero can only come from the record.
  uint32_t addressWord = 1;
  std::memcpy(&addressWord, saved.data() + 24, sizeof addressWord);
  EXPECT_EQ(addressWord, 0u);  // no address in a saved image
  int32_t armedIndex = -2;
  std::memcpy(&armedIndex, saved.data() + 8, sizeof armedIndex);
  // The armed action is saved as the index of its trigger, not as a pointer, because the
  // definition may lie at another address when the record is read back.
  EXPECT_EQ(armedIndex, 1);

  PartObjectState restored;
  restored.definition = &definition_;
  // Both states share the same instances and bodies, so the restore writes over the very poses
  // that were saved.
  restored.parts = state_.parts;
  restored.origin = V(10, 0, 0);  // places are relative to the origin
  // Woken first, so that the sleep checked at the end has to come from the record.
  PieceBody(restored.parts.pieces[1])->Wake();
  ASSERT_TRUE(RestorePartObjectRecord(*object_, restored, saved, 0));
  EXPECT_TRUE(restored.Released());
  // The saved index 1 is turned back into the action of trigger 1 in the definition of the
  // restored state, so the same pointer is expected.
  EXPECT_EQ(restored.armedAction, &g_actions[1]);
  EXPECT_EQ(restored.hitsLeft, 1);
  const PhysicsBody* body = PieceBody(restored.parts.pieces[1]);
  // The second part was at x 3 with the first origin at x 0, and the new origin is at x 10: 3 - 0
  // + 10 = 13.
  EXPECT_FLOAT_EQ(body->position.x, 13.0f);
  EXPECT_FLOAT_EQ(body->position.z, 5.0f);  // saved 6 - 1 above the first origin
  EXPECT_TRUE(body->IsAsleep());
}

// A released object's part saved without a body (faded out) leaves the restored object and
// the world: nothing else holds the part the object's birth made again.
TEST_F(PartObjectTest, APartSavedWithoutItsBodyLeavesTheRestoredObjectAndTheWorld) {
  RigidbodyComponent* first = FindRigidbodyComponent(state_.parts.pieces[0]);
  PhysicsBody* firstBody = first->body;
  // Taken away only while the record is written, which makes the writer mark this part as missing.
  // The body itself stays in the world and is put back afterwards.
  first->body = nullptr;
  state_.stateFlags = PartObjectState::kReleased;
  std::vector<std::byte> saved(PartObjectRecordSize(state_));
  ASSERT_EQ(WritePartObjectRecord(state_, saved), saved.size());
  first->body = firstBody;
  // Body and flags are put back, so the restore meets an object as it is after birth: unreleased,
  // with every part present.
  state_.stateFlags = 0;
  // The handle is copied before the restore, because the instance is gone afterwards and must not
  // be read through its pointer.
  const InstanceHandle gone = state_.parts.pieces[0]->handle;
  const Instance* kept = state_.parts.pieces[1];

  ASSERT_TRUE(RestorePartObjectRecord(*object_, state_, saved, 0));
  EXPECT_TRUE(state_.Released());
  // The slot stays in the list but is emptied, so the indices of the other parts do not shift.
  // Code that walks the pieces has to expect null.
  EXPECT_EQ(state_.parts.pieces[0], nullptr);
  EXPECT_EQ(state_.parts.records[0].state, PieceState::kRemoved);
  EXPECT_EQ(FindInstance(gone.slotIndex, gone.uniqueId), nullptr) << "the part stayed in the world";
  EXPECT_EQ(state_.parts.pieces[1], kept);
  EXPECT_NE(PieceBody(kept), nullptr);
}

TEST_F(PartObjectTest, BrokenRecordsChangeNothingUnsafe) {
  std::vector<std::byte> saved(PartObjectRecordSize(state_));
  WritePartObjectRecord(state_, saved);
  // A buffer too small for the whole record gets a size of 0 and not a cut record: 60 bytes hold
  // the header but not the two parts.
  EXPECT_EQ(WritePartObjectRecord(state_, std::span<std::byte>(saved).first(60)), 0u);
  // One byte less than the 52-byte header refuses the restore outright.
  EXPECT_FALSE(RestorePartObjectRecord(*object_, state_, std::span<const std::byte>(saved).first(51), 0));
  // An armed index beyond the triggers arms nothing.
  const int32_t index = 9;
  const uint32_t armed = PartObjectState::kArmed;
  // Offset 8 holds the armed trigger's index and offset 44 the state flags, so the record now
  // claims to be armed on trigger 9 of 3.
  std::memcpy(saved.data() + 8, &index, sizeof index);
  std::memcpy(saved.data() + 44, &armed, sizeof armed);
  ASSERT_TRUE(RestorePartObjectRecord(*object_, state_, saved, 0));
  // The rest of the record is still taken, but the armed flag is dropped with the bad index: an
  // armed state without an action must not come out of a restore.
  EXPECT_EQ(state_.armedAction, nullptr);
  EXPECT_FALSE(state_.Armed());
  // A released record cut in the middle of its parts, with a pose that is not finite.
  const uint32_t released = PartObjectState::kReleased;
  std::memcpy(saved.data() + 44, &released, sizeof released);
  const float bad = std::numeric_limits<float>::quiet_NaN();
  // Offset 52 is where the first part's record starts, with the x of its place.
  std::memcpy(saved.data() + 52, &bad, sizeof bad);
  const Vector3 before = PieceBody(state_.parts.pieces[0])->position;
  // The cut leaves the header, the whole first part and 8 bytes of the second. The restore still
  // succeeds, skipping the pose that is not finite. Had the NaN been written, the comparison below
  // would fail, since NaN equals nothing.
  ASSERT_TRUE(RestorePartObjectRecord(*object_, state_, std::span<const std::byte>(saved).first(52 + 40), 0));
  EXPECT_EQ(PieceBody(state_.parts.pieces[0])->position.x, before.x);
}

TEST_F(PartObjectTest, ThePackersRecordIsReadWithItsListsInPlace) {
  packer::PartObjectContents fence;
  fence.fields.hitsNeeded = 2;
  // Only the second of the six parts gets damage states and a filter, so lists read at the wrong
  // part would show up in the checks on parts 0 and 1.
  fence.parts.resize(6);
  fence.parts[1].fields.hitPoints = 40;
  fence.parts[1].damageStates = {{50.0f, 1, 255}};
  fence.parts[1].hasFilter = true;
  fence.parts[1].filterSources = {42};
  packer::TriggerContents byAnyone;
  byAnyone.trigger.flags = TriggerDefinition::kAnyoneKind6;
  byAnyone.action = Action(5, 0, 0);
  packer::TriggerContents withoutAction;
  withoutAction.hasAction = false;
  fence.triggers = {byAnyone, withoutAction};
  packer::ByteLayout out;
  // The record starts at this offset within the layout. The span given to the reader runs from
  // there to the layout's end, so that the lists it points to lie inside the bytes it may read.
  const uint32_t at = packer::AppendPartObjectRecord(out, fence);
  // Has to outlive read: its part and trigger lists are used where they lie in this memory and are
  // not copied.
  const ::test::PlacedLayout placed(out);
  PartObjectDefinition read = {};
  const char* why = nullptr;
  ASSERT_TRUE(ReadPartObjectDefinition({reinterpret_cast<const std::byte*>(placed.At(at)), placed.size() - at}, &read, &why))
      << why;
  EXPECT_EQ(read.partCount, 6);
  EXPECT_EQ(read.hitsNeeded, 2);
  PartObjectDefinition cut = {};
  EXPECT_FALSE(ReadPartObjectDefinition({reinterpret_cast<const std::byte*>(placed.At(at)), sizeof cut}, &cut, &why))
      << "a record cut before its lists";
  // A failed read writes nothing to its output, so a caller can keep a zeroed definition as an
  // object without parts.
  EXPECT_EQ(cut.partCount, 0) << "left untouched";
  ::test::PlacedLayout shifted(out);  // the part list's word moved off its boundary
  *shifted.As<uint32_t>(at + offsetof(PartObjectDefinition, parts)) += 2;
  EXPECT_FALSE(ReadPartObjectDefinition({reinterpret_cast<const std::byte*>(shifted.At(at)), shifted.size() - at}, &cut, &why));
  ASSERT_EQ(read.Triggers().size(), 2u);
  ASSERT_NE(ActionOf(read.Triggers()[0]), nullptr);
  EXPECT_EQ(ActionOf(read.Triggers()[0])->id, 5);
  // A trigger may come without an action. It keeps its place in the list, and ActionOf gives null,
  // which users must check.
  EXPECT_EQ(ActionOf(read.Triggers()[1]), nullptr);
  const PieceDefinition& second = read.parts[1];
  EXPECT_EQ(second.hitPoints, 40);
  ASSERT_EQ(second.DamageStates().size(), 1u);
  EXPECT_EQ(second.DamageStates()[0].model, 1u);
  ASSERT_NE(second.damageFilter.Get(), nullptr);
  // The filter was packed with 42 as its one source, and damage naming that source is let through.
  EXPECT_TRUE(AcceptsDamage(second.damageFilter, {42, 3, 0}));
  EXPECT_EQ(read.parts[0].damageFilter.Get(), nullptr);
  // The object runs on it: two hits of kind 6 arm the release.
  state_.definition = &read;
  // The fixture counted 3 hits for its own definition; the packed one needs 2, so the count has to
  // be set again.
  state_.hitsLeft = read.hitsNeeded;
  HitPartObject(*object_, state_, Hit(6), nullptr);
  HitPartObject(*object_, state_, Hit(6), nullptr);
  ASSERT_NE(state_.pendingAction, nullptr);
  EXPECT_EQ(state_.pendingAction->id, 5);
}

TEST_F(PartObjectTest, QueryTwentyThreeAndTheRestoreMessageRoundTrip) {
  FireTrigger(*object_, state_, g_actions[0], false, 0);
  ASSERT_TRUE(state_.Released());
  PieceBody(state_.parts.pieces[0])->position = V(2, 2, 3);
  std::vector<std::byte> scratch(256);
  // The query writes the record into the given buffer and returns the bytes used, 116 here. This
  // size, and not the buffer's 256, goes into the restore message.
  const uint32_t size = PartObjectQuery(state_, 23, scratch);
  EXPECT_EQ(size, 52u + 2 * 32u);
  // A buffer too small gives 0, the same answer as a query the part object does not know.
  EXPECT_EQ(PartObjectQuery(state_, 23, std::span<std::byte>(scratch).first(40)), 0u);  // does not fit
  EXPECT_EQ(PartObjectQuery(state_, 209, {}), 1u);
  EXPECT_EQ(PartObjectQuery(state_, 334, {}), 2u);
  EXPECT_EQ(PartObjectQuery(state_, 1, {}), 32u);
  EXPECT_EQ(PartObjectQuery(state_, 12345, {}), 0u);

  PartObjectState restored;
  restored.definition = &definition_;
  restored.parts = state_.parts;
  restored.origin = state_.origin;
  // Moved away so that the x of 2 checked below can only come from the record; the origin is the
  // same in both states, so the place comes back unchanged.
  PieceBody(restored.parts.pieces[0])->position = V(9, 9, 9);
  const PartSavedRecord saved = {scratch.data(), size};
  EXPECT_TRUE(PartObjectMessage(*object_, restored, {kPartRestoreMessage, &saved}, 0, nullptr));
  EXPECT_TRUE(restored.Released());
  EXPECT_FLOAT_EQ(PieceBody(restored.parts.pieces[0])->position.x, 2.0f);
  // The triggers switch by the word itself, as senders give it to every family.
  EXPECT_TRUE(PartObjectMessage(*object_, restored, {kPartTriggersOffMessage, AsMessageData(1)}, 0, nullptr));
  // Query 354 answers 1 while the triggers are off. The message data is the value itself and not a
  // pointer to it, so the 0 sent next is a valid request and not missing data.
  EXPECT_EQ(PartObjectQuery(restored, 354, {}), 1u);
  EXPECT_TRUE(PartObjectMessage(*object_, restored, {kPartTriggersOffMessage, AsMessageData(0)}, 0, nullptr));
  EXPECT_EQ(PartObjectQuery(restored, 354, {}), 0u);
  // False tells the caller that the message was not handled, either because its id is unknown or
  // because data it needs is null.
  EXPECT_FALSE(PartObjectMessage(*object_, restored, {0x12345678, AsMessageData(1)}, 0, nullptr));
  EXPECT_FALSE(PartObjectMessage(*object_, restored, {kPartRestoreMessage, nullptr}, 0, nullptr));
}

// The numbered game-flag messages change bits 0 to 6 only; the targeting pair bit 0x10.
TEST_F(PartObjectTest, GameFlagMessagesChangeTheirBitsAndNoOthers) {
  GameFlagComponent* record = object_->gameFlags != nullptr ? object_->gameFlags : CreateGameFlagComponent(*object_);
  ASSERT_NE(record, nullptr);
  record->gameFlags = 0;
  struct Case {
    uint32_t id;
    int32_t bit;
    uint32_t flagsAfter;
  };
  // The rows run in order on one record, so each result builds on the row before: 0x1, then bit 6
  // makes 0x41, bits 7 and -1 change nothing, and clearing bit 0 leaves 0x40. Turning targeting
  // off sets 0x10 and turning it on clears it. Moving a row changes the values expected after it.
  const Case cases[] = {
      {kPartSetFlagBitMessage, 0, 0x1},     {kPartSetFlagBitMessage, 6, 0x41},
      {kPartSetFlagBitMessage, 7, 0x41},    {kPartSetFlagBitMessage, -1, 0x41},
      {kPartClearFlagBitMessage, 0, 0x40},  {kPartClearFlagBitMessage, 9, 0x40},
      {kPartTargetingOffMessage, 0, 0x50},  {kPartTargetingOnMessage, 0, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id << " bit " << std::dec << c.bit);
    // These messages take a pointer to the bit number. A number out of range still counts as
    // handled; it just changes no flag.
    EXPECT_TRUE(PartObjectMessage(*object_, state_, {c.id, &c.bit}, 0, nullptr));
    EXPECT_EQ(record->gameFlags, c.flagsAfter);
  }
  EXPECT_FALSE(PartObjectMessage(*object_, state_, {kPartSetFlagBitMessage, nullptr}, 0, nullptr));
  DestroyGameFlagComponent(*object_);
  // Valid data this time, so that the record removed above is the only thing missing.
  const int32_t bit = 1;
  EXPECT_TRUE(PartObjectMessage(*object_, state_, {kPartSetFlagBitMessage, &bit}, 0, nullptr)) << "no record: nothing";
}

// Hidden parts are out of sight and contact and stay so through a save: a hidden part is
// saved hidden with its body or without one, and the restore hides or shows each part as it
// was saved.
TEST_F(PartObjectTest, HiddenPartsAreSavedHiddenAndComeBackAsSaved) {
  // The drawable and collide tables are shared by the whole process, so they are set up afresh
  // here and again at the end of the test.
  DrawableTable().Construct("DrawableArray");
  InitCollideComponentArray();
  for (uint32_t i = 0; i < 2; ++i) {
    Instance& part = *state_.parts.pieces[i];
    ASSERT_NE(InstanceDrawable::Create(part), nullptr);
    ASSERT_NE(CreateCollideComponent(part.handle.slotIndex, part.handle.uniqueId, nullptr), nullptr);
    PieceBody(&part)->owner = &part;
    // The shapeFlags helper below follows this pointer without a check.
    ASSERT_NE(PieceBody(&part)->shapes->collisionEntry, nullptr);
  }
  const auto shapeFlags = [](const Instance* part) { return PieceBody(part)->shapes->collisionEntry->flags; };
  const auto hideAll = [&](uint32_t hide) {
    // An index of -1 addresses every part; the second word is 1 to hide and 0 to show.
    const RigidBodyHideAtomMessage every = {-1, hide};
    EXPECT_TRUE(PartObjectMessage(*object_, state_, {kPartHidePartsMessage, &every}, 0, nullptr));
  };
  hideAll(1);
  for (const Instance* part : {state_.parts.pieces[0], state_.parts.pieces[1]}) {
    EXPECT_TRUE(PieceHidden(*part));
    EXPECT_EQ(FindCollideComponent(part)->flags & 0xA, 0xAu) << "collision off and hidden";
    EXPECT_EQ(shapeFlags(part), 0u) << "its shapes meet nothing";
  }

  // The first part without its body is saved missing and hidden, the second hidden.
  RigidbodyComponent* first = FindRigidbodyComponent(state_.parts.pieces[0]);
  PhysicsBody* firstBody = first->body;
  first->body = nullptr;
  std::vector<std::byte> saved(PartObjectRecordSize(state_));
  ASSERT_EQ(WritePartObjectRecord(state_, saved), saved.size());
  first->body = firstBody;
  const auto savedFlags = [&](uint32_t i) {
    uint16_t flags = 0;
    // A part's flags are 16 bits at byte 28 of its 32, after the 52-byte header: offset 80 for the
    // first part and 112 for the second.
    std::memcpy(&flags, saved.data() + 52 + 32 * i + 28, sizeof flags);
    return flags;
  };
  EXPECT_EQ(savedFlags(0), kSavedPartMissing | kSavedPartHidden);
  EXPECT_EQ(savedFlags(1), kSavedPartHidden);

  // Everything is shown again, so that the hiding checked after the restore is the restore's own
  // work.
  hideAll(0);
  for (const Instance* part : {state_.parts.pieces[0], state_.parts.pieces[1]}) {
    EXPECT_FALSE(PieceHidden(*part));
    EXPECT_EQ(FindCollideComponent(part)->flags & 0xA, 0u);
    EXPECT_EQ(shapeFlags(part), 15u);
  }
  ASSERT_TRUE(RestorePartObjectRecord(*object_, state_, saved, 0));
  // The record is not a released one, so the first part stays in its slot although it was saved as
  // missing; only a released record takes such a part out of the world.
  EXPECT_TRUE(PieceHidden(*state_.parts.pieces[0]));
  EXPECT_TRUE(PieceHidden(*state_.parts.pieces[1]));
  const uint16_t shown = 0;
  // Clears the second part's flags only, at 52 + 32 + 28 = 112. The first part's flags at 80 are
  // left, so the next restore must treat the two parts differently.
  std::memcpy(saved.data() + 52 + 32 + 28, &shown, sizeof shown);
  ASSERT_TRUE(RestorePartObjectRecord(*object_, state_, saved, 0));
  EXPECT_TRUE(PieceHidden(*state_.parts.pieces[0]));
  EXPECT_FALSE(PieceHidden(*state_.parts.pieces[1])) << "saved shown, shown again";

  EXPECT_FALSE(PartObjectMessage(*object_, state_, {kPartHidePartsMessage, nullptr}, 0, nullptr));
  for (Instance* part : state_.parts.pieces) {
    if (part != nullptr) RemoveCollideComponent(part->handle.slotIndex, part->handle.uniqueId);
  }
  InitCollideComponentArray();
  DrawableTable().Construct("DrawableArray");
}

// A part is named by its index to be destroyed and by its segment to be looked up.
TEST_F(PartObjectTest, PartMessagesDestroyAndFindTheirPart) {
  // Makes the second part's segment differ from its index, 6 against 1, so that a mix-up of the
  // two would be seen. The first part has 0 for both.
  g_parts[1].pieceId = 6;
  // Puts both parts in flight without a release, so that the step from launched to fading can be
  // seen on one of them.
  SetAllPiecesLaunched(state_.parts, state_.PartDefinitions(), 0);
  EXPECT_TRUE(PartObjectMessage(*object_, state_, {kPartDestroyMessage, AsMessageData(1)}, 100, nullptr));
  EXPECT_EQ(state_.parts.records[1].state, PieceState::kFading);
  EXPECT_EQ(state_.parts.records[0].state, PieceState::kLaunched);
  // An index beyond the parts counts as handled but touches nothing.
  EXPECT_TRUE(PartObjectMessage(*object_, state_, {kPartDestroyMessage, AsMessageData(7)}, 100, nullptr));
  EXPECT_EQ(state_.parts.records[0].state, PieceState::kLaunched) << "no part 7";

  struct Case {
    uint32_t segment;
    Instance* piece;
    PieceRecord* record;
  };
  const Case cases[] = {{6, state_.parts.pieces[1], &state_.parts.records[1]},
                        {0, state_.parts.pieces[0], &state_.parts.records[0]},
                        {9, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    // The handler writes its answer into the request, so each case starts from an empty one. A
    // miss is still handled: it returns true and leaves both pointers null.
    PieceLookupRequest ask = {c.segment, {}};
    EXPECT_TRUE(PartObjectMessage(*object_, state_, {kPartLookupMessage, &ask}, 0, nullptr));
    EXPECT_EQ(ask.found.piece, c.piece);
    EXPECT_EQ(ask.found.record, c.record);
  }
  const PieceModelRequest model = {-1, 0};
  EXPECT_TRUE(PartObjectMessage(*object_, state_, {kPartModelMessage, &model}, 0, nullptr)) << "no states: nothing";
  EXPECT_FALSE(PartObjectMessage(*object_, state_, {kPartModelMessage, nullptr}, 0, nullptr));
  EXPECT_FALSE(PartObjectMessage(*object_, state_, {kPartLookupMessage, nullptr}, 0, nullptr));
}

TEST_F(PartObjectTest, CommandsSetVelocityMoveWakeAndPushTheObjectAndItsParts) {
  PhysicsBody* own = ::test::MakeBox(physics_.world, 2.0f, V(1, 1, 1), V(0, 0, 1));
  // This body is the test's own and the fixture's destructor clears only the bodies of the parts,
  // so it is taken off the component again further down.
  CreateRigidbodyComponent(*object_, nullptr)->body = own;
  FamilyState header;
  const auto send = [&](uint32_t id, const void* data) {
    return PartObjectCommand(*object_, header, state_, {id, data}, 0, nullptr);
  };
  const Vector3 velocity = V(30, 0, -60);
  EXPECT_TRUE(send(kPartVelocityMessage, &velocity));
  // The velocity sent is divided by 30 before it reaches the body: 30 becomes 1 and -60 becomes
  // -2.
  EXPECT_FLOAT_EQ(own->linearVelocity.x, 1.0f);
  EXPECT_FLOAT_EQ(own->linearVelocity.z, -2.0f);
  EXPECT_FALSE(send(kPartVelocityMessage, nullptr)) << "needs its vector";

  object_->position = V(0, 0, 1);
  state_.parts.pieces[1]->position = V(1, 0, 5);
  // The message names a destination, not an offset. The object goes from x 0 to x 10, and that
  // difference of 10 takes the part from x 1 to x 11.
  const Vector3 to = V(10, 0, 1);
  EXPECT_TRUE(send(kPartMoveMessage, &to));
  EXPECT_FLOAT_EQ(object_->position.x, 10.0f);
  EXPECT_FLOAT_EQ(state_.parts.pieces[1]->position.x, 11.0f) << "the parts move by the same offset";

  EXPECT_TRUE(send(kPartSwitchOffMessage, nullptr));
  // The switch lives in the family header passed beside the part state, not in the part object's
  // own flags.
  EXPECT_NE(header.stateFlags & FamilyState::kDisabled, 0u);
  EXPECT_TRUE(send(kPartSwitchOnMessage, nullptr));
  EXPECT_EQ(header.stateFlags & FamilyState::kDisabled, 0u);

  // Wake and sleep by the word itself, as the rigid-body family sends it: a word of 0 is a
  // request too.
  EXPECT_TRUE(send(kPartWakeMessage, AsMessageData(0)));
  EXPECT_TRUE(PieceBody(state_.parts.pieces[0])->IsAsleep());
  EXPECT_TRUE(send(kPartWakeMessage, AsMessageData(1)));
  EXPECT_FALSE(PieceBody(state_.parts.pieces[0])->IsAsleep());

  // A push of kind 10 with a long enough first vector arms the contact trigger and pushes
  // nothing; another kind pushes the object's body.
  g_triggers[0].flags = TriggerDefinition::kContact;
  // The push below has a first vector of length 3, above this threshold of 1.
  g_triggers[0].firstThreshold = 1.0f;
  PhysicsPushMessage push = {};
  push.impulse = V(0, 3, 0);
  push.word = 10;
  // Clears the velocity left from the first command, so that a push would be the only source of
  // motion along y.
  own->SetLinearVelocity(V(0, 0, 0));
  EXPECT_TRUE(send(kPartPushMessage, &push));
  // One push is enough to arm, although the definition asks for three hits: a contact does not go
  // through the hit count.
  EXPECT_EQ(state_.pendingAction, &g_actions[0]);
  EXPECT_NE(state_.stateFlags & PartObjectState::kContactMatched, 0u);
  EXPECT_FLOAT_EQ(own->linearVelocity.y, 0.0f);
  push.word = 7;
  EXPECT_TRUE(send(kPartPushMessage, &push));
  EXPECT_GT(own->linearVelocity.y, 0.0f);
  FindRigidbodyComponent(object_)->body = nullptr;

  // The part index is the word itself.
  EXPECT_TRUE(send(kPartDetachMessage, AsMessageData(0)));
  // The request is handled, yet the part stays, because the object is not released.
  EXPECT_NE(state_.parts.pieces[0], nullptr) << "only a released object lets a part go";
  state_.stateFlags |= PartObjectState::kReleased;
  // An index beyond the two parts is handled without effect.
  EXPECT_TRUE(send(kPartDetachMessage, AsMessageData(9)));
  // Kept because detaching empties the slot, and the fixture's destructor finds a part's body only
  // through the list.
  Instance* detached = state_.parts.pieces[1];
  EXPECT_TRUE(send(kPartDetachMessage, AsMessageData(1)));
  EXPECT_EQ(state_.parts.pieces[1], nullptr);
  EXPECT_NE(state_.parts.pieces[0], nullptr);
  state_.parts.pieces[1] = detached;  // the fixture lets its bodies go
  detached = state_.parts.pieces[0];
  EXPECT_TRUE(send(kPartDetachMessage, AsMessageData(0)));
  EXPECT_EQ(state_.parts.pieces[0], nullptr);
  state_.parts.pieces[0] = detached;  // the fixture lets its bodies go
  EXPECT_FALSE(send(0x12345678, nullptr));
}

// Trigger 0 takes kind 6 from anyone, while trigger 1 is given kind 1 from players only. A player
// counts either as the source or as the other instance named by the message.
TEST_F(PartObjectTest, ADamageMessageArmsByItsKindAndWhoDealtIt) {
  Instance& player = scene_.world.Add(50);
  player.flags |= Instance::kPlayerFlag;
  Instance& stranger = scene_.world.Add(51);
  // The flags for hits by players lie next to each other, one bit for each kind, so the bit for
  // kind 0 shifted by 1 is the one for kind 1.
  g_triggers[1].flags = static_cast<uint16_t>(TriggerDefinition::kPlayerKind0 << 1);  // the player's kind-1 hits
  struct Case {
    Instance* source;
    Instance* other;
    int32_t kind;
    bool counted;
  };
  const Case cases[] = {
      {&stranger, nullptr, 6, true},          // kind 6 from anyone
      {&stranger, nullptr, 1, false},         // kind 1 only from a player
      {&player, nullptr, 1, true},            // ... the source
      {&stranger, &player, 1, true},          // ... or the other instance it names
      {nullptr, nullptr, 2, false},           // no trigger takes kind 2
  };
  for (const Case& c : cases) {
    DamageMessage damage = {};
    damage.source = c.source;
    damage.other = c.other;
    damage.kind = c.kind;
    damage.amount = 12.5f;
    damage.value = 4;
    damage.position = V(7, 8, 9);
    damage.hasPosition = 1;
    PartObjectState state;
    state.definition = &definition_;
    // One hit left, so a single counted hit arms the trigger and a refused one leaves no pending
    // action.
    state.hitsLeft = 1;
    const PartHit hit = PartHitFromDamage(damage);
    EXPECT_EQ(HitPartObject(*object_, state, hit, nullptr), c.counted) << "kind " << c.kind;
    EXPECT_EQ(state.pendingAction != nullptr, c.counted);
    if (!c.counted) continue;
    EXPECT_FLOAT_EQ(state.triggerPoint.x, 7.0f) << "armed where the damage landed";
    // The hit record holds plain words, so the damage amount is kept as the bits of its float and
    // has to be compared that way; the message's value goes into the third word as a number.
    EXPECT_EQ(state.hitRecord[0], std::bit_cast<uint32_t>(12.5f));
    EXPECT_EQ(state.hitRecord[2], 4u);
  }
  // Through the message handler, as the damage message arrives.
  DamageMessage damage = {};
  damage.kind = 6;
  EXPECT_TRUE(PartObjectMessage(*object_, state_, {kPartHitMessage, &damage}, 0, nullptr));
  // The fixture's object starts at 3, and the one message of kind 6 brings it to 2.
  EXPECT_EQ(state_.hitsLeft, 2);
}

TEST_F(PartObjectTest, AnObjectSourcesPartLinesBecomeItsRecord) {
  packer::ObjectContents object;
  std::string error;
  // The part-object line gives the hits needed, the pin, the obstacle flag and the value to share.
  // A part line gives segment, hit points and frames until the fade. The trigger line gives its
  // flags and strength, then its action's id, kind, delay and flags.
  ASSERT_TRUE(packer::ParseObjectSource("id 48\nrecord part-object\npart-object 2 1 1 30\npart 0 10 90 30\n"
                                        "part 1 12 0 0\npart-trigger 0x204 2.5 7 2 30 0x8\n"
                                        "part-shake 0.1 0 0 1 0 0 3\n",
                                        "fence.object.txt", &object, &error))
      << error;
  packer::ByteLayout layout;
  layout.bytes = object.record;
  // The record's pointer words travel beside its bytes, so both are needed before the record can
  // be placed in memory and read with its lists.
  layout.pointers = object.recordPointers;
  const ::test::PlacedLayout placed(layout);
  PartObjectDefinition read = {};
  const char* why = nullptr;
  ASSERT_TRUE(ReadPartObjectDefinition({reinterpret_cast<const std::byte*>(placed.At(0)), placed.size()}, &read, &why))
      << why;
  EXPECT_EQ(read.hitsNeeded, 2);
  EXPECT_EQ(read.pinFlags, PartObjectDefinition::kPinned);
  EXPECT_EQ(read.navObstacle, 1);
  EXPECT_FLOAT_EQ(read.distributedValue, 30.0f);
  ASSERT_EQ(read.partCount, 2);
  EXPECT_EQ(read.parts[1].pieceId, 1);
  EXPECT_EQ(read.parts[1].hitPoints, 12);
  EXPECT_EQ(read.parts[0].framesUntilFade, 90);
  ASSERT_EQ(read.Triggers().size(), 1u);
  EXPECT_EQ(read.Triggers()[0].flags, 0x204);
  EXPECT_FLOAT_EQ(read.Triggers()[0].strengthThreshold, 2.5f);
  const PartTriggerAction* action = ActionOf(read.Triggers()[0]);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->id, 7);
  EXPECT_EQ(action->kind, PartTriggerAction::kDelayedRelease);
  EXPECT_EQ(action->delayFrames, 30);
  // The trigger line writes only 0x8 as action flags; the second flag comes with the part-shake
  // line that follows it, whose last number is the duration of 3.
  EXPECT_EQ(action->flags, PartTriggerAction::kTellProjectileWatchers | PartTriggerAction::kShakeDuration);
  EXPECT_FLOAT_EQ(action->amplitude[0], 0.1f);
  EXPECT_EQ(action->duration, 3);
  EXPECT_EQ(action->releaseAnim, 255);

  // Each source has one thing wrong, so that each refusal has a single cause; the text is shown if
  // the parser accepts it.
  for (const char* bad : {"id 48\nrecord part-object\n",                          // no parts
                          "id 48\nrecord part-object\npart 0 10 90\n",            // a field short
                          "id 48\nrecord part-object\npart 255 10 90 30\n",       // no such segment
                          "id 48\nrecord part-object\npart 0 1 0 0\npart-trigger 4 1 1 4 0 0\n",  // kind 4
                          "id 48\nrecord part-object\npart 0 1 0 0\npart-shake 0 0 0 0 0 0 1\n"}) {
    packer::ObjectContents refused;
    EXPECT_FALSE(packer::ParseObjectSource(bad, "fence.object.txt", &refused, &error)) << bad;
  }
}

}  // namespace part_object_test
}  // namespace zyn
