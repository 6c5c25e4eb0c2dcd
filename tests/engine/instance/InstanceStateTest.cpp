// The instance state record and the physics-world entry it drives on load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstancePhysicsWorld.h"
#include "engine/instance/InstanceStateParts.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/core/events/EventSystem.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Writes and reads instance state records byte by byte, and checks the calls that loading or
// entering the physics world makes. Two fakes stand in for the component parts and the physics
// world, and both append to one shared call log, so the order across them can be compared.
// Components hold a single word each, which makes a record short enough to spell out in full. The
// fixture clears the log before each test; tests with several steps clear it again between them.
std::vector<std::string> g_calls;

// A component whose state is one word.
class WordComponent final : public ISavableComponent {
 public:
  explicit WordComponent(const char* name) : name_(name) {}
  void SaveState(StateWriter& w) override { w.WriteU32(word); }
  // Logs the load even if the record has run out and the read gave nothing, so the log shows that
  // a component was asked to load, not that data was there.
  void LoadState(StateReader& r) override {
    r.ReadU32(word);
    g_calls.push_back(std::string("load ") + name_);
  }
  uint32_t word = 0;

 private:
  const char* name_;
};

class FakeParts final : public InstanceStateParts {
 public:
  ISavableComponent* FindCollide(Instance&) override { return hasCollide ? &collide : nullptr; }
  ISavableComponent* FindDrawable(Instance&) override { return hasDrawable ? &drawable : nullptr; }
  ISavableComponent* FindEffects(Instance&) override { return &effects; }
  // With create set, a missing sound component comes into being and stays. Without it the caller
  // gets null, which is how saving can find that there is no sound to write.
  ISavableComponent* FindSound(Instance&, bool create) override {
    if (create && !hasSound) g_calls.push_back("create sound");
    hasSound = hasSound || create;
    return hasSound ? &sound : nullptr;
  }
  bool hasCollide = false, hasDrawable = false, hasSound = false;
  WordComponent collide{"collide"}, drawable{"drawable"}, effects{"effects"}, sound{"sound"};
};

class FakeWorld final : public InstancePhysicsWorld {
 public:
  bool FindPhysicalDefinition(Instance&, uint32_t& flags) override {
    flags = definition;
    return defined;
  }
  bool ClientHoldsBodies() override { return holds; }
  void ReleaseInstanceBodies(Instance&) override { g_calls.push_back("release bodies"); }
  ISavableComponent* FindRigidBody(Instance&) override { return hasRigidBody ? &rigidBody : nullptr; }
  bool RigidBodyHasBody(Instance&) override { return hasBody; }
  // Makes the component but no body in it; hasBody becomes true only in AddInstanceBodies. The two
  // are separate questions for the code under test.
  bool CreateRigidBody(Instance&) override {
    g_calls.push_back("create rigid body");
    hasRigidBody = true;
    return true;
  }
  void AddInstanceBodies(Instance&) override {
    g_calls.push_back("add bodies");
    hasBody = true;
  }
  void AddInstanceCollision(Instance&, bool described) override {
    g_calls.push_back(described ? "add collision" : "add bare collision");
  }
  void ReleaseNavigationObjects(Instance&) override {}
  // The 5 is an arbitrary marker: seeing it come back from AddToPhysicsWorld proves that the
  // result is the one from the collide refresh.
  int32_t RefreshCollide(Instance&) override { return 5; }
  void ReleaseJoints(Instance&) override { g_calls.push_back("release joints"); }
  // Drops the body along with its component, so a later load starts with neither.
  int32_t RemoveRigidBody(Instance&) override {
    g_calls.push_back("remove rigid body");
    hasRigidBody = hasBody = false;
    return 3;
  }
  bool defined = true, holds = false, hasRigidBody = false, hasBody = false;
  uint32_t definition = kDefinitionDynamic;
  WordComponent rigidBody{"rigid body"};
};

// Writes one byte, 0x5A, which the matching loader logs in decimal as "extra 90".
void SaveExtra(Instance&, StateWriter& w) { w.WriteU8(0x5A); }
void LoadExtra(Instance&, StateReader& r) {
  uint8_t b = 0;
  r.ReadU8(b);
  g_calls.push_back("extra " + std::to_string(b));
}

class InstanceStateTest : public testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // The callbacks are set globally, not per instance, so they are removed here to keep the extra
  // byte out of the records of later tests.
  void TearDown() override { SetGameExtendedStateCallbacks(nullptr, nullptr); }

  ::test::InstanceWorld world_;
  FakeParts parts_;
  FakeWorld physics_;
  // The registrations come after the fakes they refer to, and so end before those fakes are
  // destroyed.
  ScopedService<InstanceStateParts> useParts_{InstanceStatePartsSlot(), parts_};
  ScopedService<InstancePhysicsWorld> usePhysics_{InstancePhysicsWorldSlot(), physics_};
  Instance& crate_ = world_.Add(1);
};

