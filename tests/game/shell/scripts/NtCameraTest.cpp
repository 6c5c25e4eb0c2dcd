// Script camera values over a recording controller: the list of values a controller keeps
// (copies, attachment to an instance's active camera, the controller's death), the operation
// each native reaches, degrees against radians and the per-mode exceptions, the mode blocks,
// the switch natives, and camera choice among instance objects.

#include "game/shell/scripts/natives/NtCamera.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/camera/CameraValueList.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/camera/controllers/SplineCameraController.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "tests/game/shell/scripts/CameraNativesFixture.h"
#include "tests/support/RayWorld.h"

namespace test {
namespace {

using zyn::Vector3;

// Because the macro expands inside each override, __func__ gives that method's own name, and this
// string is what the case table and the argument map are keyed on. Renaming an override therefore
// changes what the tests must expect. Without arguments the braces form an empty list.
#define RECORD(...) Record(__func__, {__VA_ARGS__})

// Records every operation reached, by name, with its numeric arguments; getters answer what
// the test put under their name.
class RecordingCamera final : public zyn::ICameraController {
 public:
  void Update(float, zyn::CameraShakePlayer*) override {}
  // The target is null unless a test sets it, so the natives that read it must cope with a
  // controller that has no instance.
  zyn::Instance* GetTargetInstance() const override { RECORD(); return target; }
  const void* GetCameraDataEntry() const override { RECORD(); return entry; }
  void SetCameraDataEntry(const void* e) override { RECORD(); entry = e; }
  void ResetToCameraData(float t, int32_t c, bool a, bool b, bool d) override { RECORD(t, F(c), F(a), F(b), F(d)); }
  void ResetModeToCameraData(bool a, bool b, bool c, bool d, bool e, bool f, float t, int32_t k) override {
    RECORD(F(a), F(b), F(c), F(d), F(e), F(f), t, F(k));
  }
  void SetRealTimeFactor(float v) override { RECORD(v); }
  // A getter for one mode records the mode it was asked for, so a test can read back which
  // settings block the native chose, as well as choosing the number it returns.
  float GetModeDistance(int32_t m) const override { return Answer(__func__, m); }
  float GetDistance() const override { return Answer(__func__); }
  float GetModeFieldOfView(int32_t m) const override { return Answer(__func__, m); }
  float GetFieldOfView() const override { return Answer(__func__); }
  // Both the caller's storage and the return value receive the offset, so a native may use either
  // one. The storage is written without a check and must not be null.
  Vector3 GetModeOffset(Vector3* out, int32_t m) const override { RECORD(F(m)); return *out = offset; }
  Vector3 GetOffset(Vector3* out) const override { RECORD(); return *out = offset; }
  float GetPitch() const override { return Answer(__func__); }
  float GetModeRoll(int32_t m) const override { return Answer(__func__, m); }
  float GetRoll() const override { return Answer(__func__); }
  float GetYaw() const override { return Answer(__func__); }
  float GetModeYawOffset(int32_t m) const override { return Answer(__func__, m); }
  float GetYawOffset() const override { return Answer(__func__); }
  float GetModePitchOffset(int32_t m) const override { return Answer(__func__, m); }
  float GetPitchOffset() const override { return Answer(__func__); }
  float GetWorldYaw() const override { return Answer(__func__); }
  float GetZoom() const override { return Answer(__func__); }
  float GetCurrentPitch() const override { return Answer(__func__); }
  float GetCurrentYaw() const override { return Answer(__func__); }
  void SetModeDistance(int32_t m, float v, float t, int32_t c) override { RECORD(F(m), v, t, F(c)); }
  void SetDistance(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetModeFieldOfView(int32_t m, float v, float t, int32_t c) override { RECORD(F(m), v, t, F(c)); }
  void SetFieldOfView(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetModeOffset(int32_t m, const Vector3* v, float t, int32_t c) override { RECORD(F(m), v->x, v->y, v->z, t, F(c)); }
  void SetOffset(const Vector3* v, float t, int32_t c) override { RECORD(v->x, v->y, v->z, t, F(c)); }
  void SetPitch(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetModeRoll(int32_t m, float v, float t, int32_t c) override { RECORD(F(m), v, t, F(c)); }
  void SetRoll(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetYaw(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetModePitchOffset(int32_t m, float v, float t, int32_t c) override { RECORD(F(m), v, t, F(c)); }
  void SetPitchOffset(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetModeYawOffset(int32_t m, float v, float t, int32_t c) override { RECORD(F(m), v, t, F(c)); }
  void SetYawOffset(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetSplineValue(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetZoom(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  zyn::Instance* GetAnchorInstance() const override { RECORD(); return target; }
  // A fixed answer that the native's integer result is compared with; nothing in the tests changes
  // it.
  int32_t GetAnchorBone() const override { RECORD(); return 7; }
  Vector3 GetAnchorOffset(Vector3* out) const override { RECORD(); return *out = offset; }
  float GetCurrentAnchorYaw() const override { return Answer(__func__); }
  float GetCurrentAnchorPitch() const override { return Answer(__func__); }
  // The handle is kept as two floats, slot index first and unique id second, so the empty handle
  // reads back as {0, 0}.
  void SetAnchorInstance(zyn::InstanceHandle h) override { RECORD(F(h.slotIndex), F(h.uniqueId)); }
  void SetAnchorBone(int32_t b) override { RECORD(F(b)); }
  void SetAnchorOffset(const Vector3* v, float t, int32_t c) override { RECORD(v->x, v->y, v->z, t, F(c)); }
  void SetAnchorYaw(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetAnchorPitch(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetWorldYaw(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetFieldOfViewKeepFraming(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void SetDistanceKeepFraming(float v, float t, int32_t c) override { RECORD(v, t, F(c)); }
  void LookAtPoint(const Vector3* p, float t, int32_t c) override { RECORD(p->x, p->y, p->z, t, F(c)); }
  Vector3 FramePoints(const Vector3* a, const Vector3* b, float t, int32_t c) override {
    RECORD(a->x, a->y, a->z, b->x, b->y, b->z, t, F(c));
    return {};
  }
  // The only heading answer is the integer 271. The test reads the result word as an int32_t, so a
  // native that returned the bits of a float would fail.
  int32_t GetHeadingDegrees() const override { RECORD(); return 271; }
  void SetInputTuningA(float v) override { RECORD(v); }
  void SetInputTuningB(float v) override { RECORD(v); }
  void SetInputTuningC(float v) override { RECORD(v); }
  void SetInputTuningD(float v) override { RECORD(v); }
  void SetInputAngleA(float v) override { RECORD(v); }
  void SetInputAngleB(float v) override { RECORD(v); }
  void SetZoomInputEnabled(bool v) override { RECORD(F(v)); }
  void SetInputEnabledA(bool v) override { RECORD(F(v)); }
  void SetInputEnabledB(bool v) override { RECORD(F(v)); }
  void SetInputEnabledC(bool v) override { RECORD(F(v)); }
  void SetPitchInputEnabled(bool v) override { RECORD(F(v)); }
  void SetYawInputEnabled(bool v) override { RECORD(F(v)); }
  void SetInputEnabledD(bool v) override { RECORD(F(v)); }
  void SetInputEnabledE(bool v) override { RECORD(F(v)); }
  bool SetInputAxesEnabled(bool a, bool b) override { RECORD(F(a), F(b)); return true; }
  bool IsPitchInputEnabled() const override { RECORD(); return true; }
  bool IsYawInputEnabled() const override { RECORD(); return true; }
  void SetInputLimits(float a, float b) override { RECORD(a, b); }
  void SetYawLimits(float a, float b, uint8_t f) override { RECORD(a, b, F(f)); }
  float GetInputSpeedA() const override { return Answer(__func__); }
  float GetYawLimitMinDegrees() const override { return Answer(__func__); }
  float GetYawLimitMaxDegrees() const override { return Answer(__func__); }
  float GetInputSpeedB() const override { return Answer(__func__); }
  float GetPitchLimitMinDegrees() const override { return Answer(__func__); }
  float GetPitchLimitMaxDegrees() const override { return Answer(__func__); }
  bool SetAnchorInputEnabled(bool a, bool b) override { RECORD(F(a), F(b)); return true; }
  bool IsAnchorInputEnabledA() const override { RECORD(); return true; }
  bool IsAnchorInputEnabledB() const override { RECORD(); return true; }
  void SetAnchorLimits(float a, float b, uint8_t f) override { RECORD(a, b, F(f)); }
  void SetAnchorRange(float a, float b) override { RECORD(a, b); }
  void SetCollisionFlag(uint8_t v) override { RECORD(F(v)); }
  bool GetCollisionFlag() const override { RECORD(); return true; }
  void SetCollisionFlag2(uint8_t v) override { RECORD(F(v)); }
  bool GetCollisionFlag2() const override { RECORD(); return true; }
  void InvertYawInput() override { RECORD(); }
  void InvertPitchInput() override { RECORD(); }
  void InvertYawInputAlt() override { RECORD(); }
  void InvertPitchInputAlt() override { RECORD(); }
  void SetCollisionEnabled(uint8_t v) override { RECORD(F(v)); }
  void SetShakeEnabled(uint8_t v) override { RECORD(F(v)); }
  // Only the call is noted, not the pointer, so the tests prove that a spline operation was
  // reached but not which spline it was given.
  void SetPathSpline(const zyn::CameraSpline*) override { RECORD(); }
  void SetLookSpline(const zyn::CameraSpline*) override { RECORD(); }
  void StartSpline(float t, int32_t c) override { RECORD(t, F(c)); }
  void StopSplineAt(uint8_t v) override { RECORD(F(v)); }
  void SetSplineLoop(uint8_t v) override { RECORD(F(v)); }
  void SetSplineStopFlag(uint8_t v) override { RECORD(F(v)); }
  void SetSplineSpeedScaleA(float v) override { RECORD(v); }
  void SetSplineSpeedScaleB(float v) override { RECORD(v); }
  void SetSplineSpeedScaleC(float v) override { RECORD(v); }
  void SetSplineRange(uint8_t e, float a, float b) override { RECORD(F(e), a, b); }
  void SetSplineFlag(uint8_t v) override { RECORD(F(v)); }
  void SetSplineValueA(float v) override { RECORD(v); }
  void SetSplineValueB(float v) override { RECORD(v); }
  void SetFollowParams(int32_t m, float a, float b, int32_t c) override { RECORD(F(m), a, b, F(c)); }
  // The instance is left out of the record; the arguments hold just the three numbers after it.
  void SetDepthOfFieldOnInstance(const zyn::Instance*, int32_t b, float t, int32_t c) override { RECORD(F(b), t, F(c)); }
  void SetDepthOfFieldDistance(float d, float t, int32_t c) override { RECORD(d, t, F(c)); }
  void ClearDepthOfField(float t, int32_t c) override { RECORD(t, F(c)); }
  void SetDepthOfField(float a, float b, float c, float d, float e, float f, float t, int32_t k) override {
    RECORD(a, b, c, d, e, f, t, F(k));
  }
  void ClearDepthOfFieldAlt(float t, int32_t c) override { RECORD(t, F(c)); }
  void SetOverrideVector(float x, float y, float z, float t, int32_t c) override { RECORD(x, y, z, t, F(c)); }
  void ClearOverrideVector(float t, int32_t c) override { RECORD(t, F(c)); }
  // Two components of each vector are enough to tell the three pointers apart, so the record holds
  // ten numbers: a, b, two from each of s, p and q, then t and c.
  void SetPointOverride(float a, float b, const Vector3* s, const Vector3* p, const Vector3* q, float t,
                        int32_t c) override {
    RECORD(a, b, s->x, s->y, p->x, p->w, q->x, q->w, t, F(c));
  }
  void SetPointOverrideOnPoint(float a, float b, float pc, const Vector3* p, float t, int32_t c) override {
    RECORD(a, b, pc, p->x, t, F(c));
  }
  void ClearPointOverride(float t, int32_t c) override { RECORD(t, F(c)); }

  /// The names reached, in order, joined by spaces.
  std::string Calls() const {
    // An operation sequence becomes one string, such as "GetDistance SetDistance", so a single
    // comparison checks names, order and repeats. With nothing recorded it is empty, which is how
    // the tests state that a native reached no operation.
    std::string joined;
    for (const std::string& call : calls) joined += (joined.empty() ? "" : " ") + call;
    return joined;
  }

  // Mutable because the const getters record too. The list grows until a test clears it, and
  // clearing it leaves the arguments map untouched, so old arguments can still be read after a
  // clear.
  mutable std::vector<std::string> calls;
  mutable std::map<std::string, std::vector<float>> arguments;  ///< the last call's, by name
  // Keyed by the getter's method name and filled before the native is called. A name without an
  // entry answers 0.0f.
  std::map<std::string, float> answers;                         ///< what getters answer
  zyn::Instance* target = nullptr;
  const void* entry = nullptr;
  Vector3 offset = {1.0f, 2.0f, 3.0f, 0.0f};

 private:
  // Braced lists reject narrowing, and turning a non-constant int or bool into a float counts as
  // narrowing. Every integer, flag and handle word therefore goes through this cast before it is
  // recorded.
  template <class T>
  static float F(T v) { return static_cast<float>(v); }
  // The name is appended to the ordered list, while the arguments replace those of an earlier call
  // with the same name. After two calls of one setter, only the second call's numbers remain.
  void Record(const char* name, std::initializer_list<float> values) const {
    calls.emplace_back(name);
    arguments[name] = values;
  }
  // Getters without a mode record a single 0 through the default argument. Their names differ from
  // the mode getters' names, so this 0 is not mistaken for a request for mode 0.
  float Answer(const char* name, int32_t mode = 0) const {
    Record(name, {F(mode)});
    // Uses find instead of the index operator because answers is not mutable in this const method,
    // and because a lookup must not add entries.
    const auto found = answers.find(name);
    return found != answers.end() ? found->second : 0.0f;
  }
};

// Camera values here are raw script memory driven through the type's descriptor, as a script
// variable would be: constructed, assigned and destroyed by descriptor_, with natives called by
// their position. Controllers are created and deleted by the tests or handed to a layer.
class NtCameraTest : public CameraNativesTest {
 protected:
  // Destroys each value once, while the descriptor still exists, because members go only after
  // this body has run. A test that destroys a value itself must construct it again before it ends,
  // or this loop would destroy it twice.
  ~NtCameraTest() override {
    for (uint8_t* value : cameraValues_) descriptor_.Destroy(value);
  }
  uint8_t* NewCamera() {
    // Twelve bytes are three 32-bit words, the same three that the first test checks for zero
    // after the controller's death.
    uint8_t* value = Value(12);
    // With no initial data the value starts without a controller, so two fresh values compare as
    // the same.
    descriptor_.Construct(value, nullptr);
    cameraValues_.push_back(value);
    return value;
  }
  // Arguments are raw 32-bit words: integers as they are, floats through FloatWord, memory through
  // Address. When a native writes no result, the word that comes back is 0x7EAD, so "wrote zero"
  // and "wrote nothing" can be told apart.
  uint32_t CallOn(uint8_t* value, uint32_t position, std::vector<uint32_t> arguments = {}) {
    return Call(zyn::CameraNatives(), position, value, std::move(arguments));
  }
  // Keeps the bit pattern of negative numbers, so mode -1 travels as 0xFFFFFFFF and is read back
  // as -1.
  static uint32_t I(int32_t value) { return static_cast<uint32_t>(value); }
  static uint32_t B(bool value) { return value ? 1u : 0u; }

  zyn::CameraNativeType descriptor_{NativeRow("NtCamera")};
  // Lists the values that still need Destroy.
  std::vector<uint8_t*> cameraValues_;
};

TEST_F(NtCameraTest, CopiesShareTheControllerAndItsDeathEmptiesThemAll) {
  // The test keeps ownership of the controller and deletes it midway, since the emptying of its
  // values is what it wants to see.
  auto* camera = new RecordingCamera;
  uint8_t* first = NewCamera();
  uint8_t* copy = NewCamera();
  uint8_t* none = NewCamera();
  // Boolean results are compared by their low byte. If a native writes just one byte over the
  // preset 0x7EAD, the word becomes 0x7E01, and only the mask turns that into 1.
  EXPECT_EQ(CallOn(first, 0, {Address(none)}) & 0xFF, 1u) << "two values without controller are the same";
  zyn::AttachCameraValue(first, camera);
  descriptor_.Assign(copy, first);
  EXPECT_EQ(zyn::CameraOfValue(copy), camera);
  EXPECT_EQ(CallOn(copy, 0, {Address(first)}) & 0xFF, 1u);
  EXPECT_EQ(CallOn(first, 0, {Address(none)}) & 0xFF, 0u);
  EXPECT_EQ(CallOn(first, 0), 0x7EADu) << "a missing argument leaves the result";
  // Native 5 tells whether the value has a controller: it gives 1 here and 0 below, once the
  // controller is gone.
  EXPECT_EQ(CallOn(copy, 5) & 0xFF, 1u);

  int listed = 0;
  // Follows the list from the controller's own head. The attached value and its copy each add one
  // link, and the third value was never attached, so the count is two.
  for (auto* link = camera->valueList.next.Get(); link != nullptr; link = link->next.Get()) ++listed;
  EXPECT_EQ(listed, 2);

  descriptor_.Destroy(first);  // unlinks from the middle of nowhere: the copy stays listed
  // Destroy ended the value's life, so it has to be constructed again before Assign can link it
  // and before the fixture destroys it at the end.
  descriptor_.Construct(first, nullptr);
  // The cast holds because the link sits at the very start of the value, so the two addresses are
  // the same.
  EXPECT_EQ(camera->valueList.next.Get(), reinterpret_cast<zyn::CameraValueLink*>(copy));
  descriptor_.Assign(first, copy);

  // Both values are linked again at this point, so the deletion has to clear more than the first
  // link of the list.
  delete camera;
  for (uint8_t* value : {first, copy}) {
    uint32_t words[3];
    // Reads the value as plain words. Their bitwise OR is zero only if all three are zero, so one
    // comparison covers the controller pointer and the links.
    memcpy(words, value, sizeof words);
    EXPECT_EQ(words[0] | words[1] | words[2], 0u) << "all three words cleared";
    EXPECT_EQ(CallOn(value, 5) & 0xFF, 0u);
    EXPECT_EQ(WordFloat(CallOn(value, 28)), 0.0f) << "getters give zero";
    CallOn(value, 41, {FloatWord(5.0f), 0, 0});  // nothing to reach
  }
}

TEST_F(NtCameraTest, AttachesToTheActiveControllerOfAnInstancesCameraAndLetsGoWhenItLeavesItsLayer) {
  zyn::Instance& player = world_.Add(9101);
  zyn::CameraComponent* component = Component(player);
  ASSERT_NE(component, nullptr);
  auto* pushed = new RecordingCamera;
  // The layer takes the controller over, so this test never deletes it; its death later comes from
  // the layer.
  Push(*component, 3, pushed);
  uint8_t* value = NewCamera();
  // The value binds to the controller that is active at the moment of the call. It does not follow
  // later changes: after the pop it still names the old controller until native 1 is called again.
  CallOn(value, 1, {ObjectWord(&player)});
  EXPECT_EQ(zyn::CameraOfValue(value), pushed);
  CallOn(value, 1, {ObjectWord(nullptr)});
  EXPECT_EQ(zyn::CameraOfValue(value), nullptr) << "an object without instance leaves it without controller";
  CallOn(value, 1, {ObjectWord(&player)});
  zyn::HandOverOptions options;
  // A fade of zero length lets a single Update(0.0f) finish it. The entry still outlives PopLayer
  // itself, and the next expectation depends on that.
  options.time = 0.0f;
  ASSERT_TRUE(component->PopLayer(3, 0, &options));
  EXPECT_EQ(zyn::CameraOfValue(value), pushed) << "fading out, still alive";
  component->Layer(3).Update(0.0f);  // the faded entry leaves with its controller
  EXPECT_EQ(zyn::CameraOfValue(value), nullptr) << "the popped controller died and let go of the value";
  CallOn(value, 1, {ObjectWord(&player)});
  EXPECT_EQ(zyn::CameraOfValue(value), component->GetActiveController()) << "now the default camera";
}

TEST_F(NtCameraTest, EachNativeReachesItsOperation) {
  auto* camera = new RecordingCamera;
  uint8_t* value = NewCamera();
  zyn::AttachCameraValue(value, camera);
  uint8_t* vector = Value(16);
  const float xyz[4] = {0.0f, 2.0f, 3.0f, 0.0f};  // a zero first word: also a spline value without record
  memcpy(vector, xyz, sizeof xyz);
  const uint32_t v = Address(vector);
  // Twelve copies of one valid address give each native enough arguments, whatever type it reads
  // them as. Vector parameters can be followed, while numbers and flags just see an arbitrary
  // word, which does no harm because only the names are checked here.
  const std::vector<uint32_t> vectors(12, v);
  // Pairs a native's position with the exact sequence of operations it must reach, where an empty
  // string means none.
  struct Case {
    uint32_t native;
    const char* calls;
  };
  // Natives 57 to 73 mostly show a getter followed by its setter, because they add a delta to the
  // present value. Pitch and yaw (61 and 62) start from the current values instead of GetPitch and
  // GetYaw, while 65 and 67 call just their setter.
  const Case cases[] = {
      {2, "GetTargetInstance"}, {3, "GetCameraDataEntry"}, {4, "SetCameraDataEntry"}, {6, "ResetToCameraData"},
      {7, "ResetModeToCameraData"}, {13, "SetDepthOfFieldDistance"}, {14, "SetDepthOfField"},
      {15, "SetOverrideVector"}, {16, "SetPointOverrideOnPoint"}, {17, "SetPointOverride"},
      {18, "ClearDepthOfField"}, {19, "ClearDepthOfFieldAlt"}, {20, "ClearOverrideVector"},
      {21, "ClearPointOverride"}, {22, "GetYawOffset"}, {23, "GetPitchOffset"}, {24, "GetPitch"}, {25, "GetYaw"},
      {26, "GetOffset"}, {27, "GetFieldOfView"}, {28, "GetDistance"}, {29, "GetRoll"}, {30, "GetWorldYaw"},
      {31, ""}, {32, "GetCurrentYaw"}, {33, "GetCurrentPitch"}, {34, "GetZoom"}, {35, "GetModeDistance"},
      {36, "GetModeYawOffset"}, {37, "GetModeRoll"}, {38, "GetModePitchOffset"}, {39, "GetModeOffset"},
      {40, "GetModeFieldOfView"}, {41, "SetDistance"}, {42, "SetFieldOfView"}, {43, "SetOffset"},
      {44, "SetPitch"}, {45, "SetYaw"}, {46, "SetRoll"}, {47, "SetPitchOffset"}, {48, "SetYawOffset"},
      {49, "SetSplineValue"}, {50, "SetZoom"}, {51, "SetModeDistance"}, {52, "SetModeYawOffset"},
      {53, "SetModeRoll"}, {54, "SetModePitchOffset"}, {55, "SetModeOffset"}, {56, "SetModeFieldOfView"},
      {57, "GetDistance SetDistance"}, {58, "GetFieldOfView SetFieldOfView"}, {59, "GetOffset SetOffset"},
      {60, "GetRoll SetRoll"}, {61, "GetCurrentPitch SetPitch"}, {62, "GetCurrentYaw SetYaw"},
      {63, "GetPitchOffset SetPitchOffset"}, {64, "GetYawOffset SetYawOffset"}, {65, "SetSplineValue"},
      {66, "GetZoom SetZoom"}, {67, "SetWorldYaw"}, {68, "GetModeDistance SetModeDistance"},
      {69, "GetModeYawOffset SetModeYawOffset"}, {70, "GetModeRoll SetModeRoll"},
      {71, "GetModePitchOffset SetModePitchOffset"}, {72, "GetModeOffset SetModeOffset"},
      {73, "GetModeFieldOfView SetModeFieldOfView"}, {74, "GetAnchorInstance"}, {75, "GetAnchorBone"},
      {76, "GetAnchorOffset"}, {77, "GetCurrentAnchorYaw"}, {78, "GetCurrentAnchorPitch"},
      {79, "SetAnchorInstance"}, {80, "SetAnchorBone"}, {81, "SetAnchorOffset"}, {82, "SetAnchorYaw"},
      {83, "SetAnchorPitch"}, {84, "SetRealTimeFactor"}, {85, "GetHeadingDegrees"},
      {86, "SetFieldOfViewKeepFraming"}, {87, "SetDistanceKeepFraming"}, {88, "LookAtPoint"},
      {91, "FramePoints"}, {110, ""}, {111, "SetInputTuningA"}, {112, "SetInputTuningB"},
      {113, "SetInputTuningC"}, {114, "SetInputTuningD"}, {115, "SetInputAngleA"}, {116, "SetInputAngleB"},
      {117, ""}, {118, ""}, {119, "SetZoomInputEnabled"}, {120, "SetInputEnabledA"}, {121, "SetInputEnabledB"},
      {122, "SetPitchInputEnabled"}, {123, "SetInputEnabledC"}, {124, "SetYawInputEnabled"},
      {125, "SetInputEnabledD"}, {126, "SetInputEnabledE"}, {127, "SetCollisionEnabled"},
      {128, "SetShakeEnabled"}, {130, "SetInputAxesEnabled"}, {131, "IsPitchInputEnabled"},
      {132, "IsYawInputEnabled"}, {133, "SetInputLimits"}, {134, "SetYawLimits"}, {135, "GetInputSpeedA"},
      {136, "GetYawLimitMinDegrees"}, {137, "GetYawLimitMaxDegrees"}, {138, "GetInputSpeedB"},
      {139, "GetPitchLimitMinDegrees"}, {140, "GetPitchLimitMaxDegrees"}, {141, "SetAnchorInputEnabled"},
      {142, "IsAnchorInputEnabledA"}, {143, "IsAnchorInputEnabledB"}, {144, "SetAnchorLimits"},
      {145, "SetAnchorRange"}, {146, "SetCollisionFlag"}, {147, "GetCollisionFlag"}, {148, "SetCollisionFlag2"},
      {149, "GetCollisionFlag2"}, {150, ""}, {151, ""}, {152, "InvertYawInput"}, {153, "InvertPitchInput"},
      {154, "InvertYawInputAlt"}, {155, "InvertPitchInputAlt"}, {156, "SetPathSpline"}, {157, "SetLookSpline"},
      {158, "StartSpline"}, {159, "StopSplineAt"}, {160, "SetSplineLoop"}, {161, "SetSplineStopFlag"},
      {162, "SetSplineSpeedScaleA"}, {163, "SetSplineSpeedScaleB"}, {164, "SetSplineSpeedScaleC"}, {165, ""},
      {166, "SetSplineRange"}, {167, "SetSplineFlag"}, {168, "SetSplineValueA"}, {169, "SetSplineValueB"},
      {170, "SetFollowParams"}, {171, ""},
  };
  for (const Case& c : cases) {
    // The recorder accumulates, so without this the names from the previous native would be joined
    // to this one's.
    camera->calls.clear();
    CallOn(value, c.native, vectors);
    EXPECT_EQ(camera->Calls(), c.calls) << "native " << c.native;
  }
  for (uint32_t native = 93; native <= 110; ++native) {
    camera->calls.clear();
    CallOn(value, native, vectors);
    EXPECT_EQ(camera->Calls(), "") << "native " << native << " reaches an operation no controller implements";
  }
  // Natives that need an instance do nothing without one (the vector's address is no object).
  for (uint32_t native : {12u, 89u, 90u, 92u}) {
    camera->calls.clear();
    CallOn(value, native, vectors);
    EXPECT_EQ(camera->Calls(), "") << "native " << native;
  }
  camera->calls.clear();
  // The argument word is a vector's address and not an object, so the native has no instance to
  // name and must pass a handle of two zeros, not skip the call.
  CallOn(value, 79, vectors);
  EXPECT_EQ(camera->arguments["SetAnchorInstance"], (std::vector<float>{0.0f, 0.0f})) << "the empty handle";
  EXPECT_EQ(static_cast<int32_t>(CallOn(value, 85)), 271);
  EXPECT_EQ(CallOn(value, 75), 7u);
  // Deleting the controller empties the value first, so the fixture's later Destroy has no link
  // into freed memory.
  delete camera;
}

TEST_F(NtCameraTest, AnglesTurnBetweenDegreesAndRadiansExceptForTheModeGetters) {
  auto* camera = new RecordingCamera;
  uint8_t* value = NewCamera();
  zyn::AttachCameraValue(value, camera);
  camera->answers["GetFieldOfView"] = 0.5f;
  // The delta is in degrees and the stored angle in radians: 0.5 + 10 * 0.017453292 gives about
  // 0.6745. The time and the last integer pass through unchanged.
  CallOn(value, 58, {FloatWord(10.0f), FloatWord(0.25f), 2});
  // Exact equality works because the expectation uses the same constant and the same order of
  // float operations; a different conversion constant could break it.
  EXPECT_EQ(camera->arguments["SetFieldOfView"], (std::vector<float>{0.5f + 10.0f * 0.017453292f, 0.25f, 2.0f}));

  CallOn(value, 52, {1, FloatWord(90.0f), 0, 0});
  // Index 1 is the angle, since the mode setters record the mode first.
  const float stored = camera->arguments["SetModeYawOffset"][1];
  EXPECT_NEAR(stored, 1.5707963f, 1e-6f);
  // Feeding the stored radians back shows the asymmetry: the setter turned 90 degrees into
  // 1.5707963, and the mode getter hands that number out as it is. GetPitch's 1.0 below does
  // become 57.295776 degrees.
  camera->answers["GetModeYawOffset"] = stored;
  EXPECT_NEAR(WordFloat(CallOn(value, 36, {1})), 1.5707963f, 1e-6f) << "the mode getter gives radians";
  camera->answers["GetPitch"] = 1.0f;
  EXPECT_FLOAT_EQ(WordFloat(CallOn(value, 24)), 57.295776f);
  CallOn(value, 71, {0, FloatWord(90.0f), 0, 0});
  camera->answers["GetModePitchOffset"] = 0.5f;
  // Only this call's arguments remain, and now the getter answers 0.5, so the setter receives 0.5
  // + 1.5707963, about 2.0708. Converting the getter's answer as well would give a different sum.
  CallOn(value, 71, {0, FloatWord(90.0f), 0, 0});
  EXPECT_FLOAT_EQ(camera->arguments["SetModePitchOffset"][1], 0.5f + 90.0f * 0.017453292f)
      << "the raw mode value plus the converted delta";
  CallOn(value, 51, {0, FloatWord(300.0f), 0, 0});
  EXPECT_FLOAT_EQ(camera->arguments["SetModeDistance"][1], 300.0f) << "distances are not angles";
  CallOn(value, 16, {FloatWord(1.0f), FloatWord(2.0f), FloatWord(50.0f), 0, 0, 0});
  // Looks the name up with count because the index operator would insert an empty entry and hide
  // that the call never happened.
  EXPECT_TRUE(camera->arguments.count("SetPointOverrideOnPoint") == 0) << "no vector, no point effect";
  delete camera;
}

TEST_F(NtCameraTest, ModesMapOntoTheThreeSettingsBlocks) {
  auto* camera = new RecordingCamera;
  uint8_t* value = NewCamera();
  zyn::AttachCameraValue(value, camera);
  // Each pair is a script mode and the block number the controller must receive. Modes 0, 1 and 2
  // go to 1, 2 and 3; the modes outside that range, 5 and -1, fall back to block 2, the same as
  // mode 1.
  const std::pair<int32_t, float> cases[] = {{0, 1.0f}, {1, 2.0f}, {2, 3.0f}, {5, 2.0f}, {-1, 2.0f}};
  for (const auto& [mode, block] : cases) {
    CallOn(value, 35, {I(mode)});
    EXPECT_EQ(camera->arguments["GetModeDistance"], std::vector<float>{block}) << mode;
  }
  delete camera;
}

TEST_F(NtCameraTest, TheSwitchNativeSetsOnlyTheSwitchesItsFlagsName) {
  auto* camera = new RecordingCamera;
  uint8_t* value = NewCamera();
  zyn::AttachCameraValue(value, camera);
  // The first argument is the new state and the four after it select which switches receive it.
  // With no flag set nothing may be called, not even to switch something off.
  CallOn(value, 129, {1, B(false), B(false), B(false), B(false)});
  EXPECT_EQ(camera->Calls(), "");
  CallOn(value, 129, {1, B(false), B(false), B(true), B(false)});
  EXPECT_EQ(camera->Calls(), "SetInputEnabledD");
  EXPECT_EQ(camera->arguments["SetInputEnabledD"], std::vector<float>{1.0f});
  camera->calls.clear();
  // State 0 with all four flags reaches every switch in a fixed order: pitch, yaw, D, E. The third
  // flag is the one that selects D, as the single call above shows.
  CallOn(value, 129, {0, B(true), B(true), B(true), B(true)});
  EXPECT_EQ(camera->Calls(), "SetPitchInputEnabled SetYawInputEnabled SetInputEnabledD SetInputEnabledE");
  delete camera;
}

TEST_F(NtCameraTest, ASplineCameraStoresAZeroSpeedScaleAsOne) {
  // Uses the real controller because the zero rule belongs to its own SetSplineSpeedScaleA; the
  // recorder would merely note the 0.
  auto* spline = new zyn::SplineCameraController(zyn::InstanceHandle{0, 0});
  uint8_t* value = NewCamera();
  zyn::AttachCameraValue(value, spline);
  CallOn(value, 162, {FloatWord(0.0f)});
  // Zero is replaced by 1, while 0.5 is kept as it is, so the replacement applies to zero and not
  // to small scales in general.
  EXPECT_FLOAT_EQ(spline->springDamping, 1.0f);
  CallOn(value, 162, {FloatWord(0.5f)});
  EXPECT_FLOAT_EQ(spline->springDamping, 0.5f);
  delete spline;
  EXPECT_EQ(zyn::CameraOfValue(value), nullptr);
}

TEST_F(NtCameraTest, ChoiceAmongObjectsGivesNullWithoutCandidatesAndTheOnlyOneWithoutTheTest) {
  zyn::Instance& player = world_.Add(9201);
  zyn::Instance& post = world_.Add(9202);
  post.position = {0.0f, 500.0f, 0.0f, 0.0f};
  uint8_t* value = NewCamera();
  const uint32_t subject = ObjectWord(&player);
  const uint32_t candidate = ObjectWord(&post);
  // Both natives take the same eight words: the subject, two settings, four candidate slots and
  // the flag that turns the test on. The answer is the chosen candidate's object word, or a
  // written 0, which differs from the 0x7EAD of an untouched result.
  for (uint32_t native : {8u, 9u}) {
    EXPECT_EQ(CallOn(value, native, {subject, 0, FloatWord(10.0f), 0, 0, 0, 0, B(false)}), 0u) << native;
    // The candidate sits in the second slot behind an empty one, so empty slots have to be skipped
    // and not taken as the end of the list.
    EXPECT_EQ(CallOn(value, native, {subject, 0, FloatWord(10.0f), 0, candidate, 0, 0, B(false)}), candidate) << native;
    EXPECT_EQ(CallOn(value, native, {0, 0, FloatWord(10.0f), candidate, 0, 0, 0, B(false)}), 0u)
        << "no subject, no camera";
    EXPECT_EQ(CallOn(value, native, {ObjectWord(nullptr), 0, FloatWord(10.0f), candidate, 0, 0, 0, B(true)}), 0u)
        << "the test needs the subject's instance";
  }
  // These two take ten words in another layout, and they too must write 0 when the subject has no
  // instance.
  for (uint32_t native : {10u, 11u})
    EXPECT_EQ(CallOn(value, native, {ObjectWord(nullptr), 0, 0, 0, FloatWord(1.0f), 5, 6, 0, 0, B(false)}), 0u);
}

// With the test, the sweeps run from the subject to each candidate's camera, in random order
// too: a camera under the floor is never chosen, one above it always is.
TEST_F(NtCameraTest, ShuffledCandidatesAreTestedAtTheirCameras) {
  ::test::RayWorld rays;
  zyn::Instance& player = world_.Add(9211);
  player.position = {0.0f, 0.0f, 10.0f, 0.0f};
  zyn::Instance& buried = world_.Add(9212);
  zyn::Instance& clear = world_.Add(9213);
  // The cameras are placed, not the instances, which keep their default positions. The player is
  // at height 10, so the line to this camera at -10 passes through the floor, while the line to
  // the other one at 10 stays above it.
  Component(buried)->baseState.position = {0.0f, 20.0f, -10.0f, 0.0f};
  Component(clear)->baseState.position = {0.0f, 20.0f, 10.0f, 0.0f};
  uint8_t* value = NewCamera();
  const uint32_t subject = ObjectWord(&player);
  const uint32_t under = ObjectWord(&buried);
  const uint32_t over = ObjectWord(&clear);
  // Repeated because the order is random: one draw could pass by luck if the clear candidate
  // happened to come first. The result must be the same whichever candidate is tried first.
  for (int draw = 0; draw < 8; ++draw) {
    EXPECT_EQ(CallOn(value, 8, {subject, 0, FloatWord(0.5f), under, over, 0, 0, B(true)}), over) << draw;
    EXPECT_EQ(CallOn(value, 9, {subject, 0, FloatWord(0.5f), under, over, 0, 0, B(true)}), over) << draw;
  }
  // The blocked camera is now the only candidate, so the native has to answer 0 instead of falling
  // back to it.
  EXPECT_EQ(CallOn(value, 9, {subject, 0, FloatWord(0.5f), under, 0, 0, 0, B(true)}), 0u) << "none is clear";
}

}  // namespace
}  // namespace test
