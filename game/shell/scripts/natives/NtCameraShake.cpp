/*
 * Starts, fades, stops and scales camera shakes for scripts, through the shake player owned by an
 * instance's camera component. Natives 0 to 3 reach the player from an object argument, and 5 to
 * 11 from the handle saved in the value, so the latter do nothing until native 4 has stored an
 * instance. The value's own resource id serves natives 0 and 1; the stored-camera natives take any
 * id they need as an argument. Starts and fades also update the shared script camera statistics.
 */
#include "game/shell/scripts/natives/NtCameraShake.h"

#include <cstring>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/shell/scripts/natives/NtCameraStatistics.h"

namespace zyn {

namespace {

constexpr int32_t kNoResource = -1;
// Native 5 has no scale argument, so stored-camera shakes start at this scale.
constexpr float kFullScale = 1.0f;

// Gives a copy, so a change to it has to be written back as StoreCamera does. memcpy avoids
// assuming that the script's bytes are aligned for the struct.
CameraShakeValue Read(const void* self) {
  CameraShakeValue value;
  memcpy(&value, self, sizeof value);
  return value;
}

// The shake set of the instance's camera component, made when missing; null without one.
CameraShakePlayer* ShakesOf(const Instance* instance) {
  // Callers pass on lookups that may have found nothing, so null is an ordinary input here. The
  // pointer returned below stays owned by the component and is meant for use within the call.
  if (instance == nullptr) return nullptr;
  CameraComponent* component = CameraComponentArray::Get().FindOrCreate(instance->handle, true);
  return component != nullptr ? component->shakePlayer.get() : nullptr;
}

CameraShakePlayer* ObjectShakes(uint32_t n, const uint32_t* a) {
  return ShakesOf(InstanceOfObjectWord(WordArgument(n, a, 0)));
}

// Resolves the handle at each call instead of keeping a pointer, so it follows what the instance
// array holds now.
CameraShakePlayer* StoredShakes(const void* self) {
  const InstanceHandle camera = Read(self).camera;
  return camera.IsSet() ? ShakesOf(GetInstance(camera)) : nullptr;
}

// The player takes unsigned ids, so the -1 for no resource is passed on as 0xFFFFFFFF.
uint32_t ResourceOf(const void* self) { return static_cast<uint32_t>(Read(self).resource); }

// Starts a shake and counts it when it got a slot.
void Start(CameraShakePlayer& shakes, uint32_t resource, float scale) {
  const int32_t slot = shakes.StartById(resource, scale);
  // A negative slot means that no shake began, so neither statistic may move.
  if (slot < 0) return;
  ScriptCameraStatistics& statistics = GetScriptCameraStatistics();
  ++statistics.shakesStarted;
  // Keeps a running maximum: from 2, a start in slot 4 raises it to 4, and a later start in slot 1
  // leaves it there.
  if (slot > statistics.highestSlot) statistics.highestSlot = slot;
}

void StartOnObject(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraShakePlayer* shakes = ObjectShakes(n, a)) Start(*shakes, ResourceOf(self), FloatArgument(n, a, 1));
}

void StopNowOnObject(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraShakePlayer* shakes = ObjectShakes(n, a)) shakes->StopNowById(ResourceOf(self));
}

// Sets the scale of the whole player, not just of this value's resource, and replaces the old
// scale instead of multiplying it.
void SetObjectScale(void*, uint32_t n, const uint32_t* a, void*) {
  if (CameraShakePlayer* shakes = ObjectShakes(n, a)) shakes->globalScale = FloatArgument(n, a, 1);
}

void ObjectScale(void*, uint32_t n, const uint32_t* a, void* result) {
  const CameraShakePlayer* shakes = ObjectShakes(n, a);
  StoreFloatResult(result, shakes != nullptr ? shakes->globalScale : 0.0f);
}

// Keeps the object's instance as the stored camera when this station holds its master copy.
void StoreCamera(void* self, uint32_t n, const uint32_t* a, void*) {
  const Instance* instance = InstanceOfObjectWord(WordArgument(n, a, 0));
  // Read first so that the resource id and the spare word survive the write back.
  CameraShakeValue value = Read(self);
  // A missing instance, or one without the master copy here, clears the camera stored earlier.
  value.camera = instance != nullptr && instance->IsNetMaster() ? instance->handle : InstanceHandle{0, 0};
  memcpy(self, &value, sizeof value);
}

void StartStored(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraShakePlayer* shakes = StoredShakes(self)) Start(*shakes, WordArgument(n, a, 0), kFullScale);
}

void FadeOutStored(void* self, uint32_t n, const uint32_t* a, void*) {
  CameraShakePlayer* shakes = StoredShakes(self);
  if (shakes == nullptr) return;
  shakes->StopById(WordArgument(n, a, 0));
  // Counts the request, whether or not a shake with that id was playing.
  ++GetScriptCameraStatistics().shakesFaded;
}

void FadeOutAllStored(void* self, uint32_t, const uint32_t*, void*) {
  CameraShakePlayer* shakes = StoredShakes(self);
  if (shakes == nullptr) return;
  shakes->StopAll();
  // Adds one for the whole call, however many shakes it fades.
  ++GetScriptCameraStatistics().shakesFaded;
}

void StopNowStored(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraShakePlayer* shakes = StoredShakes(self)) shakes->StopNowById(WordArgument(n, a, 0));
}

void AllOffNowStored(void* self, uint32_t, const uint32_t*, void*) {
  if (CameraShakePlayer* shakes = StoredShakes(self)) shakes->StopAllNow();
}

void SetSlotScaleStored(void* self, uint32_t n, const uint32_t* a, void*) {
  CameraShakePlayer* shakes = StoredShakes(self);
  if (shakes == nullptr) return;
  // The script names a resource but the scale is kept per slot, so the id is looked up first; a
  // negative slot means there is nothing to scale.
  const int32_t slot = shakes->FindSlotById(WordArgument(n, a, 0));
  if (slot >= 0) shakes->SetSlotScale(slot, FloatArgument(n, a, 1));
}

// The scale is argument 0 here, since no object precedes it as in SetObjectScale.
void SetScaleStored(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraShakePlayer* shakes = StoredShakes(self)) shakes->globalScale = FloatArgument(n, a, 0);
}

constexpr BuiltNative kCameraShakeNatives[] = {
    {0, &StartOnObject},    {1, &StopNowOnObject},  {2, &SetObjectScale},     {3, &ObjectScale},
    {4, &StoreCamera},      {5, &StartStored},      {6, &FadeOutStored},      {7, &FadeOutAllStored},
    {8, &StopNowStored},    {9, &AllOffNowStored},  {10, &SetSlotScaleStored}, {11, &SetScaleStored},
};

}  // namespace

void CameraShakeNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  CameraShakeValue shake = {{0, 0}, kNoResource, 0};
  // Only the first word of the record is read; the camera starts empty even when a record is
  // given.
  if (initialValue != nullptr) memcpy(&shake.resource, initialValue, sizeof shake.resource);
  memcpy(value, &shake, sizeof shake);
}

std::span<const BuiltNative> CameraShakeNatives() { return kCameraShakeNatives; }

}  // namespace zyn
