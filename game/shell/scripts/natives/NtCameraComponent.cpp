/*
 * Implements script values that name a camera by its instance's handle, and the numbered natives
 * called on them. Nearly every native first turns the value's two words back into a component,
 * works on it within the call, and does nothing or gives a fixed default when there is none.
 * Pushes and pops build their hand-over options from consecutive arguments, the readers take the
 * component's output state, and the angle setters walk its layers. A value has to be filled by
 * native 0 or 39, or through SetCameraComponentValue, before the others can find a camera.
 */
#include "game/shell/scripts/natives/NtCameraComponent.h"

#include <cfloat>
#include <cmath>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/CameraViewAngles.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/camera/ProjectionScale.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptValue.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"

namespace zyn {

namespace {

// 180 / pi. The camera state's angles are in radians while the float getters answer in degrees:
// 0.5 becomes about 28.65.
constexpr float kDegreesPerRadian = 57.295776f;
// The view asked for its clip planes, whichever component the value names.
constexpr int32_t kRenderView = 0;
// A vector result is four words; StoreVector fills the last with zero.
constexpr uint32_t kVectorWords = 4;

// Reads the words in the order StoreHandle writes them, slot index then unique id. A null address
// gives the same {0, 0} that StoreHandle writes for no component.
InstanceHandle HandleOf(const uint8_t* value) {
  if (value == nullptr) return {0, 0};
  return {LoadWord(value), LoadWord(value + sizeof(uint32_t))};
}

// Writes both words even without a component, so a failed lookup clears the camera the value named
// before.
void StoreHandle(uint8_t* value, const CameraComponent* component) {
  const InstanceHandle handle = component != nullptr ? component->instance : InstanceHandle{0, 0};
  StoreWord(value, handle.slotIndex);
  StoreWord(value + sizeof(uint32_t), handle.uniqueId);
}

// `self` is the address of the script value, not a component. The lookup runs anew at each call
// and may give null, so callers must test the result before using it.
CameraComponent* CameraSelf(void* self) { return CameraComponentOfValue(static_cast<const uint8_t*>(self)); }

void StoreVector(void* result, float x, float y, float z) {
  const float words[kVectorWords] = {x, y, z, 0.0f};
  StoreFloatsResult(result, words, kVectorWords);
}

/// The point a native is handed by address; false when it is missing.
bool PointArgument(uint32_t n, const uint32_t* a, uint32_t at, Vector3* point) {
  // Only x, y and z are read from the script's memory; the fourth component is set to zero below.
  float words[3] = {};
  // On failure `point` is left alone, and the callers return without writing their result.
  if (!ReadFloats(WordArgument(n, a, at), words, 3)) return false;
  *point = {words[0], words[1], words[2], 0.0f};
  return true;
}

// The hand-over of a push or pop: time, curve, then three flags (keep the outgoing yaw, keep
// its pitch, re-seed the overrides) and, in the four-flag form, a fourth that takes both
// angles from the camera data instead.
HandOverOptions ThreeFlagHandOver(uint32_t n, const uint32_t* a, uint32_t at) {
  // Reads five arguments from `at`. A pop passes 0 and uses arguments 0 to 4; a push passes 1,
  // since its argument 0 is the camera data, and uses 1 to 5.
  return MakeHandOverOptions(FloatArgument(n, a, at), IntArgument(n, a, at + 1), BoolArgument(n, a, at + 2),
                             BoolArgument(n, a, at + 3), BoolArgument(n, a, at + 4), false, false);
}

HandOverOptions FourFlagHandOver(uint32_t n, const uint32_t* a, uint32_t at) {
  // One script flag fills both of the last two options, yaw and pitch. With `at` 1 it is argument
  // 6; PushAndShow passes 2, which makes it argument 7.
  const bool fromData = BoolArgument(n, a, at + 5);
  return MakeHandOverOptions(FloatArgument(n, a, at), IntArgument(n, a, at + 1), BoolArgument(n, a, at + 2),
                             BoolArgument(n, a, at + 3), BoolArgument(n, a, at + 4), fromData, fromData);
}

/// The id of the camera-data value handed by address; 0 when it is missing.
uint32_t DataIdArgument(uint32_t n, const uint32_t* a, uint32_t at) {
  // Zero stands for no data: the pushes return early on it, so a missing address and a stored id
  // of 0 end the same way.
  uint32_t id = 0;
  return ReadFirstWord(WordArgument(n, a, at), id) ? id : 0;
}

// Each layer has its own entry point in the component. Any layer other than 3 or 1 falls through
// to layer 4, so a new layer in the native table needs its own case here.
bool PushOnLayer(CameraComponent& component, int32_t layer, uint32_t dataId, const HandOverOptions& options) {
  constexpr int32_t kSwitchLayer = 3;
  constexpr int32_t kBaseLayer = 1;
  if (layer == kSwitchLayer) return component.SwitchCamera(dataId, &options);
  if (layer == kBaseLayer) return component.PushLayer1CameraData(dataId, options);
  return component.PushLayer4CameraData(dataId, options);
}

// The layer and the flag form are template arguments, so that one body serves natives 4, 6, 8 and
// 10 while each instance keeps the plain signature the table needs.
template <int32_t layer, bool fourFlags>
void PushNative(void* self, uint32_t n, const uint32_t* a, void*) {
  CameraComponent* component = CameraSelf(self);
  const uint32_t dataId = DataIdArgument(n, a, 0);
  // Tested before the hand-over is built, so a push without a component or data changes nothing.
  if (component == nullptr || dataId == 0) return;
  PushOnLayer(*component, layer, dataId, fourFlags ? FourFlagHandOver(n, a, 1) : ThreeFlagHandOver(n, a, 1));
}

// Pops whatever is on top of the layer; whether anything was popped is not passed on.
template <int32_t layer>
void PopNative(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraComponent* component = CameraSelf(self)) {
    // A pop names no camera data, so its hand-over starts at argument 0. The 0 handed to PopLayer
    // below is the place of a data id.
    const HandOverOptions options = ThreeFlagHandOver(n, a, 0);
    component->PopLayer(layer, 0, &options);
  }
}

// May create the component, through SetCameraComponentValue. Without an instance the value keeps
// the camera it had, because the call that would clear it is skipped.
void TakeCamera(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = InstanceOfObjectWord(WordArgument(n, a, 0));
  if (instance != nullptr && self != nullptr) SetCameraComponentValue(static_cast<uint8_t*>(self), instance);
}

// Unlike TakeCamera, a key that finds nothing clears the value, since StoreHandle turns a null
// component into {0, 0}.
void TakeByViewKey(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self == nullptr) return;
  StoreHandle(static_cast<uint8_t*>(self), GetCameraComponentArray().Find(WordArgument(n, a, 0)));
}

