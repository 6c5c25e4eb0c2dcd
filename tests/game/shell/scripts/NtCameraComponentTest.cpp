// Script camera components over real components: a value follows its instance, not a
// component slot; pushes and pops reach layers 1, 3 and 4; the readouts, projections, angle
// targets and switches of the shown camera; and what a value without a component answers.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/CameraViewAngles.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "game/shell/scripts/natives/InstanceNatives.h"
#include "game/shell/scripts/natives/NtCameraComponent.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/CameraDataWriter.h"

namespace test {
namespace {

// Ids under which the fixture places its two camera data records; Camera() picks one of them with
// its shown flag.
constexpr uint32_t kDummyData = 0xCC0001;
constexpr uint32_t kShownData = 0xCC0002;  // a dummy camera shown in view 6
constexpr uint32_t kShownView = 6;

// A controller that notes every angle target it is given, in order, in a shared log.
class AngleLog final : public zyn::ICameraController {
 public:
  // The log is borrowed and shared by several controllers, so the order of its lines is the order
  // in which the controllers were reached.
  AngleLog(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Update(float, zyn::CameraShakePlayer*) override {}
  void SetPitch(float v, float t, int32_t c) override { Note("pitch", v, t, c); }
  void SetZoom(float v, float t, int32_t c) override { Note("zoom", v, t, c); }
  void SetYaw(float v, float t, int32_t c) override { Note("yaw", v, t, c); }
  void SetWorldYaw(float v, float t, int32_t c) override { Note("heading", v, t, c); }
  void SetPitchInputBlocked(uint8_t v) override { blocks[0] = v; }
  void SetYawInputBlocked(uint8_t v) override { blocks[1] = v; }
  void SetInputBlockedC(uint8_t v) override { blocks[2] = v; }
  void SetInputBlockedD(uint8_t v) override { blocks[3] = v; }
  // The last block value given for pitch, yaw, C and D, in that order; the switch test reads them
  // by index.
  uint8_t blocks[4] = {};
  float lastRadians = 0.0f;

 private:
  // The time is kept as whole tenths so that a line compares as exact text: 0.5 with curve 3 gives
  // "foura pitch 5 3". The angle stays out of the line because it is a converted float, and goes
  // to lastRadians for a comparison with a tolerance.
  void Note(const char* what, float v, float t, int32_t c) {
    lastRadians = v;
    log_->push_back(name_ + " " + what + " " + std::to_string(static_cast<int>(t * 10)) + " " + std::to_string(c));
  }
  std::vector<std::string>* log_;
  std::string name_;
};

// The near plane the projections test against, and the far plane.
class FixedPlanes final : public zyn::CameraRenderServices {
 public:
  float GetNearPlane(int32_t) override { return 5.0f; }
  // Differs from FLT_MAX, which native 28 answers for a value without a component, so the two
  // cases cannot be mixed up.
  float GetFarPlane(int32_t) override { return 4000.0f; }
  float GetAspectRatio(int32_t) override { return 2.0f; }
  void StopViewShakes(uint32_t) override {}
  bool GetSceneNearDistance(float*) override { return false; }
};

// A chain of three types, 7933 on 7932 on 7931. ObjectOf() looks up 7933 by number, so the two
// must be changed together.
constexpr const char* kCameraTypes = R"(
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
end
)";

// Holds what a native call touches: the instances, the design data with both camera records, the
// script types and objects, and the script-heap blocks used as values and arguments. Tests make an
// instance with Camera(), take a value from it with Value() and then run natives by position
// through the Call helpers.
class NtCameraComponentTest : public ScriptTypeTest {
 protected:
  // Native types are registered before the script types are assembled. The component array is
  // shared beyond this fixture, so it is cleared before the records are placed and no component of
  // an earlier test can be found by view or handle.
  NtCameraComponentTest() {
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(kCameraTypes));
    zyn::CameraComponentArray::Get().Clear();
    Place(kDummyData, Source(false));
    Place(kShownData, Source(true));
  }
  // The order matters: components and script objects go while the script types still exist, then
  // the types are dropped and a full collection runs, and only after that are the native types
  // unregistered.
  ~NtCameraComponentTest() override {
    zyn::CameraComponentArray::Get().Clear();
    scripted_.Release();
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }

