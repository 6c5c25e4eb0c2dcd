// The trigger bases: registration from Init to Reset with the trigger data's shape, the
// flags their natives switch (and those a volume without data loses), the inside list over
// the world's trigger links, nodes tracked by instance type, and the world's trigger pass
// raising their events through the script layer's trigger world.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/world/TriggerBases.h"
#include "engine/script/natives/world/TriggerData.h"
#include "engine/script/natives/world/TriggerNatives.h"
#include "engine/script/natives/world/TriggerScriptWorld.h"
#include "engine/world/triggers/TriggerFrameSets.h"
#include "engine/world/triggers/TriggerGroups.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerPass.h"
#include "engine/world/triggers/TriggerRegistry.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

using zyn::NsTriggerPlaneBase;
using zyn::NsTriggerVolumeBase;
using zyn::TriggerPlane;
using zyn::TriggerVolume;

// These ids must match the type lines in TriggerTypes, since the tests look the types up by
// number.
constexpr uint32_t kInstanceType = 7933;
constexpr uint32_t kPlaneType = 7934;
constexpr uint32_t kVolumeType = 7935;

// Methods: the base's natives, then its event methods; one event of each base stores its
// arguments in the object's members (plane event 0; volume event 2, a member entering).
std::string TriggerTypes() {
  // Bases come before the types that name them. The instance type takes 8 member bytes, so the
  // first member of each trigger base sits at offset 8.
  std::string text = R"(
type corebase 7931
  package core "code/game/script/core/core"
end
type gamebase 7932
  package game "code/game/script/game/game"
  base 7931
end
type instance 7933
  package game "code/game/script/game/game"
  base 7932
  membersize 8
end
type triggerplanebase 7934
  package game "code/game/script/game/game"
  base 7933
  membersize 12
  member int other 8
  handler OnCrossed
)";
  // Natives are bound by position, so these ten must stay first and in number equal to the plane's
  // native table; the names do not matter. The events follow, which makes method 10 plane event 0.
  for (int k = 0; k < 10; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  // The argument arrives at local offset 4 and is stored in member offset 8, where a test reads it
  // back with Member.
  text += R"(  method OnCrossed handler 0 locals 8
    arg int other 4
    member.addr 8
    local.w 4
    store.w
    ret
  endmethod
)";
  for (int k = 11; k < 18; ++k) text += "  method E" + std::to_string(k) + "\n  endmethod\n";
  text += R"(end
type triggervolumebase 7935
  package game "code/game/script/game/game"
  base 7933
  membersize 16
  member int other 8
  member int reason 12
  handler OnMemberEntered
)";
  // Fifteen natives take methods 0 to 14 and the events start at 15, so two empty events must
  // precede OnMemberEntered to make it method 17, event 2.
  for (int k = 0; k < 15; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  text += "  method E15\n  endmethod\n  method E16\n  endmethod\n";
  // Two arguments need 12 bytes of locals: other at 4 goes to member 8, and reason at 8 goes to
  // member 12.
  text += R"(  method OnMemberEntered handler 0 locals 12
    arg int other 4
    arg int reason 8
    member.addr 8
    local.w 4
    store.w
    member.addr 12
    local.w 8
    store.w
    ret
  endmethod
)";
  for (int k = 18; k < 26; ++k) text += "  method E" + std::to_string(k) + "\n  endmethod\n";
  return text + "end\n";
}

// Trigger data by instance.
class Placements final : public zyn::ScriptTriggerData {
 public:
  // The answer points into the map. Map nodes do not move when others are added, so a test may
  // keep a reference to one entry while it places further instances.
  zyn::TriggerShapeData* Find(zyn::Instance& instance) override {
    auto found = data.find(&instance);
    return found != data.end() ? &found->second : nullptr;
  }
  std::map<zyn::Instance*, zyn::TriggerShapeData> data;
};

