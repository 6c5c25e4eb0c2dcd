/*
 * Implements the script's camera values and the natives called on them. A value is a link to an
 * ICameraController: CameraOfValue reads the controller from it, and AttachCameraValue changes it
 * for construction's counterpart, assignment and native 1. Most natives are small templates that
 * read argument words, convert degrees to radians where the table says so, and call one controller
 * method. Without a controller, setters do nothing and getters store zero, false or null.
 * Construct must run before a value is attached, assigned or destroyed. Turns and attachments also
 * feed one shared statistics object.
 */
#include "game/shell/scripts/natives/NtCamera.h"

#include <cmath>
#include <type_traits>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraSpline.h"
#include "engine/camera/CameraValueList.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/scripts/natives/NtCameraSpline.h"
#include "game/shell/scripts/natives/NtCameraStatistics.h"
#include "game/shell/scripts/natives/NtCameraThunks.h"

namespace zyn {

namespace {

using Camera = ICameraController;
// The forms' scales are named constants bound by reference: clang 14 takes no float template
// arguments.
constexpr float kDegrees = kScriptDegreesToRadians;
// Used by the getters, since the controller works in radians and the script in degrees. As a
// namespace constant it has static storage, which a reference template argument requires.
constexpr float kToDegrees = kScriptRadiansToDegrees;
// The default scale, for distances, factors and other values that pass through unchanged.
constexpr float kUnscaled = 1.0f;

// The script value's storage is the link itself. There is no null test, so callers must know that
// the value exists.
CameraValueLink* LinkOf(void* value) { return static_cast<CameraValueLink*>(value); }

// A script mode picks one of the exploration camera's three settings blocks: 0-2 are blocks
// 1-3, anything else block 2.
int32_t ModeBlock(int32_t mode) { return mode >= 0 && mode <= 2 ? mode + 1 : 2; }

// The position of an instance object argument's instance; false when it has none.
bool InstancePosition(uint32_t count, const uint32_t* arguments, uint32_t at, Vector3* out) {
  // On failure *out is left untouched, and callers such as Frame count on the zeros they put there
  // beforehand.
  const Instance* instance = InstanceOfObjectWord(WordArgument(count, arguments, at));
  if (instance == nullptr) return false;
  *out = instance->position;
  return true;
}

// The position of a marker value argument, through an anchor made for it; false when the
// marker is missing.
bool MarkerPosition(uint32_t count, const uint32_t* arguments, uint32_t at, Vector3* out) {
  // The marker value's first word is taken as its intro id. True means that this word could be
  // read.
  uint32_t introId = 0;
  if (!ReadFirstWord(WordArgument(count, arguments, at), introId)) return false;
  // The anchor lives on the stack just long enough to work out the position, so nothing needs to
  // be freed.
  MarkerAnchor anchor(introId);
  anchor.GetPosition(out);
  return true;
}

// Forwarding forms. A value without controller does nothing; a getter then gives zero.

template <auto get, const float& scale = kUnscaled>
void Get(void* self, uint32_t, const uint32_t*, void* result) {
  // The getter's return type picks the store form at compile time. A bool is stored as it is, a
  // float is multiplied by the scale, and other types are cast to a 32-bit integer. The scale has
  // no effect except on floats: a yaw of 1.5708 with kToDegrees gives about 90.
  const Camera* camera = CameraOfValue(self);
  using Result = decltype((camera->*get)());
  if constexpr (std::is_same_v<Result, bool>) StoreBoolResult(result, camera != nullptr && (camera->*get)());
  else if constexpr (std::is_same_v<Result, float>) StoreFloatResult(result, camera != nullptr ? (camera->*get)() * scale : 0.0f);
  else StoreIntResult(result, camera != nullptr ? static_cast<int32_t>((camera->*get)()) : 0);
}

// Argument 0 is the script mode. Mode 0 reads block 1, mode 2 reads block 3, and mode 7 falls back
// to block 2. The value is handed over without a scale.
template <auto get>
void GetMode(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Camera* camera = CameraOfValue(self);
  StoreFloatResult(result, camera != nullptr ? (camera->*get)(ModeBlock(IntArgument(n, a, 0))) : 0.0f);
}

// Argument 0 is the new value, and arguments 1 and 2 describe the blend. Only the value is scaled:
// 90 with kDegrees reaches the controller as about 1.5708, while the blend arguments pass
// unchanged.
template <auto set, const float& scale = kUnscaled>
void SetBlended(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    (camera->*set)(FloatArgument(n, a, 0) * scale, FloatArgument(n, a, 1), IntArgument(n, a, 2));
}

// The mode takes argument 0, which moves the value to 1 and the blend to 2 and 3.
template <auto set, const float& scale = kUnscaled>
void SetModeBlended(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    (camera->*set)(ModeBlock(IntArgument(n, a, 0)), FloatArgument(n, a, 1) * scale, FloatArgument(n, a, 2),
                   IntArgument(n, a, 3));
}

// Reads the present value, adds the delta and sets the sum as the new target. Only the delta is
// scaled, because the value read is already in the controller's units: a field of view of 1.0 plus
// 10 degrees gives about 1.1745. The getter and setter must therefore share one unit.
template <auto get, auto set, const float& scale = kUnscaled>
void AddBlended(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    (camera->*set)((camera->*get)() + FloatArgument(n, a, 0) * scale, FloatArgument(n, a, 1), IntArgument(n, a, 2));
}

template <auto get, auto set, const float& scale = kUnscaled>
void AddModeBlended(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  if (camera == nullptr) return;
  // The block is worked out once so that the read and the write address the same one. Script mode
  // 0 reads block 1, adds the delta and writes block 1.
  const int32_t mode = ModeBlock(IntArgument(n, a, 0));
  (camera->*set)(mode, (camera->*get)(mode) + FloatArgument(n, a, 1) * scale, FloatArgument(n, a, 2),
                 IntArgument(n, a, 3));
}

// The operation's own argument type taken from a bool argument.
template <auto set>
void SetFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self)) (camera->*set)(BoolArgument(n, a, 0));
}