  // The view key is set only for the shown record; the other one keeps key 0 and has showInView
  // off.
  static packer::CameraDataSource Source(bool shown) {
    packer::CameraDataSource source;
    source.kind = zyn::kCameraKindDummy;
    source.showInView = shown;
    source.viewKey = shown ? kShownView : 0;
    return source;
  }
  // Runs the steps of a section load by hand: room is allocated under the id, the packed bytes are
  // copied in, and Construct() comes last because it works on those bytes.
  void Place(uint32_t id, const packer::CameraDataSource& source) {
    const std::vector<uint8_t> bytes = packer::WriteCameraData(source);
    bool existed = false;
    const auto size = static_cast<uint32_t>(bytes.size());
    designData_.AllocateTyped(id, 41, 0, size, &existed);
    memcpy(designData_.GetData(static_cast<zyn::ResolveHandle>(id)), bytes.data(), size);
    designData_.Construct(static_cast<zyn::ResolveHandle>(id), zyn::ResolveSectionRecord{});
  }
  /// A live instance with a camera component (shown in view 6 when asked) and a script object.
  zyn::Instance& Camera(uint32_t uniqueId, bool shown = false) {
    zyn::Instance& owner = world_.Add(uniqueId);
    // This step gives the instance its component. ObjectOf() makes none, which is how the instance
    // without camera data in the last test stays without one.
    zyn::CameraComponentArray::Get().RegisterCameraData(owner.handle,
                                                        zyn::FindCameraData(shown ? kShownData : kDummyData));
    ObjectOf(owner);
    return owner;
  }
  zyn::ScriptObject* ObjectOf(zyn::Instance& owner) {
    // An object the instance already has is given back, so repeated calls yield the same word and
    // tests can compare native 1's answer with it.
    if (zyn::ScriptObject* object = zyn::ScriptObjectOfInstance(&owner)) return object;
    zyn::ScriptObject* object = scripted_.Attach(owner, *types_->Find(7933));
    // The cast result is used unchecked, so type 7933 must produce an NsInstance. The binding
    // leads from the script object to the instance; the last test takes it away again.
    dynamic_cast<zyn::NsInstance*>(object)->BindInstance(&owner);
    return object;
  }
  static uint32_t ObjectWord(zyn::ScriptObject* object) { return zyn::Ptr32<zyn::ScriptObject>(object).Word(); }
  static zyn::CameraComponent* ComponentOf(const zyn::Instance& owner) {
    // Passing false only looks the component up, so asking does not create one and a null answer
    // means the instance has none.
    return zyn::CameraComponentArray::Get().FindOrCreate(owner.handle, false);
  }
  /// A value taken from the instance's object by native 0.
  uint8_t* Value(zyn::Instance& owner) {
    uint8_t* value = Empty();
    Call(0, value, {ObjectWord(ObjectOf(owner))});
    return value;
  }
  // Eight zeroed bytes act as a value without a component. They come from the script heap because
  // a value is also passed to natives as a 32-bit address; the block is noted for TearDown(), so
  // callers must not free it.
  uint8_t* Empty() {
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(8));
    memset(value, 0, 8);
    blocks_.push_back(value);
    return value;
  }
  static uint32_t Word(const void* place) { return zyn::Ptr32<const void>(place).Word(); }
  /// A script-heap word holding what a by-address argument points at.
  uint32_t Held(std::vector<uint32_t> words) {
    // The native receives only a 32-bit address, so the words are copied out of the vector into a
    // script-heap block that stays valid until TearDown().
    auto* block = static_cast<uint8_t*>(zyn::ScriptAlloc(words.size() * 4));
    memcpy(block, words.data(), words.size() * 4);
    blocks_.push_back(block);
    return Word(block);
  }
  uint32_t Point(float x, float y, float z) { return Held({FloatWord(x), FloatWord(y), FloatWord(z), 0}); }
  // Runs the native with the given position and returns what it wrote. The result starts as the
  // preset, so a preset that is no valid answer, such as 0x7E, shows whether the native wrote
  // anything. A position that no table entry has also returns the preset.
  template <class Result = uint32_t>
  Result Call(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}, Result preset = Result{}) {
    Result result = preset;
    // Entries are matched by their position number, not by their index in the table. The argument
    // count is passed along, so an empty list tests a missing argument.
    for (const zyn::BuiltNative& native : zyn::CameraComponentNatives())
      if (native.position == position)
        native.thunk(value, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }
  struct Vec {
    float v[4];
  };
  Vec CallVector(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}) {
    // No test expects -9 as an answer, so a component still at -9 means that the native left the
    // result alone.
    return Call<Vec>(position, value, std::move(arguments), Vec{{-9, -9, -9, -9}});
  }
  float CallFloat(uint32_t position, uint8_t* value) { return WordFloat(Call(position, value)); }
  bool CallBool(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}) {
    // Only the low byte is judged, so the answer does not depend on the other three bytes of the
    // result word.
    return (Call(position, value, std::move(arguments)) & 0xFF) != 0;
  }
  /// Push arguments: the data value, time, curve and flags.
  std::vector<uint32_t> Push(uint32_t dataId, std::vector<uint32_t> flags) {
    // Id 0 becomes a null address here, which is a missing argument. A pointer to an id of zero is
    // another case and is built with Held({0}) in the push test.
    std::vector<uint32_t> words = {dataId != 0 ? Held({dataId}) : 0u, FloatWord(0.0f), 0};
    words.insert(words.end(), flags.begin(), flags.end());
    return words;
  }
  // Time 0 and four zero words, enough for each of the pop natives in the table of cases.
  static std::vector<uint32_t> Pop() { return {FloatWord(0.0f), 0, 0, 0, 0}; }

  InstanceWorld world_;
  zyn::DTPDataSection designData_;
  // The handler keeps the address of designData_, so it is declared after it and destroyed before
  // it. The same order holds below for the shell and plane services and the objects they refer to.
  zyn::test::ScopedSectionHandler designHandler_{7, &designData_};
  zyn::camera_test::SteadyShell shell_;
  zyn::ScopedService<zyn::CameraShellServices> useShell_{zyn::CameraShellServicesSlot(), shell_};
  FixedPlanes planes_;
  zyn::ScopedService<zyn::CameraRenderServices> usePlanes_{zyn::CameraRenderServicesSlot(), planes_};
  // Optional because the types are assembled in the constructor body, after the native types are
  // registered; a plain member would have to be built before that.
  std::optional<LoadedScriptTypes> types_;
  ScriptedInstances scripted_;
  // Script-heap blocks handed out by Empty() and Held(), owned by the fixture.
  std::vector<uint8_t*> blocks_;

 public:
  // GoogleTest calls this before the destructor, so the blocks are given back before the script
  // types go and the full collection runs.
  void TearDown() override {
    for (uint8_t* block : blocks_) zyn::ScriptFree(block);
  }
};

