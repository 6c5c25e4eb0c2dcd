// What the game's uber joints tell their owners and how joined sections meet: a definition's
// event runs its counted fragment commands of that event (no sub-type filter, not disabled)
// at the point, never past the count; a joint with thresholds runs its made-event on the first
// section when it is made; two overlapping sections joined by a joint may not pair for contacts
// unless the settings keep them colliding.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/instance/events/FragmentCommandParts.h"
#include "engine/physics/BodiesJoined.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/physics/components/UberCompositeScene.h"

namespace test {
namespace {

namespace uber = zyn::uber_fixture;

// Records the effect spawns of the commands: their first body word, instance and position.
class SpawnRecorder final : public zyn::FragmentCommandParts {
 public:
  zyn::FragmentCommandList InstanceList(zyn::Instance&) override { return {}; }
  void SpawnEffect(const uint32_t* body, uint32_t, const zyn::FragmentEffectContext& context, zyn::Instance& instance,
                   const zyn::ObjectData*, uint32_t) override {
    const bool placed = (context.flags & zyn::FragmentEffectContext::kHasPosition) != 0;
    spawns.push_back(std::to_string(body[0]) + " on " + std::to_string(instance.handle.uniqueId) + " at " +
                     (placed ? std::to_string(static_cast<int>(context.position.z)) : std::string("-")));
  }
  void SetRenderScale(zyn::Instance&, float) override {}
  float ObjectScale(zyn::Instance&) override { return 1.0f; }
  void SetVariable(zyn::Instance&, const zyn::FragmentVariable&) override {}
  void ControlLight(const uint8_t*) override {}
  void PlaySound(zyn::Instance&, int32_t, uint32_t, bool) override {}
  void StopSound(zyn::Instance&, int32_t, int32_t) override {}
  void SetSoundParameter(uint32_t, float, float) override {}
  void RampSoundParameter(uint32_t, float, float) override {}
  uint32_t CurrentSurface(zyn::Instance&) override { return 0; }
  void CallScriptFunction(zyn::Instance&, const char*) override {}
  void RunTypeRecordCommand(zyn::Instance&, const uint8_t*) override {}