// Two independent switches set in one call, so a script can't change one and leave the other out.
template <auto set>
void SetFlagPair(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self)) (camera->*set)(BoolArgument(n, a, 0), BoolArgument(n, a, 1));
}

// Keeps the low eight bits of the integer: 1 stays 1, 256 becomes 0 and -1 becomes 255.
template <auto set>
void SetByte(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self)) (camera->*set)(static_cast<uint8_t>(IntArgument(n, a, 0)));
}

// The integer goes through unchanged and without a range test; native 80 uses this for the anchor
// bone.
template <auto set>
void SetInt(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self)) (camera->*set)(IntArgument(n, a, 0));
}

// Has no blend arguments, so the setter receives nothing but the scaled value.
template <auto set, const float& scale = kUnscaled>
void SetFloat(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self)) (camera->*set)(FloatArgument(n, a, 0) * scale);
}

// One scale applies to both values, so the pair must have a common unit.
template <auto set, const float& scale = kUnscaled>
void SetFloatPair(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self)) (camera->*set)(FloatArgument(n, a, 0) * scale, FloatArgument(n, a, 1) * scale);
}

// Both angles are always taken in degrees, hence no scale parameter. The third argument is
// narrowed to a byte, unlike in SetAimAnglesWithFlag, where it is read as a bool.
template <auto set>
void SetAngleLimits(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    (camera->*set)(FloatArgument(n, a, 0) * kDegrees, FloatArgument(n, a, 1) * kDegrees,
                   static_cast<uint8_t>(IntArgument(n, a, 2)));
}

// For operations without arguments. The four inversions in the table use it; it reports nothing
// back to the script.
template <auto run>
void Run(void* self, uint32_t, const uint32_t*, void*) {
  if (Camera* camera = CameraOfValue(self)) (camera->*run)();
}

// There is no value to pass, so the blend starts at argument 0 instead of 1.
template <auto clear>
void ClearBlended(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self)) (camera->*clear)(FloatArgument(n, a, 0), IntArgument(n, a, 1));
}

// Operations that no controller kind implements.
void CameraNoEffect(void*, uint32_t, const uint32_t*, void*) {}

// Does not look at the value at all, so the answer is 0.0 with or without a controller.
void NoValue(void*, uint32_t, const uint32_t*, void* result) { StoreFloatResult(result, 0.0f); }

// The controller's fifth value has no getter in any kind: adding to it sets the delta.
void AddSplineValue(void* self, uint32_t n, const uint32_t* a, void*) {
  // Argument 0 is passed on as given, which makes this the same call as native 49.
  if (Camera* camera = CameraOfValue(self)) camera->SetSplineValue(FloatArgument(n, a, 0), FloatArgument(n, a, 1), IntArgument(n, a, 2));
}

// Vector forms: nothing when the vector argument is missing.