// Native 0 takes the component from an object, native 1 gives the object back, native 2 compares
// two values and native 3 tells whether there is a component. Two separately taken values of one
// instance must be equal, so the comparison cannot rest on the address of the value.
TEST_F(NtCameraComponentTest, AValueNamesTheInstanceAndComparesByIt) {
  zyn::Instance& owner = Camera(101);
  uint8_t* value = Value(owner);
  EXPECT_TRUE(CallBool(3, value));
  EXPECT_EQ(zyn::CameraComponentOfValue(value), ComponentOf(owner));
  EXPECT_EQ(Call(1, value), ObjectWord(ObjectOf(owner)));
  uint8_t* again = Value(owner);
  EXPECT_TRUE(CallBool(2, value, {Word(again)}));
  uint8_t* other = Value(Camera(102));
  EXPECT_FALSE(CallBool(2, value, {Word(other)}));
  uint8_t* empty = Empty();
  EXPECT_FALSE(CallBool(2, value, {Word(empty)}));
  EXPECT_TRUE(CallBool(2, empty, {Word(Empty())})) << "no component equals only no component";
  EXPECT_FALSE(CallBool(3, empty));
  EXPECT_EQ(Call(2, value, {}, 0x7Eu), 0x7Eu) << "a missing argument leaves the result";
  Call(0, empty, {0});
  EXPECT_FALSE(CallBool(3, empty)) << "no object: nothing taken";
  // A view key finds the component its view shows; the instance of the value is kept.
  zyn::Instance& shown = Camera(103, true);
  uint8_t* byView = Empty();
  Call(39, byView, {kShownView});
  EXPECT_EQ(zyn::CameraComponentOfValue(byView), ComponentOf(shown));
  // The same value is used again, so a key that no view shows (7) must also clear the component
  // found under key 6.
  Call(39, byView, {kShownView + 1});
  EXPECT_FALSE(CallBool(3, byView));
}

