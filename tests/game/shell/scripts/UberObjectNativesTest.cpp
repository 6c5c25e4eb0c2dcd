// The uber-object base: anchor operations on every section (MoveToAnchor moves them all to
// the anchor's place, unit and rotation), plain instances moving themselves, section script
// objects by index, the method cache's script event, and the game's joint parts calling the
// joint methods of uber scripts only.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/hierarchy/HierarchyAttachParts.h"
#include "engine/instance/drawing/InstanceAnimations.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/components/uberjoints/UberJointParts.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/natives/instances/NsUberObjectBase.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "game/physics/components/GameUberJointParts.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/natives/InstanceNatives.h"
#include "game/shell/scripts/natives/UberObjectNatives.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/UberJointFakes.h"

namespace test {
namespace {

class RecordingMoves final : public zyn::HierarchyAttachParts {
 public:
  void ClearCollideAttachLinks(zyn::Instance&) override {}
  void MoveInstance(zyn::Instance& instance, const zyn::Vector3& at, bool) override {
    // The position is really written, because the anchor test reads it back from a section as well
    // as checking the order of the moves.
    instance.position = at;
    moved.push_back(instance.uniqueId);
  }
  int16_t AddDynamicSegment(zyn::Instance&, int32_t, const zyn::Vector3&, const zyn::Euler&) override { return -1; }
  bool HasCollisionTable(zyn::Instance&) override { return false; }
  void UpdateCloth(zyn::Instance&, float) override {}
  std::vector<uint32_t> moved;
};

class FixedAnchor final : public zyn::IAnchor {
 public:
  FixedAnchor(zyn::Vector3 at, uint32_t unit) : at_(at), unit_(unit) {}
  // The copy is a new heap object that belongs to the caller.
  IAnchor* Clone() const override { return new FixedAnchor(at_, unit_); }
  void GetPosition(zyn::Vector3* out) override { *out = at_; }
  // A fixed turn of 0.5 on x differs from a fresh instance's rotation, so a section that shows it
  // must have taken it from the anchor.
  void GetRotation(zyn::Euler* out) override { *out = {0.5f, 0, 0, zyn::kEulerOrderDefault}; }
  uint32_t GetStreamUnitID() override { return unit_; }
  void AttachKeepingPosition(zyn::Instance*) override {}
  void Attach(zyn::Instance*) override {}