template <auto get>
void GetVector(void* self, uint32_t, const uint32_t*, void* result) {
  // Starts from zeros so that a value without a controller still delivers a defined vector.
  Vector3 out = {};
  if (const Camera* camera = CameraOfValue(self)) (camera->*get)(&out);
  StoreVectorResult(result, out);
}

// Stands apart from GetVector because the controller's method also takes a block, chosen by
// ModeBlock from argument 0.
void GetModeOffset(void* self, uint32_t n, const uint32_t* a, void* result) {
  Vector3 out = {};
  if (const Camera* camera = CameraOfValue(self)) camera->GetModeOffset(&out, ModeBlock(IntArgument(n, a, 0)));
  StoreVectorResult(result, out);
}

// The vector has no initial value and is filled by VectorArgument, so that test must stay ahead of
// the call. The blend sits in arguments 1 and 2.
template <auto set>
void SetVector(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  Vector3 vector;
  if (camera != nullptr && VectorArgument(n, a, 0, &vector)) (camera->*set)(&vector, FloatArgument(n, a, 1), IntArgument(n, a, 2));
}

// As with SetModeBlended, the mode comes first and moves the vector to argument 1 and the blend to
// 2 and 3.
void SetModeOffset(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  Vector3 vector;
  if (camera != nullptr && VectorArgument(n, a, 1, &vector))
    camera->SetModeOffset(ModeBlock(IntArgument(n, a, 0)), &vector, FloatArgument(n, a, 2), IntArgument(n, a, 3));
}

// Adds x, y and z but keeps the fourth word of the first operand: {1, 2, 3, 5} plus {1, 1, 1, 9}
// gives {2, 3, 4, 5}. The order of the operands therefore matters.
Vector3 Sum(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w}; }

// The vector counterpart of AddBlended. A missing delta ends the call before the controller is
// read or set, so a running blend is not restarted.
void AddOffset(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  Vector3 delta;
  if (camera == nullptr || !VectorArgument(n, a, 0, &delta)) return;
  Vector3 current;
  camera->GetOffset(&current);
  // The current offset goes first so that its fourth word is the one kept.
  const Vector3 target = Sum(current, delta);
  camera->SetOffset(&target, FloatArgument(n, a, 1), IntArgument(n, a, 2));
}

void AddModeOffset(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  Vector3 delta;
  if (camera == nullptr || !VectorArgument(n, a, 1, &delta)) return;
  // One block serves both the read and the write below, so the sum can't end up in another mode's
  // settings.
  const int32_t mode = ModeBlock(IntArgument(n, a, 0));
  Vector3 current;
  camera->GetModeOffset(&current, mode);
  const Vector3 target = Sum(current, delta);
  camera->SetModeOffset(mode, &target, FloatArgument(n, a, 2), IntArgument(n, a, 3));
}

// Natives 0-7 and 12-21: identity, attachment, reset and the controller's own effects.

void SameCamera(void* self, uint32_t n, const uint32_t* a, void* result) {
  // Compares the controller words, not the values' addresses. Two values attached to one
  // controller are equal, and so are two with none. Without a second value the result is left
  // unwritten.
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other != nullptr) StoreBoolResult(result, LoadWord(static_cast<const uint8_t*>(self)) == LoadWord(other));
}

void AttachToInstanceCamera(void* self, uint32_t n, const uint32_t* a, void*) {
  // Detaches first, so each failure below leaves the value without a controller instead of with
  // its former one.
  AttachCameraValue(self, nullptr);
  const Instance* instance = InstanceOfObjectWord(WordArgument(n, a, 0));
  if (instance == nullptr) return;
  const CameraComponent* component = CameraComponentArray::Get().FindOrCreate(instance->handle, true);
  if (component == nullptr) return;
  AttachCameraValue(self, component->GetActiveController());
  // Reached only when a camera component was found, so failed attempts are not counted.
  ++GetScriptCameraStatistics().valuesAttached;
}

// Turns the instance that the getter names into its script object. Without a controller a null
// object is stored, so the script always gets an answer. Natives 2 and 74 differ only in the
// getter.
template <auto get>
void InstanceObject(void* self, uint32_t, const uint32_t*, void* result) {
  const Camera* camera = CameraOfValue(self);
  StoreMarkedObjectResult(result, camera != nullptr ? ScriptObjectOfInstance((camera->*get)()) : nullptr);
}

// The entry's address travels through the script as a plain integer, so it must fit a 32-bit word
// for SetLinkedData to restore it.
void GetLinkedData(void* self, uint32_t, const uint32_t*, void* result) {
  const Camera* camera = CameraOfValue(self);
  StoreIntResult(result, camera != nullptr ? static_cast<int32_t>(reinterpret_cast<intptr_t>(camera->GetCameraDataEntry())) : 0);
}