// The component goes with its instance and a new instance's component takes its slot: the
// value must not reach the newcomer's camera.
TEST_F(NtCameraComponentTest, AValueWhoseInstanceWentReachesNoOtherCamera) {
  zyn::Instance& first = Camera(111);
  uint8_t* value = Value(first);
  // Noted now because the handle can no longer be relied on once the instance is gone.
  const uint32_t slot = first.handle.slotIndex;
  // Takes the instance down from the outside in: script object, camera component, object
  // component, and the slot last, since the earlier steps still need the instance and its handle.
  scripted_.Release();
  zyn::CameraComponentArray::Get().DestroyComponent(first.handle);
  zyn::ObjectComponentTable().Remove(zyn::GetObjectComponent(&first));
  zyn::FreeInstanceSlot(slot);
  zyn::Instance& second = Camera(112);
  // An assertion that stops the test: without a reused slot the checks below would pass even for a
  // value that goes by slot.
  ASSERT_EQ(second.handle.slotIndex, slot) << "the slot is taken again";
  EXPECT_FALSE(CallBool(3, value));
  // A value that went by slot would push the dummy camera onto the new instance's layer 1.
  Call(4, value, Push(kDummyData, {0, 0, 0}));
  EXPECT_TRUE(ComponentOf(second)->Layer(1).IsEmpty());
  const Vec position = CallVector(12, value);
  // Zero rather than the preset -9 shows that the native did answer, with its default position.
  EXPECT_EQ(position.v[0], 0.0f);
  EXPECT_EQ(Call(1, value, {}, 0x7Eu), 0u) << "no object";
}

TEST_F(NtCameraComponentTest, PushesAndPopsReachTheirLayers) {
  zyn::Instance& owner = Camera(121);
  uint8_t* value = Value(owner);
  zyn::CameraComponent& c = *ComponentOf(owner);
  // One push native with its pop native, the layer both work on, and the flag words that follow
  // data, time and curve. The number of flags differs: native 4 takes three, the others four.
  struct Case {
    uint32_t push, pop;
    int32_t layer;
    std::vector<uint32_t> flags;
  };
  const Case cases[] = {
      {4, 5, 1, {0, 0, 0}},
      {6, 7, 1, {1, 0, 1, 1}},
      {8, 9, 3, {0, 1, 0, 0}},
      {10, 11, 4, {1, 1, 1, 1}},
  };
  for (const Case& k : cases) {
    Call(k.push, value, Push(kDummyData, k.flags));
    EXPECT_EQ(c.Layer(k.layer).Count(), 1u) << "push " << k.push;
    EXPECT_EQ(c.GetActiveLayer(), k.layer) << "push " << k.push;
    Call(k.pop, value, Pop());
    // The pop is judged by the layer having no top group and by the active layer falling back to
    // 0, not by the entry count, because a popped entry may stay until the layer is updated.
    EXPECT_EQ(c.Layer(k.layer).groupId, 0) << "pop " << k.pop << ": no top any more";
    EXPECT_EQ(c.GetActiveLayer(), 0) << "pop " << k.pop;
    // Drops what the pop left behind. Two cases use layer 1, and the second would otherwise not
    // count exactly one entry after its push.
    c.Layer(k.layer).Clear();
  }
  // First a null address, then a valid address that holds id 0; both must leave the layer empty.
  Call(4, value, Push(0, {0, 0, 0}));
  Call(4, value, {Held({0}), FloatWord(0.0f), 0, 0, 0, 0});
  EXPECT_TRUE(c.Layer(1).IsEmpty()) << "a missing or zero data id pushes nothing";
  // Popping layer 1 under layer 3 still pops it; the camera stays on layer 3's.
  Call(4, value, Push(kDummyData, {0, 0, 0}));
  Call(8, value, Push(kDummyData, {0, 0, 0, 0}));
  // Kept so that the pop below layer 3, and later the pop of an empty layer 4, can be shown to
  // leave the active controller as it was.
  zyn::ICameraController* switched = c.Layer(3).Top();
  Call(5, value, Pop());
  EXPECT_EQ(c.Layer(1).Top(), nullptr);
  EXPECT_EQ(c.GetActiveController(), switched);
  // An empty layer: nothing changes.
  Call(11, value, Pop());
  EXPECT_TRUE(c.Layer(4).IsEmpty());
  EXPECT_EQ(c.GetActiveController(), switched);
}