 private:
  zyn::Vector3 at_;
  uint32_t unit_;
};

// The uber-object base with its natives 0-22 and script methods 23-25, each
// adding its word into a member of its own; and an instance class for the sections.
std::string UberTypes() {
  // The base instance type takes 8 bytes of members, so the three ints of the uber type sit at 8,
  // 12 and 16 and bring its size to 20. Tests read them at these offsets.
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
type uberobjectbase 7934
  package game "code/game/script/game/game"
  base 7933
  membersize 20
  member int joints 8
  member int reached 12
  member int left 16
  handler OnJoint
  handler OnReached
  handler OnLeft
)";
  // The 23 native methods have to come first, as their place in the type gives them numbers 0 to
  // 22 and pushes the script methods to 23 and up.
  for (int k = 0; k < 23; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  // Methods 23 (range reached), 24 (range left) and 25 (joint made) add their word to a member.
  const char* rows[][3] = {{"OnReached", "1", "12"}, {"OnLeft", "2", "16"}, {"OnJoint", "0", "8"}};
  // Each row holds a method name, its handler number and a member offset. Handler numbers follow
  // the handler lines above (OnJoint 0, OnReached 1, OnLeft 2), not the order of the methods. The
  // body loads the member, adds the argument and stores the sum: OnReached called twice with 7
  // leaves 14 at offset 12.
  for (const auto& row : rows) {
    text += std::string("  method ") + row[0] + " handler " + row[1] + " locals 8\n    arg int word 4\n";
    text += std::string("    member.addr ") + row[2] + "\n    member.w " + row[2] + "\n";
    text += "    local.w 4\n    iadd\n    store.w\n    ret\n  endmethod\n";
  }
  text += "end\n";
  return text;
}

class UberObjectNativesTest : public ScriptTypeTest {
 protected:
  // The game natives are installed before the native types are registered, and the script types
  // that use them are assembled last. The destructor undoes these steps in the opposite order.
  UberObjectNativesTest() {
    zyn::InstallGameNatives();
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(UberTypes()));
  }
  ~UberObjectNativesTest() override {
    // composite_ is null in tests that did not call UberObject().
    if (composite_ != nullptr) composite_->sections.clear();
    // Script components refer to script objects, so they are removed before the collection that is
    // meant to reclaim those objects.
    for (uint32_t slot : components_) zyn::RemoveScriptComponent(slot);
    for (void* block : blocks_) zyn::ScriptFree(block);
    held_.clear();
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
    zyn::UninstallGameNatives();
  }
  // Creates an object of the type and keeps it alive through held_. A null instance is allowed and
  // gives an unbound object; the result is null when the type is missing or its object is not an
  // NsInstance.
  zyn::NsInstance* Bound(uint32_t typeId, zyn::Instance* instance) {
    zyn::ScriptType* type = types_->Find(typeId);
    EXPECT_NE(type, nullptr) << typeId;
    if (type == nullptr) return nullptr;
    held_.emplace_back(type->CreateObject());
    auto* object = dynamic_cast<zyn::NsInstance*>(static_cast<zyn::ScriptObject*>(held_.back().Get()));
    if (object != nullptr) object->BindInstance(instance);
    return object;
  }
  // An uber object of two sections, each with a script object of its own.
  zyn::NsInstance* UberObject() {
    zyn::Instance& body = world_.Add(7100);
    // The fixture keeps a plain pointer to the composite and does not delete it.
    composite_ = new zyn::UberObjectComposite(body, true);
    for (uint32_t id : {7101u, 7102u}) {
      zyn::Instance& section = world_.Add(id);
      composite_->sections.push_back(zyn::HandleOf(&section));
      // Only the sections get script components. The body has none, which is why the main object
      // reads as 0 in the section test. The slots are noted so that the destructor can remove the
      // components.
      zyn::ScriptComponent* script = zyn::AddScriptComponent(section.handle.slotIndex, section.handle.uniqueId);
      script->object.Assign(types_->Find(7933)->CreateObject());
      components_.push_back(section.handle.slotIndex);
    }
    return Bound(7934, &body);
  }
  // Builds the two steps a native follows to an anchor: the returned word addresses a script-heap
  // block, and that block holds the anchor's own address. The destructor frees the block but not
  // the anchor, which the caller must keep alive during the call.
  uint32_t AnchorValue(zyn::IAnchor* anchor) {
    auto* value = static_cast<uint32_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
    *value = zyn::Ptr32<zyn::IAnchor>(anchor).Word();
    blocks_.push_back(value);
    return zyn::Ptr32<uint32_t>(value).Word();
  }
  // Gives null when no native has the position. Callers invoke the result straight away, so they
  // must ask for a position that exists.
  static zyn::NativeThunk Native(std::span<const zyn::BuiltNative> natives, uint32_t position) {
    for (const zyn::BuiltNative& native : natives)
      if (native.position == position) return native.thunk;
    return nullptr;
  }

  InstanceWorld world_;
  std::optional<LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> held_;
  std::vector<uint32_t> components_;
  std::vector<void*> blocks_;
  zyn::UberObjectComposite* composite_ = nullptr;
};

// Counting per position catches a missing native as 0 and a duplicate as 2. The range check comes
// first because the position is used as an index.
TEST(UberObjectNativeListTest, EachOfTheTwentyThreeNativesIsBuiltOnce) {
  std::vector<int> built(23, 0);
  for (const zyn::BuiltNative& native : zyn::UberObjectNatives()) {
    ASSERT_LT(native.position, built.size());
    ++built[native.position];
  }
  EXPECT_EQ(built, std::vector<int>(23, 1));
}

TEST_F(UberObjectNativesTest, MoveToAnchorMovesEverySection) {
  RecordingMoves moves;
  zyn::ScopedService<zyn::HierarchyAttachParts> use(zyn::HierarchyAttachPartsSlot(), moves);
  zyn::NsInstance* uber = UberObject();
  ASSERT_NE(dynamic_cast<zyn::NsUberObjectBase*>(uber), nullptr);
  // The sections need stream components before the move, since the unit they end up in is read
  // from there.
  for (uint32_t section : {7101u, 7102u}) zyn::CreateStreamComponent(*zyn::FindInstanceByIntroID(section));
  // Anchor values own heap anchors (their words hold the anchors' addresses).
  std::unique_ptr<FixedAnchor> nowhere(new FixedAnchor({9, 9, 9, 0}, 0));
  std::unique_ptr<FixedAnchor> camp(new FixedAnchor({4, 5, 6, 0}, 3));
  const zyn::NativeThunk move = Native(zyn::InstanceNatives(), 39);
  uint32_t argument = AnchorValue(nowhere.get());
  // The first anchor's unit is 0, which counts as no unit, so its position of 9, 9, 9 must reach
  // no section.
  move(uber, 1, &argument, nullptr);
  EXPECT_TRUE(moves.moved.empty()) << "an anchor without a unit moves nothing";
  argument = AnchorValue(camp.get());
  move(uber, 1, &argument, nullptr);
  // The ids are in section order, and the body's 7100 is absent.
  EXPECT_EQ(moves.moved, (std::vector<uint32_t>{7101, 7102})) << "each section, not the composite";
  for (uint32_t section : {7101u, 7102u}) {
    const zyn::StreamComponent* stream = zyn::GetStreamComponent(zyn::FindInstanceByIntroID(section));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->currentUnitId, 3) << section << " moved into the anchor's unit";
  }
  // Looking at the second section shows that the place and the rotation reach further than the
  // first one.
  EXPECT_EQ(zyn::GetInstance(composite_->sections[1])->position.y, 5.0f);
  EXPECT_EQ(zyn::GetInstance(composite_->sections[1])->rotation.x, 0.5f);