// A node whose "TrackedInstanceType" input holds a type and whose outputs are recorded.
class TrackingNode final : public zyn::ScriptGraphNode {
 public:
  explicit TrackingNode(uint32_t type) : type_(type) {}
  uint32_t InputCount() override { return 1; }
  const char* InputName(uint32_t) override { return "trackedinstancetype"; }
  uint32_t OutputCount() override { return 2; }
  const char* OutputName(uint32_t port) override { return port == 0 ? "OnInstanceIn" : "OnInstanceOut"; }
  uint16_t& Flags() override { return flags_; }
  void AppendToUpdateList() override {}
  void QueueDeferred() override {}
  // QueueOutput drops its value, so an output shows up in fired only when it is fired directly.
  bool QueuesOutputs() override { return false; }
  void QueueOutput(int32_t, const zyn::AGPortValue&) override {}
  // Each output is kept as port, colon, first value word: 42 sent to OnInstanceOut, port 1,
  // becomes "1:42".
  void FireOutput(int32_t port, const zyn::AGPortValue& value) override {
    fired.push_back(std::to_string(port) + ":" + std::to_string(value.words[0]));
  }
  bool IsInputWritten(int32_t) override { return true; }
  uint16_t InputRecordWord(int32_t) override { return 0; }
  bool IsOutputConnected(int32_t) override { return true; }
  zyn::AGPortValue InputValue(int32_t) override {
    zyn::AGPortValue value;
    value.kind = zyn::AGPortValue::kInt;
    value.words[0] = type_;
    return value;
  }
  uint32_t GraphOwnerId() override { return 0; }
  std::vector<std::string> fired;

 private:
  uint32_t type_;
  uint16_t flags_ = 0;
};

class TriggerBasesTest : public ScriptTypeTest {
 protected:
  // The link pool, registries and groups are global, so they are emptied before each test. The
  // native types are registered before the script types are assembled on top of them.
  TriggerBasesTest() {
    zyn::ResetTriggerLinkPool();
    zyn::ClearTriggerRegistries();
    zyn::ClearTriggerGroups();
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(TriggerTypes()));
  }
  ~TriggerBasesTest() override {
    // The order matters. Components drop their objects, then Reset lets the triggers unregister
    // and give their links back while the instances still exist. Nodes are destroyed only after
    // the objects that may track them, and the full collection runs before the native types are
    // unregistered, so no object of theirs is left by then.
    for (uint32_t slot : components_) zyn::RemoveScriptComponent(slot);
    for (zyn::GCObjectRef& object : held_) static_cast<zyn::ScriptObject*>(object.Get())->Reset();
    held_.clear();
    for (void* block : blocks_) zyn::ScriptFree(block);
    for (TrackingNode* node : nodes_) {
      // The node was built by placement new in script heap memory, so its destructor is called by
      // hand and the block goes back to that heap.
      node->~TrackingNode();
      zyn::ScriptFree(node);
    }
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
    for (zyn::Instance* instance : made_) zyn::RemoveTriggerComponent(*instance);
    zyn::ClearTriggerRegistries();
    zyn::ClearTriggerGroups();
    zyn::ClearTriggerFrameSets();
    zyn::ResetTriggerLinkPool();
  }

  zyn::Instance& Make(uint32_t id, float x = 0.0f) {
    zyn::Instance& instance = world_.Add(id);
    // Both positions are equal, so a new instance has no movement for a trigger pass to sweep
    // until a test sets one.
    instance.position = instance.previousPosition = {x, 0.0f, 0.0f, 0.0f};
    made_.push_back(&instance);
    return instance;
  }
  template <class T>
  T* Object(uint32_t typeId, zyn::Instance* instance) {
    // The reference goes into held_ first, which keeps the object alive through collections until
    // the fixture is torn down.
    held_.emplace_back(types_->Find(typeId)->CreateObject());
    auto* object = dynamic_cast<T*>(static_cast<zyn::ScriptObject*>(held_.back().Get()));
    // A fatal assertion cannot be used in a function that returns a value, so a wrong type is
    // noted here and null returned; callers that need the object assert on it themselves.
    EXPECT_NE(object, nullptr);
    if (object != nullptr) object->BindInstance(instance);
    return object;
  }
  // An instance whose script component holds a plain instance object.
  zyn::NsInstance* Scripted(uint32_t id, float x = 0.0f) {
    zyn::Instance& instance = Make(id, x);
    zyn::ScriptComponent* script = zyn::AddScriptComponent(instance.handle.slotIndex, instance.handle.uniqueId);
    zyn::NsInstance* object = Object<zyn::NsInstance>(kInstanceType, &instance);
    script->object.Assign(object);
    // The slot is remembered because the destructor removes components by slot index.
    components_.push_back(instance.handle.slotIndex);
    return object;
  }
  // The natives take a node through two steps: the returned word is the address of a script heap
  // word, which in turn holds the node's address. Both blocks are recorded for the destructor to
  // free.
  uint32_t NodeValue(uint32_t type, TrackingNode** node = nullptr) {
    auto* made = ::new (zyn::ScriptAlloc(sizeof(TrackingNode))) TrackingNode(type);
    nodes_.push_back(made);
    auto* value = static_cast<uint32_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
    *value = zyn::Ptr32<zyn::ScriptGraphNode>(made).Word();
    blocks_.push_back(value);
    if (node != nullptr) *node = made;
    return zyn::Ptr32<uint32_t>(value).Word();
  }
  static uint32_t Word(zyn::ScriptObject* object) { return zyn::Ptr32<zyn::ScriptObject>(object).Word(); }
  static void Call(std::span<const zyn::BuiltNative> natives, zyn::ScriptObject* self, uint32_t position,
                   std::vector<uint32_t> arguments, void* result = nullptr) {
    // The vector is a copy owned by this call, so a native may use the argument pointer only until
    // it returns. An empty list passes a count of 0, which is how the tests leave an argument out.
    NativeAt(natives, position)(self, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
  }
  static bool Flag(std::span<const zyn::BuiltNative> natives, zyn::ScriptObject* self, uint32_t position) {
    // The start value is neither 0 nor 1, so a native that fails to write its answer reads as true
    // and breaks the checks that expect false.
    uint8_t answer = 7;
    Call(natives, self, position, {}, &answer);
    return answer != 0;
  }
  static int32_t Member(zyn::ScriptObject* object, uint32_t offset) {
    int32_t value = 0;
    memcpy(&value, object->Members() + offset, sizeof value);
    return value;
  }

  // usePlacements_ comes after placements_ so that the service is withdrawn before the data goes.
  // types_ is optional because it can be built only once the constructor body has registered the
  // native types.
  InstanceWorld world_;
  Placements placements_;
  zyn::ScopedService<zyn::ScriptTriggerData> usePlacements_{zyn::ScriptTriggerDataSlot(), placements_};
  std::optional<LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> held_;
  std::vector<uint32_t> components_;
  std::vector<void*> blocks_;
  std::vector<TrackingNode*> nodes_;
  std::vector<zyn::Instance*> made_;
};