TEST_F(NtCameraComponentTest, PushAndShowPutsTheComponentInTheView) {
  zyn::Instance& owner = Camera(125);
  uint8_t* value = Value(owner);
  // The owner's camera data names no view, so view 9 (6 + 3) can only come from this call. One
  // call has to do both: push onto layer 1 and register the component under the view.
  Call(34, value, {Held({kDummyData}), kShownView + 3, FloatWord(0.5f), 0, 0, 0, 0, 1});
  zyn::CameraComponent& c = *ComponentOf(owner);
  EXPECT_EQ(c.Layer(1).Count(), 1u);
  EXPECT_EQ(c.viewIndex, static_cast<int32_t>(kShownView + 3));
  EXPECT_EQ(zyn::CameraComponentArray::Get().Find(kShownView + 3), &c);
}

TEST_F(NtCameraComponentTest, ReadoutsOfTheShownCamera) {
  zyn::Instance& owner = Camera(131);
  uint8_t* value = Value(owner);
  zyn::CameraComponent& c = *ComponentOf(owner);
  // With no overlay weight the base state is the shown camera, so the readouts below can be
  // checked against it.
  c.overlayWeight = 0.0f;
  c.baseState.position = {1.0f, 2.0f, 3.0f, 0.0f};
  c.baseState.orientation = zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 0.5f);
  c.baseState.fieldOfView = 0.5f;
  c.baseState.aspectRatio = 2.0f;
  // The axis readouts are compared with the transform, so the state is finalized after its fields
  // are set and before anything is read.
  c.baseState.Finalize(nullptr);
  const Vec position = CallVector(12, value);
  EXPECT_FLOAT_EQ(position.v[0], 1.0f);
  EXPECT_FLOAT_EQ(position.v[2], 3.0f);
  // Native 13 answers in radians, the unit given to FromAxisAngle(), while the heading, pitch and
  // field of view natives below answer in degrees.
  EXPECT_NEAR(CallVector(13, value).v[2], 0.5f, 1e-5f) << "the turn about z";
  const zyn::Matrix& m = c.baseState.transform;
  const Vec right = CallVector(14, value), up = CallVector(15, value), forward = CallVector(16, value);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(right.v[i], m.m[0][i]);
    // Row 1 of the transform points down, so the up vector is that row negated. This is also why
    // the default up vector without a component is (0, -1, 0).
    EXPECT_FLOAT_EQ(up.v[i], -m.m[1][i]);
    EXPECT_FLOAT_EQ(forward.v[i], m.m[2][i]);
    EXPECT_FLOAT_EQ(CallVector(17, value).v[i], m.m[0][i]) << "the base camera";
  }
  // 57.295776 is 180 / pi, which turns the radians of the view angle functions into the degrees
  // that scripts read.
  EXPECT_NEAR(CallFloat(23, value), zyn::GetViewHeading(c.baseState) * 57.295776f, 1e-4f);
  EXPECT_NEAR(CallFloat(22, value), zyn::GetViewPitch(c.baseState) * 57.295776f, 1e-4f);
  EXPECT_NEAR(CallFloat(25, value), 28.64789f, 1e-3f) << "the stored field of view";
  // The aspect ratio widens the tangent, not the angle: tan(0.5) = 0.5463, times 2 is 1.0926, and
  // its arctangent is 0.8296 radians or 47.534 degrees. Doubling the angle itself would give 57.3.
  EXPECT_NEAR(CallFloat(24, value), 47.534f, 0.01f) << "atan(tan(0.5) x 2)";
  EXPECT_NEAR(CallFloat(26, value), 192.0f / 0.5463025f, 0.01f);
  EXPECT_FLOAT_EQ(CallFloat(27, value), 5.0f);
  EXPECT_FLOAT_EQ(CallFloat(28, value), 4000.0f);
  // The overlay, while it shows, is the shown camera; the base readouts stay.
  c.overlayWeight = 0.5f;
  c.overlayState.position = {7.0f, 0.0f, 0.0f, 0.0f};
  // Half weight already switches the readout over completely: a blend of base 1 and overlay 7
  // would give 4.
  EXPECT_FLOAT_EQ(CallVector(12, value).v[0], 7.0f);
  EXPECT_FLOAT_EQ(CallVector(17, value).v[0], m.m[0][0]);
}