// The integer becomes a pointer again without a check, so a script should pass back only what
// GetLinkedData gave it. An argument of 0 makes a null entry.
void SetLinkedData(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    camera->SetCameraDataEntry(reinterpret_cast<const void*>(static_cast<intptr_t>(IntArgument(n, a, 0))));
}

// Lets a script tell a missing controller from a getter's genuine zero.
void HasCamera(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, CameraOfValue(self) != nullptr);
}

// The blend comes first here, in arguments 0 and 1, followed by three switches.
void ResetToSettings(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    camera->ResetToCameraData(FloatArgument(n, a, 0), IntArgument(n, a, 1), BoolArgument(n, a, 2),
                              BoolArgument(n, a, 3), BoolArgument(n, a, 4));
}

// The order is the reverse of ResetToSettings: six switches in arguments 0 to 5, then the blend in
// 6 and 7.
void ResetModeSettings(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    camera->ResetModeToCameraData(BoolArgument(n, a, 0), BoolArgument(n, a, 1), BoolArgument(n, a, 2),
                                  BoolArgument(n, a, 3), BoolArgument(n, a, 4), BoolArgument(n, a, 5),
                                  FloatArgument(n, a, 6), IntArgument(n, a, 7));
}

// Needs both the controller and the instance. An object word without an instance leaves the
// current focus as it is.
void FocusOnInstance(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  const Instance* instance = InstanceOfObjectWord(WordArgument(n, a, 0));
  if (camera != nullptr && instance != nullptr)
    camera->SetDepthOfFieldOnInstance(instance, IntArgument(n, a, 1), FloatArgument(n, a, 2), IntArgument(n, a, 3));
}

// All seven floats pass without a scale, and the last of them forms the blend together with the
// integer in argument 7.
void SetDepthOfField(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    camera->SetDepthOfField(FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2),
                            FloatArgument(n, a, 3), FloatArgument(n, a, 4), FloatArgument(n, a, 5),
                            FloatArgument(n, a, 6), IntArgument(n, a, 7));
}

// The four numbers come as separate arguments and not through a vector's address, so there is no
// missing vector to test for.
void SetVectorEffect(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    camera->SetOverrideVector(FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2),
                              FloatArgument(n, a, 3), IntArgument(n, a, 4));
}

// The point in argument 3 is the one argument that can stop the call. When it can't be read, no
// part of the effect is set.
void SetPointEffect(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  Vector3 point;
  if (camera != nullptr && VectorArgument(n, a, 3, &point))
    camera->SetPointOverrideOnPoint(FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2), &point,
                                    FloatArgument(n, a, 4), IntArgument(n, a, 5));
}

// The framing effect: the screen point from the first vector's x and y, two world points
// with their percentages as fourth words. It proceeds when any vector is given; a missing
// one counts as the zero vector.
void SetFramingEffect(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  if (camera == nullptr) return;
  Vector3 screen = {}, first = {}, second = {};
  // The single | is deliberate: all three reads must run, because each fills its vector. With ||
  // the first success would skip the rest and leave given points at zero.
  const bool any = VectorArgument(n, a, 2, &screen) | VectorArgument(n, a, 4, &first) | VectorArgument(n, a, 6, &second);
  if (!any) return;
  // Only the screen position is meant, so z and w from the script are dropped.
  screen = {screen.x, screen.y, 0.0f, 0.0f};
  // Each percentage stands one argument before its point: 3 belongs to the point in 4, and 5 to
  // the point in 6. They are written after the reads, since they take the place of the points' own
  // fourth word.
  first.w = FloatArgument(n, a, 3) * kScriptPercent;
  second.w = FloatArgument(n, a, 5) * kScriptPercent;
  camera->SetPointOverride(FloatArgument(n, a, 0), FloatArgument(n, a, 1), &screen, &first, &second,
                           FloatArgument(n, a, 7), IntArgument(n, a, 8));
}

// A yaw turn, counted for the summary, then forwarded as `forward` does.
template <void (*forward)(void*, uint32_t, const uint32_t*, void*)>
void Turn(void* self, uint32_t n, const uint32_t* a, void* result) {
  // Sums absolute amounts in the script's degrees, before any scaling: calls with 30 and then -30
  // add 60. Calls on a value without a controller are left out, and `forward` tests for the
  // controller again by itself.
  if (CameraOfValue(self) != nullptr) GetScriptCameraStatistics().degreesTurned += std::fabs(FloatArgument(n, a, 0));
  forward(self, n, a, result);
}