void OwnerObject(void* self, uint32_t, const uint32_t*, void* result) {
  const CameraComponent* component = CameraSelf(self);
  ScriptObject* object = component != nullptr ? ScriptObjectOfInstance(component->GetInstance()) : nullptr;
  // An object reference is a single 32-bit word in script memory, hence Ptr32. Without a component
  // a null reference is written, so the script does not see an old word.
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(object).Word());
}

// Two values are the same camera when their components belong to one instance; a value
// whose component is gone equals only another such value.
void SameCameraComponent(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  const CameraComponent* mine = CameraSelf(self);
  const CameraComponent* theirs = CameraComponentOfValue(other);
  // At least one side is null here, so comparing the pointers gives true only when both are gone.
  // Past this line both may be dereferenced.
  if (mine == nullptr || theirs == nullptr) return StoreBoolResult(result, mine == theirs);
  StoreBoolResult(result, mine->instance == theirs->instance);
}

// Looks the component up instead of testing the stored words, so a value whose component has gone
// answers false although its handle is still filled.
void HasComponent(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, CameraSelf(self) != nullptr);
}

// The zero vector given without a component looks like a real position at the origin; a script can
// tell them apart with native 3.
void Position(void* self, uint32_t, const uint32_t*, void* result) {
  const CameraComponent* component = CameraSelf(self);
  if (component == nullptr) return StoreVector(result, 0.0f, 0.0f, 0.0f);
  const Vector3& p = component->OutputState().position;
  StoreVector(result, p.x, p.y, p.z);
}

void Angles(void* self, uint32_t, const uint32_t*, void* result) {
  const CameraComponent* component = CameraSelf(self);
  if (component == nullptr) return StoreVector(result, 0.0f, 0.0f, 0.0f);
  // The state holds its orientation as a quaternion, so the angles are worked out at each call.
  // They go out in Euler's own units, with no conversion to degrees here.
  Euler angles{};
  angles.FromQuaternion(component->OutputState().orientation);
  StoreVector(result, angles.x, angles.y, angles.z);
}