TEST_F(NtCameraComponentTest, AValueWithoutComponentAnswersDefaults) {
  uint8_t* empty = Empty();
  // The expected axes are those of an identity transform with row 1 negated, once for the shown
  // camera (14 to 16) and once for the base camera (17 to 19).
  const struct {
    uint32_t position;
    float x, y, z;
  } vectors[] = {{12, 0, 0, 0}, {13, 0, 0, 0}, {14, 1, 0, 0}, {15, 0, -1, 0}, {16, 0, 0, 1},
                 {17, 1, 0, 0}, {18, 0, -1, 0}, {19, 0, 0, 1}};
  for (const auto& k : vectors) {
    const Vec v = CallVector(k.position, empty);
    EXPECT_EQ(v.v[0], k.x) << k.position;
    EXPECT_EQ(v.v[1], k.y) << k.position;
    EXPECT_EQ(v.v[2], k.z) << k.position;
  }
  for (uint32_t position : {22u, 23u, 24u, 25u, 26u, 27u}) EXPECT_EQ(CallFloat(position, empty), 0.0f) << position;
  // Without a component there is no far limit, so the answer is the largest float and not 0 like
  // the other readouts.
  EXPECT_EQ(CallFloat(28, empty), FLT_MAX);
  EXPECT_FALSE(CallBool(29, empty, {Point(0, 0, 0), FloatWord(1.0f)}));
  EXPECT_FALSE(CallBool(35, empty));
}