  zyn::NsInstance* plain = Bound(7933, &world_.Add(7103));
  // The argument still refers to the camp anchor; the difference is the object, whose type 7933 is
  // not an uber object.
  move(plain, 1, &argument, nullptr);
  EXPECT_EQ(moves.moved.back(), 7103u) << "a plain instance moves itself";
}

TEST_F(UberObjectNativesTest, SectionsAsScriptObjects) {
  zyn::NsInstance* uber = UberObject();
  const zyn::NativeThunk section = Native(zyn::UberObjectNatives(), 0);
  auto* index = static_cast<int32_t*>(zyn::ScriptAlloc(sizeof(int32_t)));
  blocks_.push_back(index);
  // The native receives the address of the index and not the index itself, so one argument serves
  // all the cases as the stored number changes.
  const uint32_t argument = zyn::Ptr32<int32_t>(index).Word();
  struct Case {
    int32_t index;
    bool found;
  };
  // With two sections the valid indices are 0 and 1; -1 and 2 are the nearest ones outside on
  // either side.
  for (const Case& c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{2, false}}) {
    *index = c.index;
    // Starting from a non-zero word means the native has to write 0 itself to report that there is
    // no section.
    uint32_t result = 0xDEAD;
    section(uber, 1, &argument, &result);
    EXPECT_EQ(result != 0, c.found) << c.index;
  }
  uint32_t main = 0;
  Native(zyn::UberObjectNatives(), 1)(uber, 0, nullptr, &main);
  EXPECT_EQ(main, 0u) << "the composite's instance has no script component here";
}

TEST_F(UberObjectNativesTest, TheJointEventRunsTheStatesHandler) {
  zyn::NsInstance* uber = UberObject();
  const uint32_t joint = 4;
  // The event is sent straight to the script object, with no joint parts between. OnJoint adds its
  // argument to a member that starts at 0, so one call with 4 leaves 4.
  zyn::CallUberObjectMethod(uber, zyn::kUberJointCreatedEvent, 1, &joint);
  int32_t joints = 0;
  memcpy(&joints, uber->Members() + 8, sizeof joints);
  EXPECT_EQ(joints, 4);
}