// An axis row of the shown camera (or, with `own`, of the component's base camera); the y row
// is given negated, as the camera's up. Without a component, the axis of an unturned camera.
template <int32_t row, bool own>
void Axis(void* self, uint32_t, const uint32_t*, void* result) {
  constexpr float kSign = row == 1 ? -1.0f : 1.0f;
  const CameraComponent* component = CameraSelf(self);
  if (component == nullptr) {
    // These are the rows of the identity matrix with the y row already negated: (1, 0, 0), (0, -1,
    // 0) and (0, 0, 1). The sign must agree with kSign, or the up axis would flip when a component
    // appears.
    return StoreVector(result, row == 0 ? 1.0f : 0.0f, row == 1 ? -1.0f : 0.0f, row == 2 ? 1.0f : 0.0f);
  }
  const Matrix& m = own ? component->baseState.transform : component->OutputState().transform;
  // For example, a y row of (0, 0.6, -0.8) goes out as (0, -0.6, 0.8), while rows 0 and 2 are
  // unchanged.
  StoreVector(result, kSign * m.m[row][0], kSign * m.m[row][1], kSign * m.m[row][2]);
}

// Natives 20, 21 and 44 share this: the call is accepted, its arguments are ignored and no result
// is written.
void NoCameraEffect(void*, uint32_t, const uint32_t*, void*) {}

// What a float getter gives without a component: zero, the far plane the greatest float.
constexpr float kNoCameraValue = 0.0f;
// With the greatest float, a script test such as "nearer than the far plane" still holds for
// ordinary distances; zero would make it fail. It is a namespace constant because a reference
// template argument needs static storage.
constexpr float kNoFarPlane = FLT_MAX;

// A float of the shown camera; `absent` without a component (bound by reference: clang 14
// takes no float template arguments).
template <float (*read)(const CameraState&), const float& absent = kNoCameraValue>
void StateFloat(void* self, uint32_t, const uint32_t*, void* result) {
  // `read` runs only when there is a component, even for the clip planes, which do not use the
  // state they are given.
  const CameraComponent* component = CameraSelf(self);
  StoreFloatResult(result, component != nullptr ? read(component->OutputState()) : absent);
}

float PitchDegrees(const CameraState& s) { return GetViewPitch(s) * kDegreesPerRadian; }
float HeadingDegrees(const CameraState& s) { return GetViewHeading(s) * kDegreesPerRadian; }
// The aspect ratio scales the tangent, not the angle. The tangent is taken without halving, so the
// field of view counts here from the view axis to the edge. Example: 0.5 radians at 16:9 gives tan
// 0.546, times 1.778 is 0.971, whose arctangent is 0.771 radians or about 44.2 degrees; scaling
// the angle itself would give 50.9.
float HorizontalFieldOfViewDegrees(const CameraState& s) {
  return std::atan(std::tan(s.fieldOfView) * s.aspectRatio) * kDegreesPerRadian;
}
float FieldOfViewDegrees(const CameraState& s) { return s.fieldOfView * kDegreesPerRadian; }
// The field of view goes in as radians; the result is a factor, not an angle, so it is not
// converted.
float ProjectionScale(const CameraState& s) { return GetProjectionScale(s.fieldOfView); }
// The state is unused, here and in FarPlane: both ask the render services about one fixed view, so
// the value's component only decides whether there is an answer at all.
float NearPlane(const CameraState&) { return CameraRenderServicesSlot().Get().GetNearPlane(kRenderView); }
float FarPlane(const CameraState&) { return CameraRenderServicesSlot().Get().GetFarPlane(kRenderView); }

// Argument 0 is the centre and argument 1 the radius. A missing centre leaves the result
// unwritten, while a missing component answers false.
void SphereVisible(void* self, uint32_t n, const uint32_t* a, void* result) {
  Vector3 centre{};
  if (!PointArgument(n, a, 0, &centre)) return;
  const CameraComponent* component = CameraSelf(self);
  if (component == nullptr) return StoreBoolResult(result, false);
  const CameraState& state = component->OutputState();
  StoreBoolResult(result, state.IsSphereVisible(state.frustumPlanes, centre, FloatArgument(n, a, 1), nullptr));
}

// The point carries screen x and y with the depth in z, the same layout that CameraToScreen gives
// back.
void ScreenToWorld(void* self, uint32_t n, const uint32_t* a, void* result) {
  Vector3 p{};
  if (!PointArgument(n, a, 0, &p)) return;
  const CameraComponent* component = CameraSelf(self);
  if (component == nullptr) return StoreVector(result, 0.0f, 0.0f, 0.0f);
  const Vector3 world = component->OutputState().ScreenToWorld(p.x, p.y, p.z);
  StoreVector(result, world.x, world.y, world.z);
}