  std::vector<std::string> spawns;
};

constexpr uint32_t kEffectSpawnKind = 1;
constexpr uint32_t kOneBodyWord = 1u << zyn::FragmentCommandHead::kBodyWordsShift;
constexpr uint32_t kCommandWords = 3;
constexpr uint32_t kListWords = 1 + 6 * kCommandWords;

// A joint's list in loaded data (static storage, below 2 GiB): its count, then commands.
struct alignas(4) JointListBytes {
  uint32_t words[kListWords];
};
JointListBytes g_jointList;

// Fills the list: effect spawns of (event, id, extra header bits); the count covers the
// first `counted` commands only.
const zyn::UberJointCommandList* JointList(std::initializer_list<std::array<uint32_t, 3>> commands, uint32_t counted) {
  std::memset(&g_jointList, 0, sizeof g_jointList);
  uint32_t at = 1;
  for (const auto& [event, id, bits] : commands) {
    g_jointList.words[at++] = kEffectSpawnKind | kOneBodyWord | bits;
    g_jointList.words[at++] = event;
    g_jointList.words[at++] = id;
  }
  g_jointList.words[0] = counted * kCommandWords * 4;
  return reinterpret_cast<const zyn::UberJointCommandList*>(&g_jointList);
}

using GameUberJointEventsTest = UberCompositeScene;

TEST_F(GameUberJointEventsTest, AnEventRunsItsCountedCommandsAtThePoint) {
  SpawnRecorder recorder;
  zyn::ScopedService<zyn::FragmentCommandParts> use(zyn::FragmentCommandPartsSlot(), recorder);
  constexpr uint32_t kSubTypeOne = 1u << zyn::FragmentCommandHead::kSubTypeShift;
  zyn::UberJointDefinition definition = {};
  definition.fragmentCommands = JointList({{zyn::kAngularOverEvent, 1, 0},
                                           {zyn::kLinearOverEvent, 2, 0},
                                           {zyn::kAngularOverEvent, 3, kSubTypeOne},
                                           {zyn::kAngularOverEvent, 4, zyn::FragmentCommandHead::kDisabled},
                                           {zyn::kAngularOverEvent, 5, 0},
                                           {zyn::kAngularOverEvent, 6, 0}},
                                          5);
  zyn::Instance& receiver = scene.Object(V(0, 0, 3));
  const uint32_t id = receiver.handle.uniqueId;
  parts.RunJointEvent(receiver, definition, zyn::kAngularOverEvent, V(0, 0, 7));
  parts.RunJointEvent(receiver, definition, zyn::kLinearOverEvent, V(0, 0, 8));
  parts.RunJointEvent(receiver, definition, zyn::kAngularBackEvent, V(0, 0, 9));
  const std::string on = " on " + std::to_string(id) + " at ";
  EXPECT_EQ(recorder.spawns, (std::vector<std::string>{"1" + on + "7", "5" + on + "7", "2" + on + "8"}))
      << "filtered, disabled and uncounted commands do not run";

  recorder.spawns.clear();
  definition.fragmentCommands = nullptr;
  parts.RunJointEvent(receiver, definition, zyn::kAngularOverEvent, V(0, 0, 7));
  EXPECT_TRUE(recorder.spawns.empty()) << "no list";
}

TEST_F(GameUberJointEventsTest, AJointWithThresholdsRunsItsMadeEventOnTheFirstSection) {
  SpawnRecorder recorder;
  zyn::ScopedService<zyn::FragmentCommandParts> use(zyn::FragmentCommandPartsSlot(), recorder);
  uber::Data().joints[uber::kBreakingHinge].fragmentCommands =
      JointList({{zyn::kJointMadeEvent, 8, 0}, {zyn::kAngularOverEvent, 9, 0}}, 2);
  zyn::Instance& top = scene.Object(V(0, 0, 12));
  zyn::Instance& base = scene.Object(V(0, 0, 8));
  HangSection(top, 0);
  HangSection(base, 1);
  ASSERT_TRUE(composite->joints.Add(*composite, uber::kBreakingHinge));
  // The joint sits at the composite's marker 0, its own place.
  EXPECT_EQ(recorder.spawns, (std::vector<std::string>{"8 on " + std::to_string(top.handle.uniqueId) + " at 10"}));
  uber::Data().joints[uber::kBreakingHinge].fragmentCommands = nullptr;
}

TEST_F(GameUberJointEventsTest, JoinedOverlappingSectionsMayNotPairUnlessKeptColliding) {
  constexpr size_t kDriveFlagsWord = 68;
  constexpr uint32_t kKeepCollidingFlag = 0x1;
  constexpr uint8_t kHingeCode = 0;
  enum class Join { kNone, kJoined, kJoinedColliding };
  struct Case {
    Join join;
    bool pairs;
  };
  for (const Case& c : {Case{Join::kNone, true}, Case{Join::kJoined, false}, Case{Join::kJoinedColliding, true}}) {
    const float x = 40.0f * static_cast<float>(c.join);
    zyn::Instance& top = scene.Object(V(x, 0, 10));
    zyn::Instance& base = scene.Object(V(x, 0, 11));  // radius 1: they overlap
    zyn::PhysicsBody* a = zyn::FindRigidbodyComponent(&top)->body;
    zyn::PhysicsBody* b = zyn::FindRigidbodyComponent(&base)->body;
    zyn::UberJointDefinition hinge = {};
    hinge.kind = kHingeCode;
    if (c.join == Join::kJoinedColliding) std::memcpy(hinge.settings + kDriveFlagsWord, &kKeepCollidingFlag, 4);
    void* joint = c.join == Join::kNone ? nullptr : parts.CreateJoint(*composite->owner, hinge, &top, base, 0xFF, 0xFF);
    EXPECT_EQ(joint != nullptr, c.join != Join::kNone);
    // The pair finding's joint rule (its shapes here carry no broad-phase entries to pair).
    EXPECT_EQ(!zyn::BodiesJoined(a, b), c.pairs) << static_cast<int>(c.join);
    EXPECT_EQ(!zyn::BodiesJoined(b, a), c.pairs) << static_cast<int>(c.join);
    parts.FreeJoint(joint);
  }
}

}  // namespace
}  // namespace test