TEST_F(NtCameraComponentTest, ProjectionsBetweenWorldCameraAndScreen) {
  zyn::Instance& owner = Camera(141);
  uint8_t* value = Value(owner);
  zyn::CameraComponent& c = *ComponentOf(owner);
  c.overlayWeight = 0.0f;
  c.baseState = zyn::CameraState{};  // at the origin looking along +y, z up
  c.baseState.fieldOfView = 0.5f;
  c.baseState.aspectRatio = 2.0f;
  c.baseState.position = {0.0f, 0.0f, 0.0f, 0.0f};
  c.baseState.Finalize(nullptr);
  // tan(0.5), the half height of the picture at depth 1. The stored field of view enters the
  // tangent whole, so it acts as a half angle.
  const float t = 0.5463025f;
  const Vec view = CallVector(31, value, {Point(0.5f, 0.25f, 100.0f)});
  // Screen x and y are fractions of the half width and half height, and z is the depth. At depth
  // 100 the half height is 54.63 and the half width twice that, so (0.5, 0.25) lands at x = 54.63
  // and y = 13.66.
  EXPECT_NEAR(view.v[0], 2.0f * 0.5f * t * 100.0f, 1e-3f);
  EXPECT_NEAR(view.v[1], 0.25f * t * 100.0f, 1e-3f);
  EXPECT_FLOAT_EQ(view.v[2], 100.0f);
  // Native 32 undoes native 31, so feeding its result back must return the screen point.
  const Vec screen = CallVector(32, value, {Point(view.v[0], view.v[1], view.v[2])});
  EXPECT_NEAR(screen.v[0], 0.5f, 1e-5f);
  EXPECT_NEAR(screen.v[1], 0.25f, 1e-5f);
  const Vec world = CallVector(30, value, {Point(0.5f, 0.25f, 100.0f)});
  // The camera looks along +y, so the depth of 100 turns up in the world y and not in z as it does
  // in camera space.
  EXPECT_NEAR(world.v[1], 100.0f, 1e-3f) << "a hundred units ahead";
  const Vec back = CallVector(33, value, {Point(world.v[0], world.v[1], world.v[2])});
  EXPECT_NEAR(back.v[0], 0.5f, 1e-4f);
  EXPECT_NEAR(back.v[1], 0.25f, 1e-4f);
  const Vec behind = CallVector(33, value, {Point(0.0f, -50.0f, 0.0f)});
  EXPECT_EQ(behind.v[0], 0.0f);
  EXPECT_EQ(behind.v[2], 0.0f) << "behind the camera: the zero vector";
  EXPECT_EQ(CallVector(30, value).v[0], -9.0f) << "a missing point leaves the result";
  EXPECT_TRUE(CallBool(29, value, {Point(0.0f, 100.0f, 0.0f), FloatWord(1.0f)}));
  EXPECT_FALSE(CallBool(29, value, {Point(0.0f, -100.0f, 0.0f), FloatWord(1.0f)}));
  // The centre lies 3 behind the camera, but a radius of 10 reaches 7 ahead, past the near plane
  // at 5. In the check before, 100 behind with radius 1 stays out.
  EXPECT_TRUE(CallBool(29, value, {Point(0.0f, -3.0f, 0.0f), FloatWord(10.0f)})) << "the radius reaches in";
}

TEST_F(NtCameraComponentTest, AngleTargetsReachEveryControllerBelowTheTopLayer) {
  zyn::Instance& owner = Camera(151);
  uint8_t* value = Value(owner);
  zyn::CameraComponent& c = *ComponentOf(owner);
  std::vector<std::string> log;
  // Handed to the component as a raw pointer and not deleted here; the test reads it again at the
  // end, so it must stay the default controller until then.
  auto* fallback = new AngleLog(&log, "default");
  c.SetDefaultController(owner.handle, fallback);
  // Index 0 is a filler, so that a layer number can be used directly as the index.
  const char* names[] = {"", "one", "two", "three", "four", "five"};
  for (int32_t layer = 1; layer <= 5; ++layer) {
    // Two controllers per layer, a below b, show that a target reaches the whole stack and not
    // just its top.
    for (const char* suffix : {"a", "b"}) {
      auto* controller = new AngleLog(&log, std::string(names[layer]) + suffix);
      zyn::HandOverResult result;
      c.Layer(layer).Push(zyn::CameraStackEntry::Owning(controller, 0, c.baseState), zyn::HandOverOptions(), &result);
    }
  }
  const struct {
    uint32_t position;
    const char* what;
  } cases[] = {{40, "pitch"}, {41, "zoom"}, {42, "yaw"}, {43, "heading"}};
  for (const auto& k : cases) {
    log.clear();
    // 90 degrees over 0.5 with curve 3, which the log notes as "5 3".
    Call(k.position, value, {FloatWord(90.0f), FloatWord(0.5f), 3});
    std::vector<std::string> expected;
    // Layers run from 4 down to 1, entries within a layer in the order they were pushed, and the
    // default controller comes last. The layer 5 names are left out, so a line from there fails
    // the comparison.
    for (const char* name : {"foura", "fourb", "threea", "threeb", "twoa", "twob", "onea", "oneb", "default"})
      expected.push_back(std::string(name) + " " + k.what + " 5 3");
    EXPECT_EQ(log, expected) << k.what;
  }
  // Holds the value of the last case, native 43: 90 degrees arrives as pi / 2, so the native
  // converts before it calls the controller.
  EXPECT_NEAR(fallback->lastRadians, 1.5707963f, 1e-6f);
}