TEST_F(TriggerBasesTest, APlaneRegistersOnceWithItsRectangleAndSwitchesItsFlags) {
  zyn::Instance& gate = Make(1);
  // The half width comes from x and the half height from z. The 9 in y is there to show it is
  // ignored, and the extra radius is sqrt(3*3 + 4*4) = 5.
  placements_.data[&gate].extents = {3.0f, 9.0f, 4.0f, 0.0f};
  auto* plane = Object<NsTriggerPlaneBase>(kPlaneType, &gate);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->Plane().flags, TriggerPlane::kEnabled | TriggerPlane::kTestsPlayers);
  plane->Init();
  // The second Init must find the plane already registered, otherwise the count below would be 2.
  plane->Init();
  ASSERT_EQ(zyn::GetTriggerPlaneCount(), 1u);
  EXPECT_EQ(zyn::GetTriggerPlane(0), &plane->Plane());
  EXPECT_EQ(plane->Plane().owner, &gate);
  EXPECT_FLOAT_EQ(plane->Plane().halfWidth, 3.0f);
  EXPECT_FLOAT_EQ(plane->Plane().halfHeight, 4.0f);
  EXPECT_FLOAT_EQ(plane->Plane().extraRadius, 5.0f);

  // Natives 4/6/8 switch bits 31/30/29; 5/7/9 read them.
  const auto natives = zyn::TriggerPlaneNatives();
  // The plane starts enabled and testing players. Clearing bit 31 and setting bit 29 leaves the
  // player test and the replica flag, as the whole-word comparison below confirms.
  Call(natives, plane, 4, {0});
  Call(natives, plane, 8, {1});
  EXPECT_FALSE(Flag(natives, plane, 5));
  EXPECT_TRUE(Flag(natives, plane, 7));
  EXPECT_TRUE(Flag(natives, plane, 9));
  EXPECT_EQ(plane->Plane().flags, TriggerPlane::kTestsPlayers | TriggerPlane::kAcceptsReplicas);

  // Reset unregisters; the flags stay.
  plane->Reset();
  EXPECT_EQ(zyn::GetTriggerPlaneCount(), 0u);
  EXPECT_EQ(plane->Plane().flags, TriggerPlane::kTestsPlayers | TriggerPlane::kAcceptsReplicas);
}