TEST_F(InstanceStateTest, TheRecordHoldsItsPartsInOrderAndReadsBackWhole) {
  physics_.hasRigidBody = physics_.hasBody = true;
  physics_.rigidBody.word = 11;
  parts_.hasDrawable = parts_.hasSound = true;
  parts_.drawable.word = 22;
  parts_.effects.word = 33;
  parts_.sound.word = 44;
  GetObjectComponent(&crate_)->stateFlags = 0x400;
  crate_.flags = Instance::kIntroFlagged | Instance::kUnitRelocated;
  SetGameExtendedStateCallbacks(&SaveExtra, &LoadExtra);
  uint8_t record[64];
  StateWriter w(record, sizeof(record));
  ASSERT_TRUE(crate_.SaveState(w));
  // In order: 1 and the rigid body word 11; two flag bytes, 0x04 for kIntroFlagged and 0x80 for
  // kUnitRelocated; the state flags 0x400, low byte first; 0 for no collide; 1 and the drawable's
  // 22; the effects' 33 with no presence byte; 1 and the sound's 44; 1 and the extra byte. That
  // makes 28 bytes.
  const std::vector<uint8_t> expected = {1, 11, 0, 0, 0, 0x04, 0x80, 0, 4, 0, 0, 0, 1, 22, 0, 0, 0,
                                         33, 0, 0, 0, 1, 44, 0, 0, 0, 1, 0x5A};
  EXPECT_EQ(std::vector<uint8_t>(record, record + w.Length()), expected);

  // Everything the record holds is wiped first, so the values checked below can only have come
  // from loading.
  physics_.rigidBody.word = parts_.drawable.word = parts_.effects.word = parts_.sound.word = 0;
  GetObjectComponent(&crate_)->stateFlags = 0;
  // Gives the live instance a flag that the record lacks, and drops the two that it has. Loading
  // has to merge flags rather than overwrite them.
  crate_.flags = Instance::kQueuedForRemoval;
  StateReader r(record, w.Length());
  crate_.LoadState(r);
  EXPECT_EQ(physics_.rigidBody.word, 11u);
  EXPECT_EQ(parts_.drawable.word, 22u);
  EXPECT_EQ(parts_.effects.word, 33u);
  EXPECT_EQ(parts_.sound.word, 44u);
  EXPECT_EQ(GetObjectComponent(&crate_)->stateFlags, 0x400u);
  EXPECT_EQ(crate_.flags, Instance::kIntroFlagged | Instance::kQueuedForRemoval)
      << "relocated is cleared; the queued bit is the live instance's, not the record's";
  // The extra data is at the end of the record, so its loader must be the last call; a component
  // reading too much or too little would also spoil the value 90.
  EXPECT_EQ(g_calls.back(), "extra 90");
}

TEST_F(InstanceStateTest, ARecordThatDoesNotFitIsReported) {
  // Four bytes are too few for even the barest record, which needs 15 as counted below.
  uint8_t record[4];
  StateWriter w(record, sizeof(record));
  EXPECT_FALSE(crate_.SaveState(w));
  // A writer with no buffer only counts, so saving succeeds and its length tells how large a
  // buffer is needed.
  StateWriter sizing(nullptr, 0);
  EXPECT_TRUE(crate_.SaveState(sizing));
  // The terms follow the record: rigid body absent, flags, state flags, collide absent, drawable
  // absent, the effects word, sound absent, no extra data.
  EXPECT_EQ(sizing.Length(), 1u + 2 + 4 + 1 + 1 + 4 + 1 + 1);
}

TEST_F(InstanceStateTest, ARecordEndingAfterTheObjectStateLeavesTheRestButLoadsTheEffects) {
  // Seven bytes: no rigid body, two flag bytes, and state flags 0x10. The record stops where the
  // presence byte for collide would be, so the collide component that does exist is not asked to
  // load.
  const uint8_t record[] = {0, 0x04, 0x00, 0x10, 0, 0, 0};
  parts_.hasCollide = true;
  StateReader r(record, sizeof(record));
  crate_.LoadState(r);
  EXPECT_EQ(GetObjectComponent(&crate_)->stateFlags, 0x10u);
  // The crate has no rigid body to begin with, so a record without one causes no physics calls
  // here, unlike the second load in the next test.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"load effects"}));
}

TEST_F(InstanceStateTest, LoadingARigidBodyEntersTheWorldDynamicAndLoadingNoneMakesItFixed) {
  // A presence byte and the word 7, then the end. The body is created and added before its state
  // is loaded, because the state needs something to go into.
  const uint8_t withBody[] = {1, 7, 0, 0, 0};
  StateReader a(withBody, sizeof(withBody));
  crate_.LoadState(a);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"release bodies", "create rigid body", "add bodies", "load rigid body",
                                                "load effects"}));
  g_calls.clear();
  // The first load left a rigid body behind, and this record says there is none, so it has to be
  // taken out.
  const uint8_t withoutBody[] = {0};
  StateReader b(withoutBody, sizeof(withoutBody));
  crate_.LoadState(b);
  // Bodies are released twice: once while the rigid body is being removed, and once more by the
  // fixed entry into the world, which starts with a release as the "asked fixed" row below shows.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"release joints", "release bodies", "remove rigid body",
                                                "release bodies", "add collision", "load effects"}));
}

