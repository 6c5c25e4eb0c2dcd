// The object component's default dispatchers, its flags and the state-handler switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Drives one crate through the default query and message dispatch and compares the order of the
// side effects. The recording parts and the lambdas the tests install append to this one log, so
// it shows both who was called and in which order. SetUp empties it and installs the default
// handlers; a test then fills routine slots and sends messages; TearDown nulls the slots, which
// are set process-wide. Tests with several phases clear the log in between, so an expectation
// covers its own phase only.
std::vector<std::string> g_offers;

class RecordingComponentMessageParts final : public DefaultMessageParts {
 public:
  void RunGrappleScriptHandler(Instance&, bool grappled) override {
    g_offers.push_back(grappled ? "script grappled" : "script detached");
  }
  void SetDrawableHidden(Instance&, bool hidden) override { g_offers.push_back(hidden ? "hide" : "show"); }
  void ChangeCollideFlags(Instance&, uint32_t flags, bool set) override {
    g_offers.push_back((set ? "set " : "clear ") + std::to_string(flags));
  }
  // Writes the position even when it answers false; hasBody decides only the answer. The 9 in x is
  // what shows up later as "impulse at 9".
  bool FindBodyPosition(Instance&, Vector3& position) override {
    position = {9, 9, 9, 0};
    return hasBody;
  }
  void WakeBody(Instance&) override { g_offers.push_back("wake"); }
  void ApplyImpulse(Instance&, const Vector3&, const Vector3& point) override {
    g_offers.push_back("impulse at " + std::to_string(static_cast<int>(point.x)));
  }
  void AddForce(Instance&, const Vector3&, const Vector3&) override { g_offers.push_back("force"); }
  void AddTorque(Instance&, const Vector3&) override { g_offers.push_back("torque"); }
  bool hasBody = true;
};

class ObjectComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    g_offers.clear();
    GetObjectComponent(&crate_)->InstallDefaultHandlers();
  }
  // Walks both slot enums up to kCount, so no routine a test installed can answer in the next
  // test.
  void TearDown() override {
    for (uint32_t i = 0; i < static_cast<uint32_t>(DefaultQuerySlot::kCount); ++i)
      SetDefaultQueryRoutine(static_cast<DefaultQuerySlot>(i), nullptr);
    for (uint32_t i = 0; i < static_cast<uint32_t>(DefaultMessageSlot::kCount); ++i)
      SetDefaultMessageRoutine(static_cast<DefaultMessageSlot>(i), nullptr);
  }

  ::test::InstanceWorld world_;
  RecordingComponentMessageParts parts_;
  // Declared after parts_, so it is destroyed first, while the parts it refers to still exist.
  ScopedService<DefaultMessageParts> use_{DefaultMessagePartsSlot(), parts_};
  Instance& crate_ = world_.Add(1);
};

TEST_F(ObjectComponentTest, QueriesStopAtTheFirstAnswerInTheFixedOrder) {
  EXPECT_EQ(Instance::Query(&crate_, 5), 0u) << "no routine answers";
  // Installed as sensible, weapon, npc, the reverse of the order expected below, so the order must
  // come from the slots and not from the installation.
  SetDefaultQueryRoutine(DefaultQuerySlot::kSensible, [](Instance*, uint32_t) -> uintptr_t {
    g_offers.push_back("sensible");
    return 3;
  });
  // Answers id 7 only. A 0 counts as no answer and lets the query go on to the next slot.
  SetDefaultQueryRoutine(DefaultQuerySlot::kWeapon, [](Instance*, uint32_t id) -> uintptr_t {
    g_offers.push_back("weapon");
    return id == 7 ? 2 : 0;
  });
  SetDefaultQueryRoutine(DefaultQuerySlot::kNpc, [](Instance*, uint32_t) -> uintptr_t {
    g_offers.push_back("npc");
    return 0;
  });
  EXPECT_EQ(Instance::Query(&crate_, 7), 2u);
  EXPECT_EQ(g_offers, (std::vector<std::string>{"npc", "weapon"}));
  g_offers.clear();
  // For id 8 npc and weapon both answer 0, so the 3 from sensible is the result.
  EXPECT_EQ(Instance::Query(&crate_, 8), 3u);
  EXPECT_EQ(g_offers, (std::vector<std::string>{"npc", "weapon", "sensible"}));
}

TEST_F(ObjectComponentTest, MessagesGoToEveryRoutineThenHideAndShowTheInstance) {
  SetDefaultMessageRoutine(DefaultMessageSlot::kNetSync, [](Instance*, uint32_t, const void*) {
    g_offers.push_back("net sync");
  });
  SetDefaultMessageRoutine(DefaultMessageSlot::kFlammable, [](Instance*, uint32_t, const void*) {
    g_offers.push_back("flammable");
  });
  const EventId hide = MakeEventId("evActionHide");
  // The pointer value itself is the argument: non-null hides, null shows. Nothing here points at
  // data.
  Instance::SendMessage(&crate_, hide, reinterpret_cast<const void*>(1));
  // Flammable comes first although net sync was installed first. The 10 is the collide flag word
  // in decimal, as std::to_string writes it.
  EXPECT_EQ(g_offers, (std::vector<std::string>{"flammable", "net sync", "hide", "set 10"}));
  EXPECT_NE(GetObjectComponent(&crate_)->stateFlags & ObjectComponent::kSuspended, 0u);
  g_offers.clear();
  Instance::SendMessage(&crate_, hide, nullptr);
  EXPECT_EQ(g_offers, (std::vector<std::string>{"flammable", "net sync", "show", "clear 10"}));
  EXPECT_EQ(GetObjectComponent(&crate_)->stateFlags & ObjectComponent::kSuspended, 0u);
}