TEST_F(TriggerBasesTest, VolumesTakeTheirShapeOrLoseTheirTestFlagsWithoutData) {
  const auto natives = zyn::TriggerVolumeNatives();
  // No trigger data: bits 31, 30, 28, 27 and 24 go; 29, 26 and 25 stay.
  zyn::Instance& bare = Make(1);
  auto* plain = Object<NsTriggerVolumeBase>(kVolumeType, &bare);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Volume().flags, TriggerVolume::kTestsActivators);
  // All bits are set first, so what remains after Init is exactly the mask of kept flags.
  // 0xD9000000 is bits 31, 30, 28, 27 and 24, those that must be gone.
  plain->Volume().flags = 0xFFFFFFFFu;
  plain->Init();
  EXPECT_EQ(plain->Volume().flags, NsTriggerVolumeBase::kKeptWithoutData);
  EXPECT_EQ(plain->Volume().flags & 0xD9000000u, 0u);
  // The nines show that the native really writes zeros for a volume without a box and does not
  // leave the result untouched.
  float vector[4] = {9, 9, 9, 9};
  Call(natives, plain, 8, {}, vector);
  EXPECT_EQ(vector[0] + vector[1] + vector[2] + vector[3], 0.0f);

  // A box: extents, radius from them, word, unit; its linked name lists it among the named.
  zyn::Instance& hall = Make(2);
  zyn::TriggerShapeData& box = placements_.data[&hall];
  box.shape = zyn::TriggerShapeData::kBox;
  box.extents = {1.0f, 2.0f, 2.0f, 0.0f};
  box.triggerWord = 0x1234;
  box.linkedName = 77;
  // The stream component has to exist before Init, which reads the unit from it.
  zyn::CreateStreamComponent(hall)->currentUnitId = 12;
  auto* volume = Object<NsTriggerVolumeBase>(kVolumeType, &hall);
  volume->Init();
  EXPECT_EQ(volume->Volume().shape, TriggerVolume::kBox);
  // The radius is the length of the half extents: sqrt(1 + 4 + 4) = 3.
  EXPECT_FLOAT_EQ(volume->Volume().radius, 3.0f);
  EXPECT_EQ(volume->TriggerWord(), 0x1234);
  EXPECT_EQ(volume->Unit(), 12);
  // The volume without data is registered as well, so there are two, but just the hall has a
  // linked name.
  EXPECT_EQ(zyn::GetTriggerVolumeCount(), 2u);
  EXPECT_EQ(zyn::GetNamedTriggerVolumeCount(), 1u);
  Call(natives, volume, 8, {}, vector);
  EXPECT_EQ((std::vector<float>(vector, vector + 4)), (std::vector<float>{1.0f, 2.0f, 2.0f, 0.0f}));

  // New extents reach the box's data with the radius anew; a vector by address does too.
  Call(natives, volume, 10, {0x40000000u /* 2.0 */, 0x40400000u /* 3.0 */, 0x40C00000u /* 6.0 */});
  EXPECT_FLOAT_EQ(box.extents.z, 6.0f);
  EXPECT_FLOAT_EQ(volume->Volume().radius, 7.0f);
  auto* given = static_cast<float*>(zyn::ScriptAlloc(4 * sizeof(float)));
  blocks_.push_back(given);
  // The y and z parts give sqrt(9 + 16) = 5, which differs from the 7 before it, so the vector
  // form is seen to recompute the radius too.
  given[0] = 0.0f, given[1] = 3.0f, given[2] = 4.0f, given[3] = 0.0f;
  Call(natives, volume, 9, {zyn::Ptr32<float>(given).Word()});
  EXPECT_FLOAT_EQ(volume->Volume().radius, 5.0f);
  Call(natives, volume, 9, {});  // missing: nothing
  EXPECT_FLOAT_EQ(volume->Volume().halfExtents.y, 3.0f);

  // A sphere keeps its data's radius; its extents are its own, and it answers no box.
  zyn::Instance& ball = Make(3);
  zyn::TriggerShapeData& sphere = placements_.data[&ball];
  sphere.shape = zyn::TriggerShapeData::kSphere;
  sphere.radius = 4.5f;
  auto* round = Object<NsTriggerVolumeBase>(kVolumeType, &ball);
  round->Init();
  // Extents of one each would give a radius of about 1.73, so 4.5 proves that the sphere does not
  // derive its radius from them.
  Call(natives, round, 10, {0x3F800000u, 0x3F800000u, 0x3F800000u});
  EXPECT_FLOAT_EQ(round->Volume().radius, 4.5f);
  EXPECT_EQ(sphere.extents.x, 0.0f);
  // The array still holds the box's 1 in its first place, so a 0 here has been written by this
  // call.
  Call(natives, round, 8, {}, vector);
  EXPECT_EQ(vector[0], 0.0f);

  // Flag natives: 13/14 are bit 24.
  Call(natives, round, 13, {1});
  EXPECT_TRUE(Flag(natives, round, 14));
  Call(natives, round, 2, {0});
  EXPECT_FALSE(Flag(natives, round, 3));
  round->Reset();
  // Three volumes were registered and one was reset; the bare one and the hall remain.
  EXPECT_EQ(zyn::GetTriggerVolumeCount(), 2u);
}