TEST_F(UberObjectNativesTest, TheGamesJointPartsCallTheUberScriptsJointMethods) {
  zyn::NsInstance* uber = UberObject();
  zyn::Instance& body = *uber->GetInstance();
  // The joint parts are given an instance and reach the script through its component, so here the
  // body needs one, unlike in the other tests.
  zyn::ScriptComponent* script = zyn::AddScriptComponent(body.handle.slotIndex, body.handle.uniqueId);
  ASSERT_NE(script, nullptr);
  // The component shares the object that held_ already keeps, so what the handlers write can be
  // read through uber.
  script->object.Assign(uber);
  components_.push_back(body.handle.slotIndex);
  zyn::GameUberJointParts parts;
  parts.OnJointCreated(body, 4);
  // Of the arguments, 7 is the one that arrives in the script: two calls add up to 14. The flag
  // chooses the handler, true for reached and false for left.
  parts.OnJointRange(body, true, 7, 0, 1);
  parts.OnJointRange(body, true, 7, 0, 1);
  parts.OnJointRange(body, false, 5, 0, 1);
  const auto member = [&](uint32_t at) {
    int32_t value = 0;
    memcpy(&value, uber->Members() + at, sizeof value);
    return value;
  };
  EXPECT_EQ(member(8), 4) << "joint made: the definition index";
  EXPECT_EQ(member(12), 14) << "reached twice, each with its value";
  EXPECT_EQ(member(16), 5) << "left once";

  // A section's plain instance script has no uber rows: nothing is called on it.
  zyn::Instance& section = *zyn::GetInstance(composite_->sections[0]);
  // These calls must leave the uber members alone, although the section belongs to the same
  // composite. The last check would read 8 at offset 8 if the joint event had reached the uber
  // script.
  parts.OnJointCreated(section, 4);
  parts.OnJointRange(section, true, 7, 0, 1);
  zyn::Instance& bare = world_.Add(7104);
  parts.OnJointCreated(bare, 4);  // no script component
  EXPECT_EQ(member(8), 4);
}

// A composite over the shared joint definitions, its sections born by counting ids.
class UberJointNativesTest : public UberObjectNativesTest {
 protected:
  // The object data and record are set before the composite is made, because the composite is
  // given nothing but the instance. The member composite_ stays null here, so the base destructor
  // skips its section list; tests find the composite through the instance.
  zyn::NsInstance* JointedUber() {
    zyn::Instance& instance = world_.Add(10);
    data_.familyRecord = &zyn::uber_fixture::FreshData().record;
    instance.objectData = &data_;
    instance.objectRecord = data_.familyRecord;
    new zyn::UberObjectComposite(instance, false);
    return Bound(7934, &instance);
  }
  // Packs several values into one script-heap block and returns its address as a single word, the
  // form in which these natives take a joint key with its further fields.
  uint32_t Words(std::vector<uint32_t> words) {
    auto* block = static_cast<uint32_t*>(zyn::ScriptAlloc(words.size() * sizeof(uint32_t)));
    memcpy(block, words.data(), words.size() * sizeof(uint32_t));
    blocks_.push_back(block);
    return zyn::Ptr32<uint32_t>(block).Word();
  }
  // Each native here gets exactly one argument word, the address of a block from Words().
  void Run(zyn::NsInstance* uber, uint32_t position, uint32_t argument, void* result = nullptr) {
    Native(zyn::UberObjectNatives(), position)(uber, 1, &argument, result);
  }

  // This body runs before the members are destroyed, so the instances go while the id and physics
  // services and the object data they point to still exist.
  ~UberJointNativesTest() override { zyn::RemoveAllInstances(); }

  zyn::ObjectData data_;
  zyn::uber_fixture::CountingIds ids_;
  zyn::ScopedService<zyn::InstanceBirthSteps> useIds_{zyn::InstanceBirthStepsSlot(), ids_};
  RecordingUberJoints physics_;
  zyn::ScopedService<zyn::UberJointParts> usePhysics_{zyn::UberJointPartsSlot(), physics_};
};