TEST_F(NtCameraComponentTest, SwitchesAndFlags) {
  zyn::Instance& owner = Camera(161);
  uint8_t* value = Value(owner);
  zyn::CameraComponent& c = *ComponentOf(owner);
  std::vector<std::string> log;
  auto* fallback = new AngleLog(&log, "default");
  c.SetDefaultController(owner.handle, fallback);
  // The controller's block bytes start at 0, so the ones for pitch and C must come from this call.
  Call(37, value, {1, 1, 0, 1, 0});
  EXPECT_EQ(fallback->blocks[0], 1);
  EXPECT_EQ(fallback->blocks[1], 0);
  EXPECT_EQ(fallback->blocks[2], 1);
  EXPECT_EQ(c.optionBytes[2], 1);
  // Both values are the opposite of what native 37 left, so neither check can pass on an old
  // value.
  Call(38, value, {0, 1});
  EXPECT_EQ(fallback->blocks[0], 0);
  EXPECT_EQ(fallback->blocks[1], 1);
  EXPECT_FALSE(CallBool(35, value));
  // The two script flags go in opposite directions: native 35 reads scriptFlagA from the component
  // and native 36 writes scriptFlagB to it.
  c.scriptFlagA = 1;
  EXPECT_TRUE(CallBool(35, value));
  Call(36, value, {1});
  EXPECT_EQ(c.scriptFlagB, 1u);
}

TEST_F(NtCameraComponentTest, CameraDataValueHoldsItsId) {
  // The value is just the four bytes of the id. Native 0 writes them and is called without a
  // result, and native 1 reads them back.
  uint8_t data[4] = {};
  for (const zyn::BuiltNative& native : zyn::CameraComponentDataNatives())
    if (native.position == 0) {
      const uint32_t id = 0xABCD;
      native.thunk(data, 1, &id, nullptr);
    }
  int32_t id = 0;
  for (const zyn::BuiltNative& native : zyn::CameraComponentDataNatives())
    if (native.position == 1) native.thunk(data, 0, nullptr, &id);
  EXPECT_EQ(id, 0xABCD);
}

// An instance's script object hands out its camera component as a value (instance native
// 45): the component its camera data made, none for an instance without camera data or for
// an object bound to no instance, whatever the value held before.
TEST_F(NtCameraComponentTest, AnInstanceHandsOutItsCameraComponent) {
  // Here the script object is what the native is called on and the value is its result, unlike the
  // component natives, which are called on the value.
  const auto cameraOf = [](zyn::ScriptObject* object, uint8_t* value) {
    for (const zyn::BuiltNative& native : zyn::InstanceNatives())
      if (native.position == 45) native.thunk(object, 0, nullptr, value);
  };
  zyn::Instance& owner = Camera(121);
  uint8_t* value = Empty();
  cameraOf(ObjectOf(owner), value);
  EXPECT_EQ(zyn::CameraComponentOfValue(value), ComponentOf(owner));
  ASSERT_NE(ComponentOf(owner), nullptr);
  EXPECT_EQ(Call(1, value), ObjectWord(ObjectOf(owner))) << "the value's natives reach that component";

  // Added without camera data, so it has a bound script object but no component.
  zyn::Instance& plain = world_.Add(122);
  zyn::ScriptObject* plainObject = ObjectOf(plain);
  // The value still holds the owner's component from above, so a false answer shows that the
  // native cleared it.
  cameraOf(plainObject, value);
  EXPECT_FALSE(CallBool(3, value)) << "no camera data: no component";
  // Looked up after the call, so this also shows that asking for a component did not create one.
  EXPECT_EQ(ComponentOf(plain), nullptr);

  // Fills the value again, so that the unbound object has something to clear.
  cameraOf(ObjectOf(owner), value);
  dynamic_cast<zyn::NsInstance*>(plainObject)->BindInstance(nullptr);
  cameraOf(plainObject, value);
  EXPECT_FALSE(CallBool(3, value)) << "an unbound object: none";
  cameraOf(ObjectOf(owner), nullptr);  // no result: nothing written
}

}  // namespace

}  // namespace test