TEST_F(TriggerBasesTest, TheInsideListHoldsEachInstanceOnceWithinThePool) {
  const auto natives = zyn::TriggerVolumeNatives();
  zyn::Instance& hall = Make(1);
  auto* volume = Object<NsTriggerVolumeBase>(kVolumeType, &hall);
  volume->Init();
  zyn::NsInstance* crate = Scripted(2);
  zyn::NsInstance* barrel = Scripted(3);
  // The same crate is added twice on purpose: the second add finds it inside and takes no further
  // link, so with the barrel the list holds two.
  Call(natives, volume, 0, {Word(crate)});
  Call(natives, volume, 0, {Word(crate)});
  Call(natives, volume, 0, {Word(barrel)});
  Call(natives, volume, 0, {0});  // no object: a note on the log line only
  EXPECT_EQ(volume->InsideCount(), 2u);
  // Adding an instance also gives it a trigger component, which the fixture removes again at the
  // end.
  EXPECT_NE(zyn::FindTriggerComponent(*crate->GetInstance()), nullptr);

  // Removing one, and one that is not inside, and nothing.
  Call(natives, volume, 1, {Word(crate)});
  Call(natives, volume, 1, {Word(crate)});
  Call(natives, volume, 1, {0});
  EXPECT_EQ(volume->InsideCount(), 1u);

  // An empty pool refuses the add.
  TriggerVolume elsewhere;
  while (zyn::GetFreeTriggerLinkCount() > 0) zyn::AddTriggerLink(&elsewhere.links, Make(1000 + zyn::GetFreeTriggerLinkCount()));
  // The crate was removed above, so taking it back needs a new link. The barrel would not do here,
  // as it is still inside.
  EXPECT_FALSE(volume->AddInside(crate));
  EXPECT_EQ(volume->InsideCount(), 1u);
  // The borrowed links must go back before the list leaves scope, and before the check below that
  // the whole pool is free again.
  zyn::ReleaseVolumeLinks(&elsewhere.links);

  // Reset empties the list and gives the links back.
  volume->Reset();
  EXPECT_EQ(volume->InsideCount(), 0u);
  EXPECT_EQ(zyn::GetFreeTriggerLinkCount(), zyn::kTriggerLinkCapacity);
  EXPECT_EQ(zyn::GetTriggerVolumeCount(), 0u);
}

