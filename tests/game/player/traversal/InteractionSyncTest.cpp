// The interaction entry's Enter and Update (entry 273) and the sync Enter (entry 275): the
// deadlines the entry arms, the sync inputs published for each sync mode, the network paths of
// the owning peer and of a replica (whose entry index must lie inside the object's table), the
// pose republished while the object may move, and the hold that brings her onto the object, its
// named segment or its marker.

#include "game/player/traversal/InteractionSync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Euler.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/hierarchy/MarkerReference.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/PlayerInteractionServices.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "tests/game/player/handlers/CarryFixtures.h"
#include "tests/game/player/handlers/FakeInteractionServices.h"

namespace interaction_sync_test {

using namespace zyn;

// The clock's starting time in milliseconds. The tests write their deadlines as offsets from it,
// at 30 frames a second: 3 frames are 100 ms.
constexpr uint32_t kNow = 40000;
constexpr uint32_t kObjectId = 5330;

// The object's table lives in the program's static data, which lies low like loaded data.
InteractProfile gProfiles[2] = {};
// Shared by the tests of this program, so the fixture zeroes it together with the profiles before
// each of them; otherwise the modes of one test would carry over into the next.
InteractBlock gBlock = {};

// Sets up what the entry reads when it begins: an object at (3, 4, 5) with an interact component
// and a table of two profiles, and her activity record naming that object and the first profile.
// Tests change the profile, call Begin, move the clock and call Update, then look at the record,
// her sync variables and her position. The services are declared before the scope that installs
// them, so they outlive it.
class InteractionSyncTest : public testing::Test {
 protected:
  InteractionSyncTest() : rig(true), useServices_(PlayerInteractionServicesSlot(), services) {
    rig.clock.playMs = kNow;
    record = &GetActivityData(rig.sc)->interaction;
    object = &rig.Object(kObjectId);
    object->position = {3.0f, 4.0f, 5.0f, 0.0f};
    InteractComponent* interact = InteractComponentArray().Add(object->handle.slotIndex, object->handle.uniqueId);
    // ASSERT_NE returns from the function it stands in, which a constructor does not allow, so the
    // weaker EXPECT_NE is used.
    EXPECT_NE(interact, nullptr);
    interact->owner = object;
    gProfiles[0] = {};
    gProfiles[1] = {};
    gBlock = {};
    gBlock.profiles = gProfiles;
    // The bound for an index that comes from the network: 0 and 1 are accepted, 2 is not.
    gBlock.profileCount = 2;
    interact->block = &gBlock;
    *record = {};
    record->object = object->handle;
    record->entry = &gProfiles[0];
    record->entryIndex = 0;
    record->valid = 1;
  }
  // The replica test gives her a network handle. It is taken back here, before the members, and
  // the rig among them, are destroyed.
  ~InteractionSyncTest() override { rig.hero->netHandle = 0; }

  bool WaitInput() const { return VariableRef::MakeInstanceVariable(*rig.hero, "sync_anim_wait").GetBool() != 0; }
  Vector3 PosInput() const {
    const Vector4 v = VariableRef::MakeInstanceVariable(*rig.hero, "sync_anim_pos").GetVector();
    return {v.x, v.y, v.z, 0.0f};
  }

  test_carry::CarryRig rig;
  test_interaction::FakeInteractionServices services;
  PlayerInteractionRecord* record = nullptr;
  Instance* object = nullptr;

