// Checkpoints (family 5) and animated props (family 6): the zone's strict radius and height,
// ordered checkpoints following the saved order, the activator search stopping at a player who
// already holds the checkpoint, a new checkpoint taking over the player's record, quiet
// activations, saved data restored only when whole, a prop's flag near its placement and its
// mesh records.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/PlannerObstacles.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/components/ModifiableComponent.h"
#include "game/components/families/CheckpointFamily.h"
#include "game/components/families/CheckpointParts.h"
#include "game/player/records/PlayerList.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/PlacedFamilyParts.h"
#include "game/components/families/PropFamily.h"
#include "game/components/parts/MeshRecords.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/reactions/ReactionDefs.h"
#include "game/physics/families/reactions/ReactionState.h"
#include "tests/game/components/families/FamilyFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"

namespace checkpoint_prop_families_test {

using zyn::Instance;
using zyn::PlayerCheckpointRecord;

// The tests set the players, their records, the saved order and the current object; the checkpoint
// code reads and changes them. Scripts, metrics and start entries are collected to be checked
// afterwards.
class FakeCheckpointParts final : public zyn::CheckpointParts {
 public:
  uint32_t PlayerCount() override { return static_cast<uint32_t>(players.size()); }
  // The index isn't checked, so a caller has to stay below PlayerCount. Players come in the order
  // they were added, which decides who is looked at first in an activator search.
  Instance* Player(uint32_t index) override { return players[index]; }
  // Null means the instance has no record. The pointer leads into the map and stays valid when
  // more players are added, since std::map doesn't move its elements.
  PlayerCheckpointRecord* CheckpointRecord(Instance& player) override {
    const auto found = records.find(&player);
    return found != records.end() ? &found->second : nullptr;
  }
  bool MayUseCheckpoint(Instance&) override { return true; }
  int32_t SavedOrder() override { return savedOrder; }
  void SetSavedOrder(int32_t order) override { savedOrder = order; }
  uint32_t CurrentObjectId() override { return current; }
  bool UnitInFocus(Instance&) override { return true; }
  void CallScript(Instance&, zyn::CheckpointScript method, Instance*) override {
    scripts.push_back(static_cast<uint32_t>(method));
  }
  void RegisterStartEntry(Instance&) override { ++startEntries; }
  // Keeps just the first-time flag, so the length of the vector tells how many metrics were sent.
  void SendMetric(Instance&, const PlayerCheckpointRecord&, bool firstTime) override { metrics.push_back(firstTime); }

  std::vector<Instance*> players;
  std::map<Instance*, PlayerCheckpointRecord> records;
  int32_t savedOrder = 0;
  uint32_t current = 0;
  std::vector<uint32_t> scripts;
  int startEntries = 0;
  std::vector<bool> metrics;
};

/// Intro records by instance; the rest is never asked.
class IntroRecords final : public zyn::PlacedFamilyParts {
 public:
  // An instance without an entry gets an empty one, and so an empty span. The span views the
  // stored vector and becomes invalid when that vector is replaced, so the record has to be
  // complete before the family's init reads it.
  std::span<const std::byte> IntroFamilyRecord(Instance& instance) override { return intros[&instance]; }
  std::span<const std::byte> ObjectFamilyRecord(Instance&) override { return {}; }
  bool UnitMarker(Instance&, uint16_t, zyn::Vector3*) override { return false; }
  zyn::PhysicsBody* PieceBody(Instance&, uint8_t) override { return nullptr; }
  void* AcquireMarkupEntry(Instance&, uint32_t) override { return nullptr; }
  void ReleaseMarkupEntry(void*) override {}
  void SetModelVariant(Instance&, uint8_t) override {}
  void SetColourParameter(Instance&, const float*) override {}
  void AdvanceAnimation(Instance&, float) override {}
  void ClearEffectFlag(Instance&, uint32_t) override {}
  void ReleasePhysics(Instance&) override {}