// Takes the same input as ScreenToWorld but stops in camera space, so the result is relative to
// the camera.
void ScreenToCamera(void* self, uint32_t n, const uint32_t* a, void* result) {
  Vector3 p{};
  if (!PointArgument(n, a, 0, &p)) return;
  const CameraComponent* component = CameraSelf(self);
  if (component == nullptr) return StoreVector(result, 0.0f, 0.0f, 0.0f);
  const Vector3 view = component->OutputState().ScreenToView(p.x, p.y, p.z);
  StoreVector(result, view.x, view.y, view.z);
}

// Camera space to screen without the near-plane test: the script asks for it as it is.
void CameraToScreen(void* self, uint32_t n, const uint32_t* a, void* result) {
  Vector3 p{};
  if (!PointArgument(n, a, 0, &p)) return;
  const CameraComponent* component = CameraSelf(self);
  if (component == nullptr) return StoreVector(result, 0.0f, 0.0f, 0.0f);
  const CameraState& state = component->OutputState();
  // With a tangent of 0.5 and an aspect ratio of 2, the point (2, 1, 4) gives x = 2 / (2 * 0.5 *
  // 4) = 0.5 and y = 1 / (0.5 * 4) = 0.5, and keeps depth 4. The edges of the view lie at -1 and
  // 1. A finite answer needs a depth other than zero.
  const float t = std::tan(state.fieldOfView);
  StoreVector(result, p.x / (state.aspectRatio * t * p.z), p.y / (t * p.z), p.z);
}

// A point nearer than the near plane (behind the camera among them) answers the zero vector.
void WorldToScreen(void* self, uint32_t n, const uint32_t* a, void* result) {
  Vector3 p{};
  if (!PointArgument(n, a, 0, &p)) return;
  const CameraComponent* component = CameraSelf(self);
  Vector3 screen{};
  // The null test must stay first, as it guards the call after it. When the projection returns
  // false, whatever it left in `screen` is dropped.
  if (component == nullptr || !component->OutputState().WorldToScreen(p, &screen)) {
    return StoreVector(result, 0.0f, 0.0f, 0.0f);
  }
  StoreVector(result, screen.x, screen.y, screen.z);
}

// Pushes the data on layer 1 at once (the fourth flag takes only the yaw from the data), then
// shows the component in the view with the timed hand-over.
void PushAndShow(void* self, uint32_t n, const uint32_t* a, void*) {
  CameraComponent* component = CameraSelf(self);
  const uint32_t dataId = DataIdArgument(n, a, 0);
  if (component == nullptr || dataId == 0) return;
  // Arguments: 0 data, 1 view, 2 time, 3 curve, 4 to 6 the three flags, 7 the angles from the
  // data. The push gets time 0 whatever argument 2 says; that time belongs to the view change
  // below.
  const HandOverOptions cut = MakeHandOverOptions(0.0f, IntArgument(n, a, 3), BoolArgument(n, a, 4),
                                                  BoolArgument(n, a, 5), BoolArgument(n, a, 6),
                                                  BoolArgument(n, a, 7), false);
  // Pushed before SetView, so the view hands over to a component that already has the new data on
  // layer 1. The push's result is not tested; the view is set either way.
  component->PushLayer1CameraData(dataId, cut);
  // Starting at 2, this reads the same curve and flags again, but here argument 7 stands for yaw
  // and pitch together.
  const HandOverOptions show = FourFlagHandOver(n, a, 2);
  component->SetView(WordArgument(n, a, 1), &show);
}

// Reads a different field from the one native 36 writes; any nonzero content counts as true.
void ScriptFlagA(void* self, uint32_t, const uint32_t*, void* result) {
  const CameraComponent* component = CameraSelf(self);
  StoreBoolResult(result, component != nullptr && component->scriptFlagA != 0);
}

void SetScriptFlagB(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraComponent* component = CameraSelf(self)) component->scriptFlagB = BoolArgument(n, a, 0) ? 1 : 0;
}

// All five options are passed on at each call, so a script that wants to change one has to repeat
// the other four.
void Switches(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraComponent* component = CameraSelf(self))
    component->SetControllerOptions(BoolArgument(n, a, 0) ? 1 : 0, BoolArgument(n, a, 1), BoolArgument(n, a, 2),
                                    BoolArgument(n, a, 3), BoolArgument(n, a, 4));
}

// Both blocks are set together, as 0 or 1.
void SwitchPair(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraComponent* component = CameraSelf(self))
    component->SetInputBlocks(BoolArgument(n, a, 0) ? 1 : 0, BoolArgument(n, a, 1) ? 1 : 0);
}