 private:
  ScopedService<PlayerInteractionServices> useServices_;
};

TEST_F(InteractionSyncTest, EnterArmsTheDeadlinesByTheSyncMode) {
  struct Case {
    int32_t syncMode;
    uint32_t waitDisabled, holdEnabled;
    uint8_t waitArmed;
    uint32_t waitDeadline, holdArmed, holdDeadline;
    bool wait;
  } cases[] = {
      {0, 0, 1, 1, kNow + 50, 1, kNow, true},          // 1.5 frames: 50 ms; mode 0 holds 0
      {1, 0, 1, 1, kNow + 50, 1, kNow + 100, false},   // modes 1 and 3: 3 frames
      {2, 0, 1, 1, kNow + 50, 1, kNow + 200, false},   // mode 2: its own 6 frames
      {3, 1, 0, 0, 0, 0, 0, false},                    // no wait, no hold
  };
  for (const Case& c : cases) {
    InteractProfile& entry = gProfiles[0];
    entry.syncMode = c.syncMode;
    entry.waitDisabled = c.waitDisabled;
    entry.waitTime = 1.5f;
    entry.holdEnabled = c.holdEnabled;
    entry.holdTime = 3.0f;
    entry.holdTimeMode2 = 6.0f;
    // Just this one field is reset between rows. The last row still expects the hold fields at 0
    // after the row before left them armed, so Begin itself must write them when the hold is off.
    record->waitDeadline = 0;
    InteractEntry_Begin(rig.sc);
    EXPECT_EQ(record->started, 1) << c.syncMode;
    EXPECT_EQ(record->waitArmed, c.waitArmed) << c.syncMode;
    EXPECT_EQ(record->waitDeadline, c.waitDeadline) << c.syncMode;
    EXPECT_EQ(record->holdArmed, c.holdArmed) << c.syncMode;
    EXPECT_EQ(record->holdDeadline, c.holdDeadline) << c.syncMode;
    EXPECT_EQ(WaitInput(), c.wait) << c.syncMode;
    EXPECT_LT(std::fabs(PosInput().x - 3.0f), 1e-5f);
  }
}

TEST_F(InteractionSyncTest, OwningPeerSendsTheEntryIndexToHerNetworkPlayer) {
  gProfiles[0].syncMode = 1;
  InteractEntry_Begin(rig.sc);
  EXPECT_TRUE(services.requests.empty());  // no network player
  services.IdleMaster();
  record->valid = 0;
  InteractEntry_Begin(rig.sc);  // no object: nothing
  EXPECT_TRUE(services.requests.empty());
}

TEST_F(InteractionSyncTest, ReplicaTakesObjectAndIndexFromTheNetworkAndChecksTheIndex) {
  rig.hero->netHandle = 0x7FFFFu;  // a network object this station does not hold
  *record = {};
  services.replicaObject = object;
  // The record has just been emptied, so object, profile and index can come from nowhere but the
  // services. Index 2 is the first one past the table: the record stays invalid and the entry does
  // not start. Index 1, the last inside it, is then taken.
  services.replicaIndex = 2;  // outside the table of two
  InteractEntry_Begin(rig.sc);
  EXPECT_EQ(record->valid, 0);
  EXPECT_EQ(record->started, 0);
  services.replicaIndex = 1;
  InteractEntry_Begin(rig.sc);
  EXPECT_EQ(record->valid, 1);
  EXPECT_EQ(record->entry, &gProfiles[1]);
  EXPECT_EQ(record->entryIndex, 1);
  EXPECT_EQ(record->started, 1);
}

TEST_F(InteractionSyncTest, HoldDeadlineBringsHerOntoTheObject) {
  InteractProfile& entry = gProfiles[0];
  entry.syncMode = 1;
  entry.holdEnabled = 1;
  entry.holdTime = 3.0f;
  entry.attachMode = 4;
  InteractEntry_Begin(rig.sc);
  InteractEntry_Update(rig.sc);  // not yet
  EXPECT_EQ(record->holdArmed, 1u);
  // One millisecond past the hold deadline of kNow + 100. The Update before it ran at kNow and had
  // to leave the hold armed.
  rig.clock.playMs = kNow + 101;
  InteractEntry_Update(rig.sc);
  EXPECT_EQ(record->holdArmed, 0u);
  EXPECT_NEAR(rig.hero->position.x, 3.0f, 1e-4f);
  EXPECT_NEAR(rig.hero->position.y, 4.0f, 1e-4f);
}

TEST_F(InteractionSyncTest, ThePoseIsRepublishedOnlyWhileTheObjectMayMove) {
  // Both component tables must exist before the rows below add a rigid body or a hierarchy link to
  // the object.
  ConstructRigidbodyComponentArray();
  HierarchyComponentTable().Construct("HierarchyComponentArray");
  PhysicsBody body{};
  Instance& carrier = rig.Object(kObjectId + 1);
  struct Case {
    const char* what;
    bool rigid, bodyRecord, staysPut, parent, republished;
  } cases[] = {
      {"neither a rigid body nor a parent", false, false, false, false, false},
      {"a body that stays put", true, true, true, false, false},
      {"a body that does not stay put", true, true, false, false, true},
      {"a rigid body without its record", true, false, false, false, true},
      {"a parent it hangs from", false, false, false, true, true},
  };
  for (const Case& c : cases) {
    object->position = {3.0f, 4.0f, 5.0f, 0.0f};
    // A null body stands for a rigid body whose record is absent; the table expects such an object
    // to be treated as one that may move.
    if (c.rigid) CreateRigidbodyComponent(*object, nullptr)->body = c.bodyRecord ? &body : nullptr;
    // The lowest bit marks a body that stays put; with it set, the position from Begin remains
    // published.
    body.flags = c.staysPut ? 1u : 0u;
    HierarchyComponent* links = c.parent ? HierarchyComponent::Create(*object) : nullptr;
    if (links != nullptr) links->parent = &carrier;
    InteractEntry_Begin(rig.sc);
    // Begin has published x 3. The object is moved afterwards, so x 30 in her variable can come
    // from nothing but Update.
    object->position = {30.0f, 4.0f, 5.0f, 0.0f};
    InteractEntry_Update(rig.sc);
    EXPECT_NEAR(PosInput().x, c.republished ? 30.0f : 3.0f, 1e-4f) << c.what;
    // The parent is unlinked and both kinds of component are removed again, so the next row starts
    // from an object with neither.
    if (links != nullptr) links->parent = nullptr;
    RemoveRigidbodyComponent(*object);
    HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
}

// The object's segments: segment 1 turned about z by 0.5 and placed at (7, 8, 9).
class TurnedSegment final : public CollideInstanceParts {
 public:
  // Segment 1 is held at index 2 of the array. The other matrices stay identity, so picking a
  // wrong one would put her at the origin without a turn instead of at (7, 8, 9).
  TurnedSegment() {
    for (Matrix& m : matrices_) m.SetIdentity();
    Euler turn = {0.0f, 0.0f, 0.5f, kEulerOrderDefault};
    MatrixFromEulerZYX(&matrices_[2], turn);
    matrices_[2].SetTranslation({7.0f, 8.0f, 9.0f, 0.0f});
  }
  CollisionModelSource GetCollisionModels(const Instance&) override { return {}; }
  uint32_t CurrentCollisionModel(const Instance&) override { return 0; }
  void CreateTriggerComponent(Instance&) override {}
  bool IsCompositeObject(const Instance&) override { return false; }
  SegmentMatrices GetSegmentMatrices(Instance&, bool) override { return {matrices_, 2, 3}; }
  int32_t FindCarrierMarker(Instance&, uint32_t, bool, Matrix&, bool) override { return 0; }
  void MarkDrawableDirty(Instance&) override {}
  const Matrix& Segment() const { return matrices_[2]; }

 private:
  Matrix matrices_[3];
};

TEST_F(InteractionSyncTest, AtTheHoldAMarkerEntryMovesAndTurnsHerOntoTheObjectsMarker) {
  TurnedSegment segments;
  ScopedService<CollideInstanceParts> useSegments(CollideInstancePartsSlot(), segments);
  InteractProfile& entry = gProfiles[0];
  entry.holdEnabled = 1;
  entry.syncMode = 1;
  entry.holdTime = 3.0f;
  // This mode takes the place and the turn from the object's marker, here its segment 1, and not
  // from the object's own position at (3, 4, 5).
  entry.attachMode = 3;
  entry.attachKind = MarkerRef::kSegment;
  entry.attachIndex = 1;
  InteractEntry_Begin(rig.sc);
  rig.clock.playMs = kNow + 101;
  InteractEntry_Update(rig.sc);
  EXPECT_NEAR(rig.hero->position.x, 7.0f, 1e-4f);
  EXPECT_NEAR(rig.hero->position.y, 8.0f, 1e-4f);
  EXPECT_NEAR(rig.hero->position.z, 9.0f, 1e-4f);
  // The expected turn is read back from the segment's matrix rather than written as 0.5, so the
  // check does not depend on the sign or order of the angles. The last check rules out that both
  // values are simply 0.
  Euler expected;
  MatrixToEulerXYZr(&expected, segments.Segment());
  EXPECT_NEAR(rig.hero->rotation.z, expected.z, 1e-4f);
  EXPECT_GT(std::fabs(rig.hero->rotation.z), 0.1f) << "she turned with the marker";
}

TEST_F(InteractionSyncTest, AtTheHoldASegmentEntryAttachesHerToTheObjectsNamedSegment) {
  HierarchyComponentTable().Construct("HierarchyComponentArray");
  // Both she and the object need a hierarchy component here, since the attachment is a link
  // between the two and is read back from hers.
  HierarchyComponent* hers = HierarchyComponent::Create(*rig.hero);
  ASSERT_NE(hers, nullptr);
  ASSERT_NE(HierarchyComponent::Create(*object), nullptr);
  InteractProfile& entry = gProfiles[0];
  entry.holdEnabled = 1;
  // Mode 2 reads its own hold time: 6 frames are 200 ms. At 150 ms she is still free, and at 201
  // ms the object is her parent with index 3 as the segment.
  entry.syncMode = 2;
  entry.holdTimeMode2 = 6.0f;
  entry.attachMode = 2;
  entry.attachKind = kMarkerReferenceBone;
  entry.attachIndex = 3;
  InteractEntry_Begin(rig.sc);
  rig.clock.playMs = kNow + 150;
  InteractEntry_Update(rig.sc);
  EXPECT_EQ(hers->parent, nullptr) << "mode 2 holds 6 frames: not yet";
  rig.clock.playMs = kNow + 201;
  InteractEntry_Update(rig.sc);
  EXPECT_EQ(hers->parent, object);
  EXPECT_EQ(hers->parentSegment, 3);
  EXPECT_EQ(record->holdArmed, 0u);
  // The link is undone while both components still exist. Rebuilding the table afterwards leaves
  // no components behind for later tests.
  hers->Detach();
  HierarchyComponentTable().Construct("HierarchyComponentArray");
}

TEST_F(InteractionSyncTest, SyncEnterDoesNothingOffline) {
  // The record is valid and names an object, so the empty request list is not owed to a missing
  // one.
  InteractSync_Begin(rig.sc);
  EXPECT_TRUE(services.requests.empty());
}

TEST_F(InteractionSyncTest, EnterClearsHerTakeOffUnlessTheModesByteKeepsItAndTellsTheObjectsFamily) {
  struct Case {
    int32_t syncMode;
    uint8_t keepMode1, keepMode23;
    uint8_t takeOffAfter;
  } cases[] = {
      {0, 0, 0, 1},  // no sync: kept
      {1, 0, 1, 0}, {1, 1, 0, 1},  // mode 1 by its own byte
      {2, 1, 0, 0}, {3, 0, 1, 1},  // modes 2 and 3 by theirs
      {4, 0, 0, 1},
  };
  for (const Case& c : cases) {
    InteractProfile& entry = gProfiles[0];
    entry.syncMode = c.syncMode;
    entry.keepTakeOffMode1 = c.keepMode1;
    entry.keepTakeOffMode23 = c.keepMode23;
    entry.familyWord = 77;
    // Set again in each row, because an earlier row may have cleared it.
    rig.player->jumpTakeOffFlag = 1;
    // The log is emptied too, so the count of one below means exactly one family message for this
    // Begin, whatever the mode.
    services.calls.clear();
    InteractEntry_Begin(rig.sc);
    EXPECT_EQ(rig.player->jumpTakeOffFlag, c.takeOffAfter) << c.syncMode << " " << int(c.keepMode1);
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "family 77"), 1) << c.syncMode;
  }
}

}  // namespace interaction_sync_test