TEST_F(InstanceStateTest, EnteringTheWorldFollowsTheDefinitionAndTheClient) {
  struct Case {
    const char* what;
    bool defined, holds, hasRigidBody, dynamic;
    uint32_t definition;
    std::vector<std::string> calls;
    int32_t result;
  };
  // A rigid body is created only if the caller asks for dynamic, the definition has the dynamic
  // bit and none exists yet. Lacking either of the first two, the instance gets plain collision.
  // With no definition nothing is called and the result is 0; otherwise it is the 5 from the
  // collide refresh.
  const Case cases[] = {
      {"no definition", false, false, false, true, 2, {}, 0},
      {"dynamic", true, false, false, true, 2, {"release bodies", "create rigid body", "add bodies"}, 5},
      {"dynamic again, from its rigid body", true, false, true, true, 2, {"release bodies", "add bodies"}, 5},
      {"asked fixed", true, false, false, false, 2, {"release bodies", "add collision"}, 5},
      {"definition not dynamic", true, false, false, true, 0, {"release bodies", "add collision"}, 5},
      {"the client holds the bodies", true, true, false, true, 2, {"add collision"}, 5},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    physics_.defined = c.defined;
    physics_.holds = c.holds;
    physics_.hasRigidBody = c.hasRigidBody;
    physics_.definition = c.definition;
    EXPECT_EQ(crate_.AddToPhysicsWorld(c.dynamic), c.result) << c.what;
    EXPECT_EQ(g_calls, c.calls) << c.what;
  }
  g_calls.clear();
  physics_.defined = false;
  physics_.hasRigidBody = false;
  // At birth a missing definition does not end the matter as it does in the first row above: the
  // instance still gets collision, logged as "bare" because described is false.
  crate_.AddToPhysicsWorldAtBirth(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"release bodies", "add bare collision"}));
  physics_.defined = true;
  // The last row of the table left holds at true, which would lead to collision only, so it has to
  // be cleared before bodies can be expected.
  physics_.holds = false;
  physics_.definition = InstancePhysicsWorld::kDefinitionDynamic | InstancePhysicsWorld::kDefinitionStartsDynamic;
  g_calls.clear();
  crate_.ReenterPhysicsWorld();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"release bodies", "create rigid body", "add bodies"}));
}

class OneSavedRecord final : public SavedIntroState {
 public:
  // Hands out two separate byte ranges for instance 1: the data sent on as a message, and the
  // state record that is loaded.
  bool FindInstanceState(uint32_t id, SavedInstanceRecord& out) override {
    if (id != 1) return false;
    out = {saved, sizeof(saved), state, sizeof(state)};
    return true;
  }
  bool HasSavedInstanceRecord(uint32_t) override { return false; }
  bool IsIntroDead(uint32_t) override { return false; }
  const uint8_t saved[3] = {7, 8, 9};
  // Same layout as the records above: no rigid body, the flag bytes for kIntroFlagged, and state
  // flags 0x99.
  const uint8_t state[7] = {0, 0x04, 0x00, 0x99, 0, 0, 0};
};

TEST_F(InstanceStateTest, ABirthRestoresTheSavedDataAsAMessageAndThenTheState) {
  InitEventSystem();
  OneSavedRecord saved;
  ScopedService<SavedIntroState> use(SavedIntroStateSlot(), saved);
  // Static so that the handler can reach it without a capture. It outlives the test, hence the
  // clear before use.
  static std::vector<uint8_t> received;
  received.clear();
  GetObjectComponent(&crate_)->handlers.message = [](Instance*, uint32_t id, const void* data) {
    if (id != MakeEventId("evControlSaveData")) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The handler is given a pointer but no length, so it relies on knowing that the saved data is
    // three bytes.
    received.assign(bytes, bytes + 3);
  };
  RestoreSavedState(crate_);
  // Checked before the event system is updated, so the message must have been delivered during the
  // restore itself and not left in a queue.
  EXPECT_EQ(received, (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(GetObjectComponent(&crate_)->stateFlags, 0x99u);
  EXPECT_EQ(crate_.flags, Instance::kIntroFlagged);
  Instance& other = world_.Add(2);
  RestoreSavedState(other);  // no record: nothing
  EXPECT_EQ(GetObjectComponent(&other)->stateFlags, 0u);
  UpdateEventSystem(0.0f, 0.0f);
}

}  // namespace
}  // namespace zyn