// Angle targets reach every controller below layer 5, layer 4 first, each layer from its
// oldest entry, the default controller last.
template <void (ICameraController::*blend)(float, float, int32_t)>
void AngleTarget(void* self, uint32_t n, const uint32_t* a, void*) {
  CameraComponent* component = CameraSelf(self);
  if (component == nullptr) return;
  // Converted once for all controllers, which receive radians whichever setter `blend` names: 90
  // degrees arrives as about 1.571.
  const float radians = FloatArgument(n, a, 0) * kRadiansPerDegree;
  const float time = FloatArgument(n, a, 1);
  const int32_t curve = IntArgument(n, a, 2);
  constexpr int32_t kHighestScriptLayer = 4;
  for (int32_t layer = kHighestScriptLayer; layer >= 1; --layer)
    for (CameraStackEntry& entry : component->Layer(layer)) (entry.controller->*blend)(radians, time, curve);
  // The default controller sits outside the layers and may be null, so it is tested; the stack
  // entries above are used untested and must hold a controller.
  if (ICameraController* fallback = component->defaultEntry.controller) (fallback->*blend)(radians, time, curve);
}

// Each row binds a native's number to its function, so scripts depend on the pairs and not on the
// order of rows. Natives 5 and 7 are one function, because a pop has no four-flag form.
constexpr BuiltNative kCameraComponentNatives[] = {
    {0, &TakeCamera},
    {1, &OwnerObject},
    {2, &SameCameraComponent},
    {3, &HasComponent},
    {4, &PushNative<1, false>},
    {5, &PopNative<1>},
    {6, &PushNative<1, true>},
    {7, &PopNative<1>},
    {8, &PushNative<3, true>},
    {9, &PopNative<3>},
    {10, &PushNative<4, true>},
    {11, &PopNative<4>},
    {12, &Position},
    {13, &Angles},
    {14, &Axis<0, false>},
    {15, &Axis<1, false>},
    {16, &Axis<2, false>},
    {17, &Axis<0, true>},
    {18, &Axis<1, true>},
    {19, &Axis<2, true>},
    {20, &NoCameraEffect},
    {21, &NoCameraEffect},
    {22, &StateFloat<&PitchDegrees>},
    {23, &StateFloat<&HeadingDegrees>},
    {24, &StateFloat<&HorizontalFieldOfViewDegrees>},
    {25, &StateFloat<&FieldOfViewDegrees>},
    {26, &StateFloat<&ProjectionScale>},
    {27, &StateFloat<&NearPlane>},
    {28, &StateFloat<&FarPlane, kNoFarPlane>},
    {29, &SphereVisible},
    {30, &ScreenToWorld},
    {31, &ScreenToCamera},
    {32, &CameraToScreen},
    {33, &WorldToScreen},
    {34, &PushAndShow},
    {35, &ScriptFlagA},
    {36, &SetScriptFlagB},
    {37, &Switches},
    {38, &SwitchPair},
    {39, &TakeByViewKey},
    {40, &AngleTarget<&ICameraController::SetPitch>},
    {41, &AngleTarget<&ICameraController::SetZoom>},
    {42, &AngleTarget<&ICameraController::SetYaw>},
    {43, &AngleTarget<&ICameraController::SetWorldYaw>},
    {44, &NoCameraEffect},
};

// The id is stored as given, without checking that such data exists. DataIdArgument reads this
// same word when the value is handed to a push.
void SetDataId(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self != nullptr) StoreWord(static_cast<uint8_t*>(self), WordArgument(n, a, 0));
}

// A null `self` leaves the result unwritten instead of answering 0.
void DataId(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) StoreIntResult(result, static_cast<int32_t>(LoadWord(static_cast<const uint8_t*>(self))));
}

// Numbered from 0 again, as this table belongs to a separate script type.
constexpr BuiltNative kCameraComponentDataNatives[] = {
    {0, &SetDataId},
    {1, &DataId},
};

}  // namespace

// `value` must point to two writable words, since StoreHandle does not test it. The `true` lets
// the lookup create the component, and a null instance clears the value.
void SetCameraComponentValue(uint8_t* value, const Instance* instance) {
  StoreHandle(value, instance != nullptr ? GetCameraComponentArray().FindOrCreate(instance->handle, true) : nullptr);
}

// An empty handle skips the lookup, and the `false` keeps a mere read from creating a component.
// Callers should look the pointer up again instead of keeping it, as the component can go with its
// instance.
CameraComponent* CameraComponentOfValue(const uint8_t* value) {
  const InstanceHandle handle = HandleOf(value);
  return handle.IsSet() ? GetCameraComponentArray().FindOrCreate(handle, false) : nullptr;
}

std::span<const BuiltNative> CameraComponentNatives() { return kCameraComponentNatives; }
std::span<const BuiltNative> CameraComponentDataNatives() { return kCameraComponentDataNatives; }

}  // namespace zyn