TEST_F(TriggerBasesTest, NodesOfOneTypeShareAnEntryAndTheTypesGroup) {
  zyn::Instance& gate = Make(1);
  auto* plane = Object<NsTriggerPlaneBase>(kPlaneType, &gate);
  const auto natives = zyn::TriggerPlaneNatives();
  // The first two are separate nodes with the same type, which is what makes them share one entry.
  const uint32_t first = NodeValue(0x51), second = NodeValue(0x51), stranger = NodeValue(0x52), none = NodeValue(0);
  Call(natives, plane, 2, {first});
  Call(natives, plane, 2, {second});
  Call(natives, plane, 2, {none});  // type 0: nothing
  Call(natives, plane, 2, {});      // no node: nothing
  EXPECT_EQ(plane->Tracked().TypeCount(), 1u);
  ASSERT_NE(plane->Tracked().NodesOf(0x51), nullptr);
  EXPECT_EQ(plane->Tracked().NodesOf(0x51)->size(), 2u);
  ASSERT_NE(zyn::FindTriggerGroup(0x51), nullptr);
  // The entry is shared, but the group counts one reference for each tracked node, so two nodes
  // give 2.
  EXPECT_EQ(zyn::FindTriggerGroup(0x51)->references, 2u);
  ASSERT_EQ(plane->Plane().groupCount, 1u);
  EXPECT_EQ(plane->Plane().groups[0].groupKey, 0x51u);
  EXPECT_EQ(plane->Plane().groups[0].listeners->pairs.size(), 2u);

  // A type never tracked here changes nothing, its group's count included.
  zyn::RegisterTriggerGroup(0x52);
  Call(natives, plane, 3, {stranger});
  EXPECT_EQ(zyn::FindTriggerGroup(0x52)->references, 1u);
  zyn::UnregisterTriggerGroup(0x52);

  // Removing one keeps the entry; removing the other ends it and the group.
  Call(natives, plane, 3, {first});
  EXPECT_EQ(plane->Tracked().NodesOf(0x51)->size(), 1u);
  EXPECT_EQ(zyn::FindTriggerGroup(0x51)->references, 1u);
  Call(natives, plane, 3, {second});
  EXPECT_EQ(plane->Tracked().NodesOf(0x51), nullptr);
  EXPECT_EQ(plane->Plane().groupCount, 0u);
  EXPECT_EQ(zyn::FindTriggerGroup(0x51), nullptr);

  // A trigger that goes with nodes still tracked gives the world's use of their types back.
  {
    zyn::TriggerTrackedNodes table;
    TrackingNode* node = nullptr;
    NodeValue(0x53, &node);
    table.Track(node);
    // Tracking the same node again takes a second reference. The table's destructor must return
    // both, or the group would still be found after the block.
    table.Track(node);
    EXPECT_EQ(zyn::FindTriggerGroup(0x53)->references, 2u);
  }
  EXPECT_EQ(zyn::FindTriggerGroup(0x53), nullptr);
}

TEST_F(TriggerBasesTest, TheWorldsPassRaisesTheirEventsAndTheTrackedNodesOutputs) {
  zyn::ScriptTriggerWorld scriptWorld;
  zyn::ScopedService<zyn::TriggerWorld> useWorld(zyn::TriggerWorldSlot(), scriptWorld);
  zyn::Instance& hall = Make(1);
  zyn::TriggerShapeData& box = placements_.data[&hall];
  box.shape = zyn::TriggerShapeData::kBox;
  // The box reaches 2 units either side of the origin, so the crate made at x = 10 starts outside
  // it.
  box.extents = {2.0f, 2.0f, 2.0f, 0.0f};
  auto* volume = Object<NsTriggerVolumeBase>(kVolumeType, &hall);
  volume->Init();
  const auto natives = zyn::TriggerVolumeNatives();
  Call(natives, volume, 4, {1});  // tests members
  zyn::NsInstance* crate = Scripted(2, 10.0f);
  // The crate is linked to the volume by hand while it is still outside; it is this link that
  // makes it a member for the pass.
  Call(natives, volume, 0, {Word(crate)});
  zyn::UpdateWorldInstances();  // settles the previous-pass bits
  zyn::Instance& moving = *crate->GetInstance();
  // The sweep runs from x = 10 to the origin and crosses the box's face at x = 2, which the second
  // pass sees as an entry.
  moving.previousPosition = {10.0f, 0.0f, 0.0f, 0.0f};
  moving.position = {0.0f, 0.0f, 0.0f, 0.0f};
  zyn::UpdateWorldInstances();
  EXPECT_EQ(Member(volume, 8), static_cast<int32_t>(Word(crate)));  // event 2: the member entered
  EXPECT_EQ(Member(volume, 12), 0);                                 // no special reason

  // A plane's event carries the other instance's script object.
  zyn::Instance& gate = Make(3);
  auto* plane = Object<NsTriggerPlaneBase>(kPlaneType, &gate);
  plane->Init();
  // The event is raised directly, without any movement, to check just the path from the trigger
  // world to the script handler.
  scriptWorld.RaisePlaneEvent(plane->Plane(), 0, moving);
  EXPECT_EQ(Member(plane, 8), static_cast<int32_t>(Word(crate)));
  scriptWorld.RaisePlaneEvent(plane->Plane(), zyn::kTriggerPlaneEventCount, moving);  // out of range: nothing

  // The script side's answers: handles, liveness, types by section.
  EXPECT_EQ(scriptWorld.ScriptHandle(moving), Word(crate));
  // The gate has a plane object bound to it but no script component, and the handle is looked up
  // through the component, so the answer is 0.
  EXPECT_EQ(scriptWorld.ScriptHandle(gate), 0u);
  EXPECT_TRUE(scriptWorld.IsHandleLive(volume->Volume().handle));
  EXPECT_TRUE(scriptWorld.ScriptTypeMatches(moving, kInstanceType));
  EXPECT_FALSE(scriptWorld.ScriptTypeMatches(moving, kVolumeType));

  // A tracked node hears its group's members by name.
  TrackingNode* node = nullptr;
  NodeValue(kInstanceType, &node);
  // The output is found by its name and 42 is sent as the value; the node need not be tracked by a
  // trigger for this.
  scriptWorld.SendListenerEvent(node, "OnInstanceOut", 42);
  scriptWorld.SendListenerEvent(node, "OnInstanceBlue", 43);  // no such output
  EXPECT_EQ(node->fired, std::vector<std::string>{"1:42"});
}