// Natives 74-92: anchoring and placement.

void SetAnchorInstance(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  if (camera == nullptr) return;
  const Instance* instance = InstanceOfObjectWord(WordArgument(n, a, 0));
  // A missing instance is not ignored here, as it is in the other placement natives. It is passed
  // on as the handle {0, 0}, so this call also serves to set no anchor instance.
  camera->SetAnchorInstance(instance != nullptr ? instance->handle : InstanceHandle{0, 0});
}

// The controller already answers in degrees, so no scale is applied.
void GetHeading(void* self, uint32_t, const uint32_t*, void* result) {
  const Camera* camera = CameraOfValue(self);
  StoreIntResult(result, camera != nullptr ? camera->GetHeadingDegrees() : 0);
}

// The place parameter decides how argument 0 becomes a point: native 88 takes a marker and native
// 89 an instance. The point has no initial value, so it may be used only after that function
// returned true.
template <bool (*place)(uint32_t, const uint32_t*, uint32_t, Vector3*)>
void LookAt(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  Vector3 point;
  if (camera != nullptr && place(n, a, 0, &point)) camera->LookAtPoint(&point, FloatArgument(n, a, 1), IntArgument(n, a, 2));
}

// Frames two places; with `either` it proceeds when one of them is given (the other then
// counts as the zero vector), else both are needed.
template <bool (*placeA)(uint32_t, const uint32_t*, uint32_t, Vector3*),
          bool (*placeB)(uint32_t, const uint32_t*, uint32_t, Vector3*), bool either>
void Frame(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  if (camera == nullptr) return;
  Vector3 first = {}, second = {};
  // Both places are read before the decision, so the second is filled in even when the first alone
  // would do. Native 91, with `either` set, still frames when only the second marker is given, and
  // the first point is then the zero vector.
  const bool hasA = placeA(n, a, 0, &first);
  const bool hasB = placeB(n, a, 1, &second);
  if (either ? (hasA || hasB) : (hasA && hasB))
    camera->FramePoints(&first, &second, FloatArgument(n, a, 2), IntArgument(n, a, 3));
}

// Natives 93-171: tuning values of particular controller kinds.

// Switches five to eight take the value, each when its flag is set.
void SetLateSwitches(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  if (camera == nullptr) return;
  // One value serves every selected switch. A value of 1 with the flags 1, 0, 0, 1 turns on the
  // pitch input and input E and leaves the other two as they were; a value of 0 would turn the
  // same two off.
  const bool value = IntArgument(n, a, 0) != 0;
  if (BoolArgument(n, a, 1)) camera->SetPitchInputEnabled(value);
  if (BoolArgument(n, a, 2)) camera->SetYawInputEnabled(value);
  if (BoolArgument(n, a, 3)) camera->SetInputEnabledD(value);
  if (BoolArgument(n, a, 4)) camera->SetInputEnabledE(value);
}

// Takes the two yaw limits in degrees, the lower-numbered argument first, and does not sort them.
void SetAimAnglesWithFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    camera->SetYawLimits(FloatArgument(n, a, 0) * kDegrees, FloatArgument(n, a, 1) * kDegrees, BoolArgument(n, a, 2));
}

// Natives 156 and 157 share this for the path and the look spline. A missing spline value leaves
// the controller's spline in place.
template <auto set>
void SetSpline(void* self, uint32_t n, const uint32_t* a, void*) {
  Camera* camera = CameraOfValue(self);
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  if (camera == nullptr || value == nullptr) return;
  // A local copy of the script's spline, gone when the function returns. The setter must take over
  // its contents and must not keep the pointer.
  CameraSpline spline;
  spline.Set(CameraSplineOfValue(value));
  (camera->*set)(&spline);
}

// Starts whatever spline the controller holds, so a script sets the splines through 156 and 157
// beforehand.
void StartSpline(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self)) camera->StartSpline(FloatArgument(n, a, 0), IntArgument(n, a, 1));
}

// The switch comes first, followed by the range's two numbers, which are passed without a scale.
void SetSplineRange(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    camera->SetSplineRange(BoolArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2));
}

// The script's bool is turned into exactly 1 or 0, because the controller's method takes a number
// there.
void SetFollowParams(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Camera* camera = CameraOfValue(self))
    camera->SetFollowParams(BoolArgument(n, a, 0) ? 1 : 0, FloatArgument(n, a, 1), FloatArgument(n, a, 2), IntArgument(n, a, 3));
}