TEST_F(ObjectComponentTest, FamiliesPassTheHideMessageOnWithoutSuspending) {
  const EventId hide = MakeEventId("evActionHide");
  EXPECT_FALSE(HandleHideMessage(crate_, hide + 1, nullptr));
  EXPECT_TRUE(g_offers.empty());
  // Called directly, so no routine slot is involved, and the log holds just the drawable and
  // collide steps.
  EXPECT_TRUE(HandleHideMessage(crate_, hide, reinterpret_cast<const void*>(1)));
  EXPECT_TRUE(HandleHideMessage(crate_, hide, nullptr));
  EXPECT_EQ(g_offers, (std::vector<std::string>{"hide", "set 10", "show", "clear 10"}));
  EXPECT_EQ(GetObjectComponent(&crate_)->stateFlags & ObjectComponent::kSuspended, 0u);
}

TEST_F(ObjectComponentTest, ExternalForcesActOnlyOnABodyAndOnlyWithTheirVectors) {
  const EventId forces = MakeEventId("evObjectApplyExternalForces");
  ExternalForces none = {};
  Instance::SendMessage(&crate_, forces, &none);
  EXPECT_EQ(g_offers, std::vector<std::string>{"wake"}) << "all zero: the body only wakes";
  g_offers.clear();
  ExternalForces push = {};
  // The force stays zero, so no "force" entry follows. The point stays zero too, and the impulse
  // then goes to the position FindBodyPosition gave, x 9.
  push.impulse = {1, 0, 0, 0};
  push.torque = {0, 0, 1, 0};
  Instance::SendMessage(&crate_, forces, &push);
  EXPECT_EQ(g_offers, (std::vector<std::string>{"wake", "impulse at 9", "torque"})) << "at the body without a point";
  g_offers.clear();
  // Without a body even the wake is left out.
  parts_.hasBody = false;
  Instance::SendMessage(&crate_, forces, &push);
  EXPECT_TRUE(g_offers.empty());
}

TEST_F(ObjectComponentTest, GrappleMessagesRunTheirScriptHandlers) {
  Instance::SendMessage(&crate_, MakeEventId("evObjectGrappled"), nullptr);
  Instance::SendMessage(&crate_, MakeEventId("evObjectGrappleDetached"), nullptr);
  EXPECT_EQ(g_offers, (std::vector<std::string>{"script grappled", "script detached"}));
}

TEST_F(ObjectComponentTest, TheHeldFlagStaysWhileTheHeaderHoldsIt) {
  ObjectComponent& object = *GetObjectComponent(&crate_);
  // Assigned and not or-ed in, so the checks below can compare the whole word.
  object.stateFlags = ObjectComponent::kHeld;
  ObjectData held;
  held.headerFlags = ObjectComponent::kHeaderHeld;
  crate_.objectData = &held;
  object.ClearFlag200();
  EXPECT_EQ(object.stateFlags, ObjectComponent::kHeld);
  // With no object data there is no header to hold the flag, and the same call brings the word to
  // 0. It also detaches the crate from the local `held`.
  crate_.objectData = nullptr;
  object.ClearFlag200();
  EXPECT_EQ(object.stateFlags, 0u);
}

std::vector<std::pair<uint32_t, uintptr_t>> g_stateCalls;
uintptr_t RecordState(Instance*, const StateMessage& message) {
  g_stateCalls.emplace_back(message.id, message.argument);
  // 42 can be told from the 0 that SetStateHandler answers when it ran nothing.
  return 42;
}

TEST_F(ObjectComponentTest, StateHandlersLeaveAndEnter) {
  g_stateCalls.clear();
  EXPECT_EQ(SetStateHandler(crate_, &RecordState, 5), 0u) << "no user-data record: nothing";
  GetOrCreateUserDataComponent(crate_).Push(new InstanceUserData());
  EXPECT_EQ(SetStateHandler(crate_, &RecordState, 5), 42u);
  EXPECT_EQ(g_stateCalls, (std::vector<std::pair<uint32_t, uintptr_t>>{{MakeEventId("evControlInit"), 5}}))
      << "no handler before: only the enter message";
  g_stateCalls.clear();
  // Setting the same handler again is still a full switch: it leaves with argument 0, then enters
  // with 6.
  SetStateHandler(crate_, &RecordState, 6);
  EXPECT_EQ(g_stateCalls, (std::vector<std::pair<uint32_t, uintptr_t>>{{MakeEventId("evControlDeInit"), 0},
                                                                       {MakeEventId("evControlInit"), 6}}));
}

}  // namespace
}  // namespace zyn