TEST_F(UberJointNativesTest, JointsAreSwitchedMeasuredAndGivenTheirRecords) {
  using zyn::uber_fixture::kBreakingHinge;
  using zyn::uber_fixture::kSlider;
  zyn::NsInstance* uber = JointedUber();
  const uint32_t hinge = Words({kBreakingHinge, 0});
  const uint32_t slider = Words({kSlider, 0});
  // Position 9 makes the hinge joint. The log is cleared after it, so the list below holds just
  // what the later calls cause. The slider is never made, so calls on it must add nothing.
  Run(uber, 9, hinge);
  physics_.log.clear();
  Run(uber, 7, hinge);
  Run(uber, 8, hinge);
  Run(uber, 11, hinge);
  Run(uber, 12, hinge);
  Run(uber, 11, slider);  // not made: nothing
  Run(uber, 13, Words({kBreakingHinge, 1, 0}));
  Run(uber, 14, Words({kBreakingHinge, 0, 0}));
  Run(uber, 5, Words({5, kBreakingHinge, 0, 0}));
  Run(uber, 6, Words({5, kBreakingHinge, 0, 0}));
  Run(uber, 5, Words({5, kSlider, 0, 0}));  // not made: nothing
  // The log names joints by token index, so the hinge's index is looked up through the composite
  // and not assumed.
  const std::string joint = std::to_string(physics_.TokenIndex(zyn::UberObjectComposite::FromInstance(zyn::FindInstanceByIntroID(10))->joints.Find(kBreakingHinge)->parts.joint));
  EXPECT_EQ(physics_.log, (std::vector<std::string>{"wake 10", "motor " + joint + " axis -1 off", "wake 10",
                                                    "motor " + joint + " axis -1 on", "engage " + joint,
                                                    "disengage " + joint, "wake 10", "record 1 on " + joint, "wake 10",
                                                    "record 0 on " + joint, "range on 0 key 5", "range off 0 key 5"}));
  // Two different readings tell the natives apart: position 16 must answer 3 and position 17 must
  // answer 4.
  physics_.linear = 3.0f;
  physics_.angular = 4.0f;
  float measure = -1.0f;
  Run(uber, 16, hinge, &measure);
  EXPECT_EQ(measure, 3.0f);
  Run(uber, 17, hinge, &measure);
  EXPECT_EQ(measure, 4.0f);
  // The variable still holds 4 from the hinge, so the native has to write the 0 itself.
  Run(uber, 17, slider, &measure);
  EXPECT_EQ(measure, 0.0f) << "a joint not made measures 0";
}

// Records which instances had their animation switched.
class RecordingAnimations final : public zyn::InstanceAnimations {
 public:
  // Enabling and disabling share one list, so the order of the two kinds of call can be checked as
  // well.
  void Enable(zyn::Instance& instance) override { calls.push_back("on " + std::to_string(instance.uniqueId)); }
  void Disable(zyn::Instance& instance) override { calls.push_back("off " + std::to_string(instance.uniqueId)); }
  std::vector<std::string> calls;
};

TEST_F(UberObjectNativesTest, AnimationIsSwitchedOnTheBoundInstance) {
  RecordingAnimations animations;
  zyn::ScopedService<zyn::InstanceAnimations> use(zyn::InstanceAnimationsSlot(), animations);
  zyn::NsInstance* plain = Bound(7933, &world_.Add(7110));
  zyn::NsInstance* unbound = Bound(7933, nullptr);
  Native(zyn::UberObjectNatives(), 19)(plain, 0, nullptr, nullptr);
  Native(zyn::UberObjectNatives(), 20)(plain, 0, nullptr, nullptr);
  // The object has no instance bound, so the call must pass without reaching the service; the list
  // below has no third entry.
  Native(zyn::UberObjectNatives(), 19)(unbound, 0, nullptr, nullptr);
  EXPECT_EQ(animations.calls, (std::vector<std::string>{"on 7110", "off 7110"}));
  // The result is a single byte and starts at 9, so reading 0 means that the native wrote it.
  uint8_t animated = 9;
  Native(zyn::UberObjectNatives(), 18)(plain, 0, nullptr, &animated);
  EXPECT_EQ(animated, 0) << "no animated component";
}

TEST_F(UberJointNativesTest, LimitMotorAndProfileValuesKeepTheirInitialisersDataWords) {
  zyn::UberJointRecordNativeType limit(NativeRowOf("NtUberObjectJointLimit"));
  zyn::UberJointRecordNativeType profile(NativeRowOf("NtUberObjectJointRangeProfile"));
  // The first word, 99, must not appear in a constructed value: the data starts at the second
  // word.
  const uint32_t initialiser[4] = {99, 1, 2, 3};
  uint32_t value[4] = {7, 7, 7, 7};
  limit.Construct(reinterpret_cast<uint8_t*>(value), initialiser);
  // A limit keeps two data words and sets its third to 0, so the 3 is not copied. Only three words
  // are compared, as the fourth is not part of this check.
  EXPECT_EQ((std::vector<uint32_t>(value, value + 3)), (std::vector<uint32_t>{1, 2, 0}));
  profile.Construct(reinterpret_cast<uint8_t*>(value), initialiser);
  EXPECT_EQ((std::vector<uint32_t>(value, value + 4)), (std::vector<uint32_t>{1, 2, 3, 0}));
  // Without an initialiser all four words become 0, replacing the 1, 2 and 3 left by the call
  // before.
  profile.Construct(reinterpret_cast<uint8_t*>(value), nullptr);
  EXPECT_EQ((std::vector<uint32_t>(value, value + 4)), (std::vector<uint32_t>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace test