// The positions run from 0 to 171 without a gap; those with no operation behind them hold
// CameraNoEffect. The scale in an entry fixes its unit: kToDegrees for angles read, kDegrees for
// angles written, none for distances. When an entry changes, keep the scale in step with its
// getter and setter, as the compiler can't notice a wrong unit.
constexpr BuiltNative kCameraNatives[] = {
    {0, &SameCamera},
    {1, &AttachToInstanceCamera},
    {2, &InstanceObject<&Camera::GetTargetInstance>},
    {3, &GetLinkedData},
    {4, &SetLinkedData},
    {5, &HasCamera},
    {6, &ResetToSettings},
    {7, &ResetModeSettings},
    {8, &ChooseCameraObjectShuffled},
    {9, &ChooseCameraObjectNearest},
    {10, &ChooseCameraDataShuffled},
    {11, &ChooseCameraDataNearest},
    {12, &FocusOnInstance},
    {13, &SetBlended<&Camera::SetDepthOfFieldDistance>},
    {14, &SetDepthOfField},
    {15, &SetVectorEffect},
    {16, &SetPointEffect},
    {17, &SetFramingEffect},
    {18, &ClearBlended<&Camera::ClearDepthOfField>},
    {19, &ClearBlended<&Camera::ClearDepthOfFieldAlt>},
    {20, &ClearBlended<&Camera::ClearOverrideVector>},
    {21, &ClearBlended<&Camera::ClearPointOverride>},
    {22, &Get<&Camera::GetYawOffset, kToDegrees>},
    {23, &Get<&Camera::GetPitchOffset, kToDegrees>},
    {24, &Get<&Camera::GetPitch, kToDegrees>},
    {25, &Get<&Camera::GetYaw, kToDegrees>},
    {26, &GetVector<&Camera::GetOffset>},
    {27, &Get<&Camera::GetFieldOfView, kToDegrees>},
    {28, &Get<&Camera::GetDistance>},
    {29, &Get<&Camera::GetRoll, kToDegrees>},
    {30, &Get<&Camera::GetWorldYaw, kToDegrees>},
    {31, &NoValue},
    {32, &Get<&Camera::GetCurrentYaw, kToDegrees>},
    {33, &Get<&Camera::GetCurrentPitch, kToDegrees>},
    {34, &Get<&Camera::GetZoom, kToDegrees>},
    {35, &GetMode<&Camera::GetModeDistance>},
    {36, &GetMode<&Camera::GetModeYawOffset>},
    {37, &GetMode<&Camera::GetModeRoll>},
    {38, &GetMode<&Camera::GetModePitchOffset>},
    {39, &GetModeOffset},
    {40, &GetMode<&Camera::GetModeFieldOfView>},
    {41, &SetBlended<&Camera::SetDistance>},
    {42, &SetBlended<&Camera::SetFieldOfView, kDegrees>},
    {43, &SetVector<&Camera::SetOffset>},
    {44, &SetBlended<&Camera::SetPitch, kDegrees>},
    {45, &Turn<&SetBlended<&Camera::SetYaw, kDegrees>>},
    {46, &SetBlended<&Camera::SetRoll, kDegrees>},
    {47, &SetBlended<&Camera::SetPitchOffset, kDegrees>},
    {48, &SetBlended<&Camera::SetYawOffset, kDegrees>},
    {49, &SetBlended<&Camera::SetSplineValue>},
    {50, &SetBlended<&Camera::SetZoom, kDegrees>},
    {51, &SetModeBlended<&Camera::SetModeDistance>},
    {52, &SetModeBlended<&Camera::SetModeYawOffset, kDegrees>},
    {53, &SetModeBlended<&Camera::SetModeRoll, kDegrees>},
    {54, &SetModeBlended<&Camera::SetModePitchOffset, kDegrees>},
    {55, &SetModeOffset},
    {56, &SetModeBlended<&Camera::SetModeFieldOfView, kDegrees>},
    {57, &AddBlended<&Camera::GetDistance, &Camera::SetDistance>},
    {58, &AddBlended<&Camera::GetFieldOfView, &Camera::SetFieldOfView, kDegrees>},
    {59, &AddOffset},
    {60, &AddBlended<&Camera::GetRoll, &Camera::SetRoll, kDegrees>},
    {61, &AddBlended<&Camera::GetCurrentPitch, &Camera::SetPitch, kDegrees>},
    {62, &Turn<&AddBlended<&Camera::GetCurrentYaw, &Camera::SetYaw, kDegrees>>},
    {63, &AddBlended<&Camera::GetPitchOffset, &Camera::SetPitchOffset, kDegrees>},
    {64, &AddBlended<&Camera::GetYawOffset, &Camera::SetYawOffset, kDegrees>},
    {65, &AddSplineValue},
    {66, &AddBlended<&Camera::GetZoom, &Camera::SetZoom, kDegrees>},
    {67, &Turn<&SetBlended<&Camera::SetWorldYaw, kDegrees>>},
    {68, &AddModeBlended<&Camera::GetModeDistance, &Camera::SetModeDistance>},
    {69, &AddModeBlended<&Camera::GetModeYawOffset, &Camera::SetModeYawOffset, kDegrees>},
    {70, &AddModeBlended<&Camera::GetModeRoll, &Camera::SetModeRoll, kDegrees>},
    {71, &AddModeBlended<&Camera::GetModePitchOffset, &Camera::SetModePitchOffset, kDegrees>},
    {72, &AddModeOffset},
    {73, &AddModeBlended<&Camera::GetModeFieldOfView, &Camera::SetModeFieldOfView, kDegrees>},
    {74, &InstanceObject<&Camera::GetAnchorInstance>},
    {75, &Get<&Camera::GetAnchorBone>},
    {76, &GetVector<&Camera::GetAnchorOffset>},
    {77, &Get<&Camera::GetCurrentAnchorYaw, kToDegrees>},
    {78, &Get<&Camera::GetCurrentAnchorPitch, kToDegrees>},
    {79, &SetAnchorInstance},
    {80, &SetInt<&Camera::SetAnchorBone>},
    {81, &SetVector<&Camera::SetAnchorOffset>},
    {82, &Turn<&SetBlended<&Camera::SetAnchorYaw, kDegrees>>},
    {83, &SetBlended<&Camera::SetAnchorPitch, kDegrees>},
    {84, &SetFloat<&Camera::SetRealTimeFactor>},
    {85, &GetHeading},
    {86, &SetBlended<&Camera::SetFieldOfViewKeepFraming, kDegrees>},
    {87, &SetBlended<&Camera::SetDistanceKeepFraming>},
    {88, &LookAt<&MarkerPosition>},
    {89, &LookAt<&InstancePosition>},
    {90, &Frame<&InstancePosition, &InstancePosition, false>},
    {91, &Frame<&MarkerPosition, &MarkerPosition, true>},
    {92, &Frame<&InstancePosition, &MarkerPosition, false>},
    {93, &CameraNoEffect}, {94, &CameraNoEffect}, {95, &CameraNoEffect}, {96, &CameraNoEffect}, {97, &CameraNoEffect}, {98, &CameraNoEffect},
    {99, &CameraNoEffect}, {100, &CameraNoEffect}, {101, &CameraNoEffect}, {102, &CameraNoEffect}, {103, &CameraNoEffect}, {104, &CameraNoEffect},
    {105, &CameraNoEffect}, {106, &CameraNoEffect}, {107, &CameraNoEffect}, {108, &CameraNoEffect}, {109, &CameraNoEffect}, {110, &CameraNoEffect},
    {111, &SetFloat<&Camera::SetInputTuningA>},
    {112, &SetFloat<&Camera::SetInputTuningB>},
    {113, &SetFloat<&Camera::SetInputTuningC>},
    {114, &SetFloat<&Camera::SetInputTuningD>},
    {115, &SetFloat<&Camera::SetInputAngleA>},
    {116, &SetFloat<&Camera::SetInputAngleB>},
    {117, &CameraNoEffect},
    {118, &CameraNoEffect},
    {119, &SetFlag<&Camera::SetZoomInputEnabled>},
    {120, &SetFlag<&Camera::SetInputEnabledA>},
    {121, &SetFlag<&Camera::SetInputEnabledB>},
    {122, &SetFlag<&Camera::SetPitchInputEnabled>},
    {123, &SetFlag<&Camera::SetInputEnabledC>},
    {124, &SetFlag<&Camera::SetYawInputEnabled>},
    {125, &SetFlag<&Camera::SetInputEnabledD>},
    {126, &SetFlag<&Camera::SetInputEnabledE>},
    {127, &SetFlag<&Camera::SetCollisionEnabled>},
    {128, &SetFlag<&Camera::SetShakeEnabled>},
    {129, &SetLateSwitches},
    {130, &SetFlagPair<&Camera::SetInputAxesEnabled>},
    {131, &Get<&Camera::IsPitchInputEnabled>},
    {132, &Get<&Camera::IsYawInputEnabled>},
    {133, &SetFloatPair<&Camera::SetInputLimits, kDegrees>},
    {134, &SetAimAnglesWithFlag},
    {135, &Get<&Camera::GetInputSpeedA>},
    {136, &Get<&Camera::GetYawLimitMinDegrees>},
    {137, &Get<&Camera::GetYawLimitMaxDegrees>},
    {138, &Get<&Camera::GetInputSpeedB>},
    {139, &Get<&Camera::GetPitchLimitMinDegrees>},
    {140, &Get<&Camera::GetPitchLimitMaxDegrees>},
    {141, &SetFlagPair<&Camera::SetAnchorInputEnabled>},
    {142, &Get<&Camera::IsAnchorInputEnabledA>},
    {143, &Get<&Camera::IsAnchorInputEnabledB>},
    {144, &SetAngleLimits<&Camera::SetAnchorLimits>},
    {145, &SetFloatPair<&Camera::SetAnchorRange, kDegrees>},
    {146, &SetFlag<&Camera::SetCollisionFlag>},
    {147, &Get<&Camera::GetCollisionFlag>},
    {148, &SetFlag<&Camera::SetCollisionFlag2>},
    {149, &Get<&Camera::GetCollisionFlag2>},
    {150, &CameraNoEffect},
    {151, &CameraNoEffect},
    {152, &Run<&Camera::InvertYawInput>},
    {153, &Run<&Camera::InvertPitchInput>},
    {154, &Run<&Camera::InvertYawInputAlt>},
    {155, &Run<&Camera::InvertPitchInputAlt>},
    {156, &SetSpline<&Camera::SetPathSpline>},
    {157, &SetSpline<&Camera::SetLookSpline>},
    {158, &StartSpline},
    {159, &SetByte<&Camera::StopSplineAt>},
    {160, &SetByte<&Camera::SetSplineLoop>},
    {161, &SetByte<&Camera::SetSplineStopFlag>},
    {162, &SetFloat<&Camera::SetSplineSpeedScaleA>},
    {163, &SetFloat<&Camera::SetSplineSpeedScaleB>},
    {164, &SetFloat<&Camera::SetSplineSpeedScaleC>},
    {165, &CameraNoEffect},
    {166, &SetSplineRange},
    {167, &SetByte<&Camera::SetSplineFlag>},
    {168, &SetFloat<&Camera::SetSplineValueA>},
    {169, &SetFloat<&Camera::SetSplineValueB>},
    {170, &SetFollowParams},
    {171, &CameraNoEffect},
};

}  // namespace