TEST_F(TriggerBasesTest, TrackedAndQueuedScriptObjectsLiveUntilTheWorldLetsThemGo) {
  // The service must be in place before the link is added, since the link's hold on the script
  // object is taken through it.
  zyn::ScriptTriggerRefs refs;
  zyn::ScopedService<zyn::TriggerScriptRefs> useRefs(zyn::TriggerScriptRefsSlot(), refs);
  zyn::Instance& crate = Make(2);
  zyn::ScriptComponent* script = zyn::AddScriptComponent(crate.handle.slotIndex, crate.handle.uniqueId);
  components_.push_back(crate.handle.slotIndex);
  // Scripted is not used here because it would also keep the object in held_, and then it could
  // never be collected. The raw pointer holds nothing; the component does, from the Assign below.
  auto* object = dynamic_cast<zyn::NsInstance*>(types_->Find(kInstanceType)->CreateObject());
  ASSERT_NE(object, nullptr);
  object->BindInstance(&crate);
  script->object.Assign(object);
  zyn::TriggerLinkList volume;
  ASSERT_TRUE(zyn::AddTriggerLink(&volume, crate));
  script->object.Assign(nullptr);  // only the link holds it now
  gc.FullCollect();
  // The lookup works from the address alone, so it can also be asked about an object that has been
  // collected.
  EXPECT_EQ(zyn::LiveGCObjectAt(object), object) << "a tracked instance's object";
  zyn::RemoveTriggerLink(&volume, crate);
  gc.FullCollect();
  EXPECT_EQ(zyn::LiveGCObjectAt(object), nullptr);

  // Two queued events name one object: it lives until both are delivered.
  zyn::ScriptObject* named = types_->Find(kInstanceType)->CreateObject();
  const uint32_t handle = Word(named);
  // The new object has no other holder, so its life depends on these retains alone. With two
  // retains and one release it must survive the collection, and the second release lets it go.
  refs.RetainHandle(handle);
  refs.RetainHandle(handle);
  refs.ReleaseHandle(handle);
  gc.FullCollect();
  EXPECT_EQ(zyn::LiveGCObjectAt(named), named);
  refs.ReleaseHandle(handle);
  gc.FullCollect();
  EXPECT_EQ(zyn::LiveGCObjectAt(named), nullptr);
  refs.ReleaseHandle(handle);  // no retain left: nothing, not an underflow
  refs.RetainInstanceObject(crate);  // no script object now: counted, nothing held
  refs.ReleaseInstanceObject(crate);
}

}  // namespace
}  // namespace test