  std::map<Instance*, std::vector<std::byte>> intros;
};

/// The object header's flag of an object without animation.
constexpr uint32_t kObjectNotAnimated = 0x10000000;

// Writes a field at its byte offset. The buffer grows with zeros as far as needed, so fields may
// come in any order and the gaps between them read as zero; memcpy copes with offsets that aren't
// aligned for T.
template <typename T>
void Put(std::vector<std::byte>& bytes, size_t at, T value) {
  if (bytes.size() < at + sizeof value) bytes.resize(at + sizeof value);
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Sets up the scene, the fakes and one shared object for both families. Tests change bytes of
// `record_` before they create an instance, since much of it takes effect at birth.
class CheckpointPropFamiliesTest : public testing::Test {
 protected:
  CheckpointPropFamiliesTest() {
    zyn::InitEventSystem();
    // Family data: idle 1, activation 2, active loop 3 (props: alternative 9 = 2, idle 10 = 3).
    std::memset(record_, 0, sizeof record_);
    record_[8] = 1;
    record_[9] = 2;
    record_[10] = 3;
    // The object refers to `record_` instead of holding a copy. A later change to the bytes
    // therefore reaches each instance that uses this object, and copies of the object share the
    // same bytes unless they get a record of their own.
    object_.familyRecord = record_;
    object_.familyRecordSize = sizeof record_;
  }
  // Runs while the scene and its instances still exist. An instance created outside the helpers
  // has to be added to `made_` by the test, or its removal request and components would not be
  // cleaned up here.
  ~CheckpointPropFamiliesTest() override {
    for (Instance* instance : made_) {
      zyn::ForgetInstanceRemoval(*instance);
      zyn::DestroyUserDataComponent(*instance);
      zyn::DestroyGameFlagComponent(*instance);
    }
  }

  // The intro record must be stored before Family5Init, which takes radius and order from it. Only
  // the fields written here are set, so a half height, for instance, stays at its default.
  Instance& Checkpoint(uint32_t id, int16_t radius = 0, int32_t order = 0, uint8_t ordered = 0) {
    Instance& checkpoint = scene_.world.Add(id, &zyn::ForwardFamilyEvent);
    checkpoint.objectData = &object_;
    std::vector<std::byte> intro;
    Put<uint32_t>(intro, 0, zyn::CheckpointIntroRecord::kKind);
    Put<int16_t>(intro, zyn::CheckpointIntroRecord::kRadius, radius);
    Put<int32_t>(intro, zyn::CheckpointIntroRecord::kOrder, order);
    Put<uint8_t>(intro, zyn::CheckpointIntroRecord::kOrdered, ordered);
    intros_.intros[&checkpoint] = intro;
    zyn::Family5Init(&checkpoint, nullptr);
    made_.push_back(&checkpoint);
    return checkpoint;
  }
  // Gives the player an empty record, whose intro id 0 means that no checkpoint is held. The
  // position is set before the player joins the list.
  Instance& Player(uint32_t id, zyn::Vector3 at) {
    Instance& player = scene_.world.Add(id);
    player.flags |= Instance::kPlayerFlag;
    player.position = at;
    parts_.players.push_back(&player);
    parts_.records[&player] = PlayerCheckpointRecord{};
    made_.push_back(&player);
    return player;
  }
  // The cast holds only for an instance that went through Family5Init, which puts a
  // CheckpointState at the head of its user data.
  static zyn::CheckpointState& State(Instance& instance) {
    return *static_cast<zyn::CheckpointState*>(instance.userData->head);
  }
  // Compares whole lines, so animation 2 doesn't match "play 20 on 0". It looks through everything
  // since the log was last cleared, including what was played at birth.
  bool Played(uint32_t animation) const {
    const std::string play = "play " + std::to_string(animation) + " on 0";
    for (const std::string& line : scene_.player.log)
      if (line == play) return true;
    return false;
  }

  ::test::FamilyScene scene_;
  FakeCheckpointParts parts_;
  zyn::ScopedService<zyn::CheckpointParts> useParts_{zyn::CheckpointPartsSlot(), parts_};
  IntroRecords intros_;
  zyn::ScopedService<zyn::PlacedFamilyParts> useIntros_{zyn::PlacedFamilyPartsSlot(), intros_};
  uint8_t record_[64];
  zyn::ObjectData object_;
  std::vector<Instance*> made_;
};

// The radius is measured in the plane and the height apart from it: a player 499 up is inside
// although the radius is 30. The point (18, 24) lies exactly 30 away, which shows that a round
// zone is meant and that its edge is outside. The default reach puts the height limit at 500 both
// up and down.
TEST_F(CheckpointPropFamiliesTest, TheZoneIsStrictInRadiusAndHeight) {
  Instance& checkpoint = Checkpoint(700, 30);
  EXPECT_EQ(State(checkpoint).radius, 30);
  EXPECT_EQ(State(checkpoint).halfHeight, zyn::CheckpointState::kDefaultReach);
  struct Case {
    zyn::Vector3 at;
    bool inside;
  };
  const Case cases[] = {
      {{29.9f, 0, 0, 0}, true},  {{30, 0, 0, 0}, false},       {{18, 24, 0, 0}, false},  // 18^2 + 24^2 = 30^2
      {{0, 0, 499, 0}, true},    {{0, 0, -500, 0}, false},
  };
  Instance& player = Player(1, {});
  for (const Case& c : cases) {
    player.position = c.at;
    EXPECT_EQ(zyn::IsInCheckpointZone(checkpoint, player), c.inside) << c.at.x << " " << c.at.y << " " << c.at.z;
  }
}

// The checkpoint has order 3. At saved order 2 processing leaves it disabled, and at 3 the next
// processing clears the flag again, so reaching the same number is enough.
TEST_F(CheckpointPropFamiliesTest, AnOrderedCheckpointWaitsForTheSavedOrder) {
  Instance& checkpoint = Checkpoint(700, 0, 3, 1);
  parts_.savedOrder = 2;
  zyn::Family5Process(&checkpoint, nullptr);
  EXPECT_FALSE(zyn::IsCheckpointPassed(checkpoint));
  EXPECT_NE(State(checkpoint).stateFlags & zyn::FamilyState::kDisabled, 0u);
  parts_.savedOrder = 3;
  zyn::Family5Process(&checkpoint, nullptr);
  EXPECT_EQ(State(checkpoint).stateFlags & zyn::FamilyState::kDisabled, 0u);
}

// No Family5Process runs between the two touches, so the touch itself has to notice that the saved
// order has moved from 2 to 3; it can't rely on a processing step to unlock the checkpoint.
TEST_F(CheckpointPropFamiliesTest, TouchingForTheLocalPlayersWaitsForTheSavedOrderAndTellsTheScriptOfEach) {
  Instance& checkpoint = Checkpoint(700, 0, 3, 1);
  Instance& body = Player(710, {0, 0, 0, 0});
  // The player list is global and separate from the players in `parts_`, so the body is entered in
  // both. Clear at the end takes it out again before the fixture's instance goes.
  zyn::PlayerList& players = zyn::GetPlayerList();
  players.CreatePlayer(body);
  parts_.savedOrder = 2;
  players.TouchCheckpoint(checkpoint, true, false);
  EXPECT_TRUE(parts_.scripts.empty()) << "a locked checkpoint sends nothing and calls no script";
  EXPECT_EQ(State(checkpoint).stateFlags & zyn::CheckpointState::kActivated, 0u);
  parts_.savedOrder = 3;
  players.TouchCheckpoint(checkpoint, true, false);
  EXPECT_NE(State(checkpoint).stateFlags & zyn::CheckpointState::kActivated, 0u);
  EXPECT_EQ(parts_.records[&body].introId, checkpoint.uniqueId) << "the respawn moves to it";
  ASSERT_FALSE(parts_.scripts.empty());
  // Other script calls may come before it; what counts is that the notification is the last one.
  EXPECT_EQ(parts_.scripts.back(), static_cast<uint32_t>(zyn::CheckpointScript::kNotify));
  players.Clear();
}

// Both players stand 5 away from the first checkpoint, well within its radius of 50, and the
// second checkpoint is 1000 away. Distance therefore doesn't decide who activates it; the order of
// the players and their records do.
TEST_F(CheckpointPropFamiliesTest, AHolderStopsTheSearchAndAnotherTakesOverTheRecord) {
  Instance& first = Checkpoint(700, 50, 4);
  Instance& second = Checkpoint(701, 50, 2);
  second.position = {1000, 0, 0, 0};
  Instance& holder = Player(1, {5, 0, 0, 0});
  Instance& later = Player(2, {0, 5, 0, 0});
  parts_.records[&holder].introId = 700;
  zyn::Family5Process(&first, nullptr);  // the holder comes first: nobody activates it
  EXPECT_EQ(State(first).reached, 0);
  EXPECT_EQ(parts_.records[&later].introId, 0u);

  // With his record emptied the holder is no longer a holder but an ordinary candidate. He comes
  // first in the list, so he activates the checkpoint, and the saved order rises from 0 to 4.
  parts_.records[&holder].introId = 0;
  zyn::Family5Process(&first, nullptr);
  EXPECT_EQ(parts_.records[&holder].introId, 700u);
  EXPECT_NE(State(first).stateFlags & zyn::CheckpointState::kActivated, 0u);
  EXPECT_EQ(parts_.savedOrder, 4);
  EXPECT_EQ(scene_.shell.saveRequests, 1u);
  EXPECT_TRUE(Played(2));

  // Called directly, without the zone search, as the holder stands nowhere near the second
  // checkpoint. His record moves from 700 to 701, and the checkpoint he held before loses its
  // activated flag.
  zyn::ActivateCheckpoint(second, &holder, true, false);
  EXPECT_EQ(parts_.records[&holder].introId, 701u);
  EXPECT_EQ(State(first).stateFlags & zyn::CheckpointState::kActivated, 0u);  // back to idle
  EXPECT_EQ(parts_.savedOrder, 4);  // a lower order keeps the saved one
  // The list covers both activations: one metric in all, marked as a first time.
  EXPECT_EQ(parts_.metrics, std::vector<bool>{true});
}

// The last argument makes the activation quiet. The record and the reached mark are still written,
// while the animation, the save request and the start entry are left out.
TEST_F(CheckpointPropFamiliesTest, AQuietActivationNeitherAnimatesNorSaves) {
  Instance& checkpoint = Checkpoint(700);
  Instance& player = Player(1, {});
  // Birth has already written to the log; cleared, it shows just what the activation plays.
  scene_.player.log.clear();
  zyn::ActivateCheckpoint(checkpoint, &player, true, true);
  EXPECT_EQ(parts_.records[&player].introId, 700u);
  EXPECT_EQ(State(checkpoint).reached, 1);
  EXPECT_FALSE(Played(2));
  EXPECT_EQ(scene_.shell.saveRequests, 0u);
  EXPECT_EQ(parts_.startEntries, 0);
}

// The current object's id must be set before the checkpoint is created, because the comparison
// happens at its birth. The checkpoint then starts activated, with animation 2 from byte 9 of the
// record, and channel mode 2, which loops.
TEST_F(CheckpointPropFamiliesTest, TheCurrentObjectLoopsItsAlternativeAnimationFromBirth) {
  parts_.current = 700;
  Instance& checkpoint = Checkpoint(700);
  EXPECT_NE(State(checkpoint).stateFlags & zyn::CheckpointState::kActivated, 0u);
  EXPECT_EQ(State(checkpoint).playing, 2);
  EXPECT_EQ(State(checkpoint).channelMode, 2u);
}

// A snapshot one byte too short must leave the state alone, not be applied in part. The full size
// is applied, and the state query then hands back a blob of the same size with the same reached
// mark.
TEST_F(CheckpointPropFamiliesTest, SavedDataShorterThanASnapshotChangesNothing) {
  Instance& checkpoint = Checkpoint(700);
  zyn::CheckpointSnapshot snapshot = {};
  snapshot.flags = 0x1001 | zyn::CheckpointState::kActivated;
  snapshot.reached = 1;
  zyn::ApplySavedData(checkpoint, &snapshot, sizeof snapshot - 1, nullptr, 0);
  EXPECT_EQ(State(checkpoint).reached, 0);
  zyn::ApplySavedData(checkpoint, &snapshot, sizeof snapshot, nullptr, 0);
  EXPECT_EQ(State(checkpoint).reached, 1);
  const auto* answer = reinterpret_cast<const zyn::StateBlob*>(zyn::Family5Query(&checkpoint, zyn::kQueryStateBlob));
  ASSERT_EQ(answer->byteCount, sizeof(zyn::CheckpointSnapshot));
  EXPECT_EQ(static_cast<const zyn::CheckpointSnapshot*>(answer->bytes)->reached, 1);
}

// The prop is placed at (10, 20) and moved along x, so at distance 50 it stands at (60, 20), about
// 63 from the origin. It keeps its flag there only if the distance is taken from the placement.
TEST_F(CheckpointPropFamiliesTest, APropKeepsItsFlagAtFiftyAndLosesItBeyond) {
  for (const float distance : {50.0f, 50.001f}) {
    Instance& prop = scene_.world.Add(800 + static_cast<uint32_t>(distance > 50.0f), &zyn::ForwardFamilyEvent);
    made_.push_back(&prop);
    prop.objectData = &object_;
    prop.position = {10, 20, 0, 0};
    zyn::Family6Init(&prop, nullptr);
    // The flag is set after birth and before the move, so what is left of it afterwards comes from
    // the single processing step below.
    zyn::CreateGameFlagComponent(prop)->gameFlags = zyn::kPropNearPlacementFlag;
    prop.position.x += distance;
    zyn::Family6Process(&prop, nullptr);
    EXPECT_EQ((prop.gameFlags->gameFlags & zyn::kPropNearPlacementFlag) != 0, distance == 50.0f) << distance;
  }
}

// The first processing step runs with the animation unfinished and must not queue the removal.
// Only the finished flag, set by hand here, lets the second one do it, so the mode alone isn't
// enough.
TEST_F(CheckpointPropFamiliesTest, APropOfModeThreeLeavesWhenItsAnimationEnds) {
  record_[zyn::PropRecord::kMode] = zyn::PropRecord::kRemoveWhenDone;
  Instance& prop = scene_.world.Add(800, &zyn::ForwardFamilyEvent);
  made_.push_back(&prop);
  prop.objectData = &object_;
  zyn::Family6Init(&prop, nullptr);
  EXPECT_TRUE(Played(2));  // its alternative animation from birth
  zyn::Family6Process(&prop, nullptr);
  EXPECT_EQ(prop.flags & Instance::kQueuedForRemoval, 0);
  static_cast<zyn::PropState*>(prop.userData->head)->stateFlags |= zyn::FamilyState::kAnimationFinished;
  zyn::Family6Process(&prop, nullptr);
  EXPECT_NE(prop.flags & Instance::kQueuedForRemoval, 0);
}

// The end of a played-once animation reaches the checkpoint and the animated prop through the
// families' command handler, installed at birth: it marks them finished, and a mode-3 prop
// then leaves. A prop whose object does not animate gets no handler.
TEST_F(CheckpointPropFamiliesTest, AnAnimationsEndReachesTheFamiliesThroughTheirHandler) {
  Instance& checkpoint = Checkpoint(700);
  EXPECT_EQ(scene_.player.handler, &zyn::FamilyAnimCommandHandler);
  // Cleared first, so that the check below can pass only through the command and not through a
  // flag left from birth.
  State(checkpoint).stateFlags &= ~zyn::FamilyState::kAnimationFinished;
  scene_.player.RunLayerCommand(checkpoint, zyn::kAnimCommandClassFinished, 0, nullptr);
  EXPECT_NE(State(checkpoint).stateFlags & zyn::FamilyState::kAnimationFinished, 0u);

  // Without this the prop's check would find the handler that the checkpoint installed and prove
  // nothing about the prop's own birth.
  scene_.player.handler = nullptr;
  record_[zyn::PropRecord::kMode] = zyn::PropRecord::kRemoveWhenDone;
  Instance& prop = scene_.world.Add(800, &zyn::ForwardFamilyEvent);
  made_.push_back(&prop);
  prop.objectData = &object_;
  zyn::Family6Init(&prop, nullptr);
  EXPECT_EQ(scene_.player.handler, &zyn::FamilyAnimCommandHandler);
  scene_.player.RunLayerCommand(prop, zyn::kAnimCommandClassFinished, 0, nullptr);
  zyn::Family6Process(&prop, nullptr);
  EXPECT_NE(prop.flags & Instance::kQueuedForRemoval, 0);

  scene_.player.handler = nullptr;
  // A copy with the same record but another header flag. The object's flag, then, is what keeps
  // the handler from being installed, not the family data.
  zyn::ObjectData still = object_;
  still.headerFlags |= kObjectNotAnimated;
  Instance& unanimated = scene_.world.Add(801, &zyn::ForwardFamilyEvent);
  made_.push_back(&unanimated);
  unanimated.objectData = &still;
  zyn::Family6Init(&unanimated, nullptr);
  EXPECT_EQ(scene_.player.handler, nullptr);
}

}  // namespace checkpoint_prop_families_test

namespace checkpoint_prop_families_test {

// A unit's name may run to 131 characters; the player's record keeps 127 and its terminator.
TEST_F(CheckpointPropFamiliesTest, ALongUnitNameIsCutToTheRecordsField) {
  // Links the checkpoint to a name in two steps: its stream component gives unit id 10, and the
  // unit with that id supplies the name. The unit is emptied first, so the byte after the 131
  // filled ones is zero and ends the name.
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
  unit = zyn::StreamUnit{};
  unit.unitId = 10;
  unit.state = zyn::StreamUnit::kLoaded;
  std::memset(unit.name, 'q', zyn::StreamUnit::kNameCapacity - 1);
  Instance& checkpoint = Checkpoint(700);
  zyn::CreateStreamComponent(checkpoint)->currentUnitId = 10;
  Instance& player = Player(1, {});
  zyn::ActivateCheckpoint(checkpoint, &player, true, false);
  const PlayerCheckpointRecord& record = parts_.records[&player];
  // The name is longer than the field, so the length 127 shows both the cut and a terminator
  // inside the field. The ids checked next show that the cut doesn't spill into other fields.
  EXPECT_EQ(std::strlen(record.unitName), PlayerCheckpointRecord::kNameBytes - 1);
  EXPECT_EQ(record.unitId, 10u);
  EXPECT_EQ(record.introId, 700u);
  // The unit table is shared by the whole program, so the entry is emptied again and later tests
  // don't find unit 10 loaded.
  unit = zyn::StreamUnit{};
}

}  // namespace checkpoint_prop_families_test

namespace checkpoint_prop_families_test {

// Adds what props need beyond the shared fixture: an empty hierarchy table and the removal of
// modifiable components. The table is constructed again at the end so that links made in one test
// don't show up in the next.
class PropTest : public CheckpointPropFamiliesTest {
 protected:
  PropTest() { zyn::HierarchyComponentTable().Construct("HierarchyComponentArray"); }
  ~PropTest() override {
    // This destructor runs before the base class's, so the modifiable components go while their
    // instances still exist. Props created without the helper must be added to `props_` as well.
    for (Instance* prop : props_) zyn::DestroyModifiableComponent(*prop);
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  // The object is assigned before Family6Init, which reads the family record through it. Bytes
  // such as the mode must therefore be in `record_` before this is called.
  Instance& Prop(uint32_t id) {
    Instance& prop = scene_.world.Add(id, &zyn::ForwardFamilyEvent);
    made_.push_back(&prop);
    props_.push_back(&prop);
    prop.objectData = &object_;
    zyn::Family6Init(&prop, nullptr);
    return prop;
  }
  /// Puts the prop's modifiable state in `record`.
  static void InState(Instance& prop, const zyn::ReactionStateDef& record) {
    zyn::ModifiableComponent& component = zyn::EnsureModifiableComponent(prop);
    component.state = std::make_unique<zyn::ReactionState>(zyn::ReactionTable{}, nullptr, nullptr);
    component.state->currentState = &record;
  }
  // Marks the animation finished by hand and processes once, so the response to the end has to
  // come within that same step.
  static void FinishAnimation(Instance& prop) {
    static_cast<zyn::PropState*>(prop.userData->head)->stateFlags |= zyn::FamilyState::kAnimationFinished;
    zyn::Family6Process(&prop, nullptr);
  }
  bool Logged(const std::string& line) const {
    for (const std::string& entry : scene_.player.log)
      if (entry == line) return true;
    return false;
  }
  std::vector<Instance*> props_;
};

// Types 1 and 3 play once, 2 holds, anything else loops.
TEST_F(PropTest, TheModeByteSetsChannelZerosModeAtBirth) {
  // The last case, 7, is any value without a meaning of its own, which falls through to looping.
  // Each mode gets a new prop, as the mode is chosen at birth.
  const std::pair<uint8_t, const char*> cases[] = {{1, "mode 1 on 0"}, {3, "mode 1 on 0"}, {2, "mode 0 on 0"}, {7, "mode 2 on 0"}};
  uint32_t id = 810;
  for (const auto& [type, line] : cases) {
    scene_.player.log.clear();
    record_[zyn::PropRecord::kMode] = type;
    Prop(id++);
    // The mode has to be the last thing birth writes to the log, after the animation it belongs
    // to.
    EXPECT_EQ(scene_.player.log.back(), line) << int{type};
  }
}

// Born, an animated prop plays animation 0, drops the motion its channel gathered, then plays
// its alternative animation in the mode its type asks.
TEST_F(PropTest, BirthDropsTheChannelsMotionBeforeTheAlternativeAnimation) {
  // Comparing the whole log fixes the order as well as the content. If the motion were dropped
  // after the second play, or the mode set before it, the lists would differ.
  record_[zyn::PropRecord::kMode] = 1;
  scene_.player.log.clear();
  Prop(830);
  const std::vector<std::string> expected = {"play 0 on 0", "reset motion", "play 2 on 0", "mode 1 on 0"};
  EXPECT_EQ(scene_.player.log, expected);
}

// Attached to a parent, the prop's animation rate is its speed factor times the squared
// distance moved; on its own it keeps its rate.
TEST_F(PropTest, ACarriedPropAnimatesByTheSquareOfItsMove) {
  const float factor = 0.5f;
  // The record is plain bytes, so the float is copied in, not assigned through a pointer that
  // might be misaligned. It is written before either prop is born.
  std::memcpy(record_ + zyn::PropRecord::kSpeedFactor, &factor, sizeof factor);
  Instance& loose = Prop(820);
  loose.position.x += 2.0f;
  zyn::Family6Process(&loose, nullptr);
  EXPECT_TRUE(scene_.player.rates.empty());

  Instance& carrier = scene_.world.Add(821);
  made_.push_back(&carrier);
  Instance& carried = Prop(822);
  zyn::HierarchyComponent::Create(carrier);
  zyn::HierarchyComponent::Create(carried);
  // The link needs a hierarchy component on both sides, so both are created first. The carrier
  // never moves; the rate comes from the carried prop's own change of position.
  zyn::HierarchyComponent::Of(&carried)->AttachTo(&carrier, 0, -1, 0, -1);
  carried.position.x += 2.0f;
  zyn::Family6Process(&carried, nullptr);
  ASSERT_EQ(scene_.player.rates.size(), 1u);
  // A move of 2 squared is 4, and 4 times the factor 0.5 gives a rate of 2.
  EXPECT_EQ(scene_.player.rates[0], 4.0f * factor);
  // The move is measured from the previous processing step and not from the placement; otherwise
  // the rate would still be 2 here.
  zyn::Family6Process(&carried, nullptr);  // no move since
  EXPECT_EQ(scene_.player.rates.back(), 0.0f);
  // Undone while both instances still exist, so neither is torn down with a link to the other.
  zyn::HierarchyComponent::Of(&carried)->Detach();
}

// A finished animation gives way to the modifiable state's own: looped or once by the state's
// flag, not restarted when channel 0 already plays it, nothing for a state without one.
TEST_F(PropTest, AFinishedAnimationGivesWayToTheModifiableStates) {
  zyn::ReactionStateDef looped{};
  looped.animation = 6;
  looped.flags = zyn::ReactionStateDef::kLoopAnimation;
  zyn::ReactionStateDef once{};
  once.animation = 7;
  zyn::ReactionStateDef none{};
  none.animation = zyn::ReactionStateDef::kNoAnimation;
  struct Case {
    const zyn::ReactionStateDef* record;
    const char* mode;
  };
  uint32_t id = 830;
  // The three records cover the choices: flag set gives mode 2, no flag gives mode 1, and no
  // animation leaves the log empty.
  for (const Case c : {Case{&looped, "mode 2 on 0"}, Case{&once, "mode 1 on 0"}, Case{&none, nullptr}}) {
    Instance& prop = Prop(id++);
    InState(prop, *c.record);
    // Cleared after birth, since Prop has already logged its own plays and modes.
    scene_.player.log.clear();
    FinishAnimation(prop);
    if (c.mode == nullptr) {
      EXPECT_TRUE(scene_.player.log.empty());
      continue;
    }
    const std::string play = "play " + std::to_string(c.record->animation) + " on 0";
    EXPECT_TRUE(Logged(play)) << play;
    EXPECT_TRUE(Logged(c.mode)) << play;
    scene_.player.log.clear();
    // The finished flag is set again, but the state's animation is the one channel 0 has now, so
    // no second play line may appear.
    FinishAnimation(prop);  // channel 0 already plays it
    EXPECT_FALSE(Logged(play)) << play;
  }
}

// With a modifiable state the near-placement flag ignores distance: it goes at once when the
// state removes the prop from play, and stays otherwise.
TEST_F(PropTest, AModifiableStateDecidesTheNearPlacementFlag) {
  zyn::ReactionStateDef removed{};
  removed.flags = zyn::ReactionStateDef::kRemoveFromPlay;
  zyn::ReactionStateDef kept{};
  struct Case {
    const zyn::ReactionStateDef* record;
    float moved;
    bool keepsFlag;
  };
  uint32_t id = 840;
  // The distances are chosen against the outcome: by distance alone, the prop that didn't move
  // would keep its flag and the one 100 away would lose it. Both results are the reverse, so only
  // the state can have decided.
  for (const Case c : {Case{&removed, 0.0f, false}, Case{&kept, 100.0f, true}}) {
    Instance& prop = Prop(id++);
    InState(prop, *c.record);
    zyn::CreateGameFlagComponent(prop)->gameFlags = zyn::kPropNearPlacementFlag;
    prop.position.x += c.moved;
    zyn::Family6Process(&prop, nullptr);
    EXPECT_EQ((prop.gameFlags->gameFlags & zyn::kPropNearPlacementFlag) != 0, c.keepsFlag) << c.moved;
  }
}

}  // namespace checkpoint_prop_families_test

namespace checkpoint_prop_families_test {

// Counts how often a navigation obstacle is made and released. The other calls do nothing, as the
// test cares just about the pairing of the two.
class ObstacleCount final : public zyn::PlannerObstacles {
 public:
  zyn::NavAgentGlue* CreateBoxGlue() override { return nullptr; }
  zyn::NavAgentGlue* CreateGlue(Instance&) override {
    ++made;
    // The address of a member serves as a handle that isn't null. There is no real object behind
    // it, so it may be passed back but not read through.
    return reinterpret_cast<zyn::NavAgentGlue*>(&glue);
  }
  void RegisterObstacle(zyn::NavAgentGlue&, Instance&, const zyn::CollideObstacleDesc&, uint16_t) override {}
  void RegisterRepulsor(zyn::NavAgentGlue&, Instance&, const zyn::CollideObstacleDesc&, uint16_t) override {}
  void UpdateObstacle(zyn::NavAgentGlue&, Instance&) override {}
  void PlaceBoxObstacle(zyn::NavAgentGlue&, const zyn::Vector3&, const zyn::Euler&, const zyn::Vector3&,
                        const zyn::NavObstacleSetup*, uint32_t) override {}
  void ReleaseGlue(zyn::NavAgentGlue*) override { ++released; }
  int glue = 0;
  int made = 0;
  int released = 0;
};

// A prop whose data marks it an obstacle is one from birth and lets it go at teardown; an
// unmarked one never makes one.
TEST_F(PropTest, AMarkedPropIsANavigationObstacleUntilItsTeardown) {
  // The mark, 1 or 0, is also the expected count, so the same two checks cover both props: made
  // once and released once, or neither.
  ObstacleCount planner;
  zyn::ScopedService<zyn::PlannerObstacles> usePlanner{zyn::PlannerObstaclesSlot(), planner};
  zyn::InitCollideComponentArray();
  zyn::CollideSettings settings{};
  settings.obstacleMode = zyn::CollideSettings::kShapeObstacle;
  uint32_t id = 850;
  for (const uint8_t marked : {uint8_t{1}, uint8_t{0}}) {
    planner.made = planner.released = 0;
    record_[zyn::PropRecord::kObstacle] = marked;
    // The Prop helper isn't used, because the collide component with its obstacle shape has to
    // exist before Family6Init runs.
    Instance& prop = scene_.world.Add(id++, &zyn::ForwardFamilyEvent);
    made_.push_back(&prop);
    props_.push_back(&prop);
    prop.objectData = &object_;
    zyn::CreateCollideComponent(prop.handle.slotIndex, prop.handle.uniqueId, &settings);
    zyn::Family6Init(&prop, nullptr);
    EXPECT_EQ(planner.made, marked) << int{marked};
    // With the removal flag set, the second Family6Init call tears the prop down instead of
    // bringing it to life, and that is when the obstacle must be released.
    zyn::GetObjectComponent(&prop)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
    zyn::Family6Init(&prop, nullptr);
    EXPECT_EQ(planner.released, marked) << int{marked};
  }
  // The array is global; initialised again, it doesn't carry this test's collide components into
  // others.
  zyn::InitCollideComponentArray();
}

// A prop packed with mesh records: born, each record shows one segment of its mask and hides
// the others (segments 29-31 from mask 0x7, 14-15 from 0x30000); a list that lies outside its
// data is refused, and one not to be applied applies nothing.
TEST_F(PropTest, ItsPackedMeshRecordsApplyAtBirthAndAListOutsideItsDataIsRefused) {
  // The object is built by the packer from source text, so the bytes under test have the packed
  // layout and aren't assembled by hand. Each case then alters a fresh placement of it in memory.
  packer::ObjectContents packed;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource("id 15\nrecord prop\nmesh-record 0x7\nmesh-record 0x30000\n",
                                        "crate.object.txt", &packed, &error))
      << error;
  packer::ByteLayout layout;
  layout.bytes = packed.record;
  layout.pointers = packed.recordPointers;
  // Showing a segment draws from the shared random generator. Its seed is saved here and put back
  // at the end, so later tests see the same sequence as without this one.
  const uint32_t savedSeed = zyn::RandomLcgSeed();
  struct Case {
    const char* what;
    // Alters the placed bytes before birth; `list` is the offset of the mesh record list from the
    // start of the record.
    void (*change)(uint8_t* record, uint32_t list);
    bool applied;
  };
  const Case cases[] = {
      {"as packed", [](uint8_t*, uint32_t) {}, true},
      {"the list before the record",
       [](uint8_t* record, uint32_t) {
         // The record stores the list's address in 32 bits. One record size is taken off the
         // record's own address, so the pointer leads in front of the data.
         const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record)) - zyn::PropRecord::kBytes;
         std::memcpy(record + zyn::PropRecord::kMeshRecords, &word, sizeof word);
       },
       false},
      {"masks past the data's end",
       [](uint8_t* record, uint32_t list) {
         // The source has two mesh records. A count of 3 claims one mask more than the data holds,
         // so the list starts inside the data but ends outside it.
         const uint32_t count = 3;
         std::memcpy(record + list + offsetof(zyn::MeshRecordList, count), &count, sizeof count);
       },
       false},
      {"a list not to be applied",
       [](uint8_t* record, uint32_t list) {
         // This list lies properly inside its data, so it is the type 0 that keeps it from being
         // applied and not a bounds check.
         const int32_t type = 0;
         std::memcpy(record + list + offsetof(zyn::MeshRecordList, type), &type, sizeof type);
       },
       false},
  };
  uint32_t id = 860;
  for (const Case& c : cases) {
    // Placed anew for each case, so a change made to the bytes doesn't reach the next one. The
    // placement has to outlive the prop's birth, which reads through it.
    const test::LowPlacedLayout placed(layout);
    uint8_t* record = placed.As<uint8_t>(0);
    c.change(record, packed.recordPointers.at(0).target);
    zyn::ObjectData data = object_;
    data.familyRecord = record;
    // The true size of the placed data, against which the list's end can be checked.
    data.familyRecordSize = static_cast<uint32_t>(placed.size());
    // A new table for each case, so the mesh component starts with nothing hidden and the bits
    // found below come from this birth.
    zyn::MeshComponentTable().Construct("MeshComponentArray");
    Instance& prop = scene_.world.Add(id++, &zyn::ForwardFamilyEvent);
    made_.push_back(&prop);
    props_.push_back(&prop);
    prop.objectData = &data;
    // Must exist before Family6Init, which applies the records to it. The pointer is kept to read
    // the hidden bits afterwards.
    const zyn::MeshComponent* mesh = zyn::MeshComponent::Create(prop);
    ASSERT_NE(mesh, nullptr);
    zyn::Family6Init(&prop, nullptr);
    if (c.applied) {
      // Segments are counted from the top bit here: bits 0 to 2 of mask 0x7 are bits 31 to 29 of
      // the hidden groups, and bits 16 and 17 of 0x30000 are 15 and 14. One segment stays visible
      // in each group, leaving two of three and one of two hidden. Which one is a random pick, so
      // bits are counted, not compared.
      EXPECT_EQ(std::popcount(mesh->hiddenGroupsLowA & 0xE0000000u), 2) << c.what;
      EXPECT_EQ(std::popcount(mesh->hiddenGroupsLowA & 0x0000C000u), 1) << c.what;
      // No bit outside the two groups may be set, so a record hides nothing beyond its own mask.
      EXPECT_EQ(mesh->hiddenGroupsLowA & ~0xE000C000u, 0u) << c.what;
    } else {
      EXPECT_EQ(mesh->hiddenGroupsLowA, 0u) << c.what;
    }
    EXPECT_EQ(mesh->hiddenGroupsHigh, 0u) << c.what;
    // The prop outlives this pass of the loop but `data` and its placed record don't, so it goes
    // back to the fixture's object before they are destroyed.
    prop.objectData = &object_;
  }
  zyn::MeshComponentTable().Construct("MeshComponentArray");
  zyn::RandomLcgSeed() = savedSeed;
}

}  // namespace checkpoint_prop_families_test