// Reads the first word of the value as a 32-bit pointer, so the link must keep the controller as
// its first field. A null address is accepted and gives null, which is why the natives above don't
// test self first.
ICameraController* CameraOfValue(const void* value) {
  return value != nullptr ? Ptr32<ICameraController>::FromWord(LoadWord(static_cast<const uint8_t*>(value))).Get()
                          : nullptr;
}

// The common way to change a value's controller, with null to detach it. The value must have been
// constructed, because linking works on the link's present contents.
void AttachCameraValue(void* value, ICameraController* controller) { LinkCameraValue(LinkOf(value), controller); }

// Overwrites the link without detaching it, so it is meant for fresh storage only. On an attached
// value it would wipe the link while the controller still counted on it.
void CameraNativeType::Construct(uint8_t* value, const void*) {
  if (value != nullptr) *LinkOf(value) = {nullptr, nullptr, nullptr};
}

// Detaches the value before its storage goes away, so that no link is left leading to it.
void CameraNativeType::Destroy(uint8_t* value) { AttachCameraValue(value, nullptr); }

// Links the destination to the source's controller instead of copying the bytes, since the other
// fields of a link belong to one particular value. A source without a controller detaches the
// destination, and assigning a value to itself changes nothing.
void CameraNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination != nullptr && source != nullptr && destination != source)
    AttachCameraValue(destination, CameraOfValue(source));
}

// The table has static storage, so the span may outlive the call.
std::span<const BuiltNative> CameraNatives() { return kCameraNatives; }

ScriptCameraStatistics& GetScriptCameraStatistics() {
  // Created on the first call and shared by everyone who asks. Turn and AttachToInstanceCamera add
  // to it through this reference, and nothing in these functions resets it.
  static ScriptCameraStatistics statistics;
  return statistics;
}

}  // namespace zyn
