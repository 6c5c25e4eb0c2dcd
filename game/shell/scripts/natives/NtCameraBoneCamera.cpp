/*
 * Each script value is a 32-bit word that is either zero or the address of a heap-allocated link,
 * and the natives reach the controller through that link on every call. TakeActive and Assign set
 * the reference and Destroy drops it, all through Refer, the one place that allocates or frees
 * links. Construct has to run first, because Refer trusts whatever the word holds.
 */
#include "game/shell/scripts/natives/NtCameraBoneCamera.h"

#include "engine/camera/controllers/CameraBoneCameraController.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraValueList.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/shell/scripts/natives/NtCameraThunks.h"

namespace zyn {

namespace {

CameraValueLink* LinkOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<CameraValueLink>::FromWord(LoadWord(value)).Get() : nullptr;
}

// Refers to the controller (null: to none); the link is made on first use and freed with
// the reference.
void Refer(uint8_t* value, CameraBoneCameraController* controller) {
  CameraValueLink* link = LinkOf(value);
  if (controller == nullptr) {
    if (link == nullptr) return;
    // Unlinking comes before the delete, otherwise the controller's list would still point at
    // freed memory. Zeroing the word afterwards keeps a second Refer or Destroy from freeing the
    // link again.
    LinkCameraValue(link, nullptr);
    delete link;
    StoreWord(value, 0);
    return;
  }
  if (link == nullptr) {
    link = new CameraValueLink{nullptr, nullptr, nullptr};
    StoreWord(value, Ptr32<CameraValueLink>(link).Word());
  }
  LinkCameraValue(link, controller);
}

CameraBoneCameraController* Self(void* self) { return BoneCameraOfValue(static_cast<const uint8_t*>(self)); }

// Keeps the active controller of the object's camera when it is a camera-bone camera.
void TakeActive(void* self, uint32_t n, const uint32_t* a, void*) {
  const Instance* instance = InstanceOfObjectWord(WordArgument(n, a, 0));
  const CameraComponent* component =
      instance != nullptr ? CameraComponentArray::Get().FindOrCreate(instance->handle, true) : nullptr;
  ICameraController* active = component != nullptr ? component->GetActiveController() : nullptr;
  // The kind check is what makes the downcast below valid. With any other active controller, or
  // none, the value loses the reference it had.
  const bool bone = active != nullptr && active->GetKind() == ICameraController::kCameraBoneKind;
  Refer(static_cast<uint8_t*>(self), bone ? static_cast<CameraBoneCameraController*>(active) : nullptr);
}

void Same(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  // Compares controllers, not words, since two values on one controller own different links. Two
  // values without a controller compare equal.
  if (other != nullptr) StoreBoolResult(result, Self(self) == BoneCameraOfValue(other));
}

void Has(void* self, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, Self(self) != nullptr); }

void FollowedObject(void* self, uint32_t, const uint32_t*, void* result) {
  const CameraBoneCameraController* controller = Self(self);
  StoreMarkedObjectResult(result, controller != nullptr ? ScriptObjectOfInstance(GetInstance(controller->owner)) : nullptr);
}

void ScriptValue(void* self, uint32_t, const uint32_t*, void* result) {
  const CameraBoneCameraController* controller = Self(self);
  // Zero can also be a real attach point; Has tells the two cases apart.
  StoreIntResult(result, controller != nullptr ? controller->attachPoint : 0);
}

void SetScriptValue(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraBoneCameraController* controller = Self(self)) controller->attachPoint = IntArgument(n, a, 0);
}

constexpr BuiltNative kCameraBoneCameraNatives[] = {
    {0, &TakeActive}, {1, &Same}, {2, &Has}, {3, &FollowedObject}, {4, &ScriptValue}, {5, &SetScriptValue},
};

}  // namespace

CameraBoneCameraController* BoneCameraOfValue(const uint8_t* value) {
  // A link can outlast its controller, so a nonzero word may still give null here.
  const CameraValueLink* link = LinkOf(value);
  // Only camera-bone controllers are ever linked through these values.
  return link != nullptr ? static_cast<CameraBoneCameraController*>(link->controller.Get()) : nullptr;
}

void CameraBoneCameraNativeType::Construct(uint8_t* value, const void*) {
  // Overwrites the word unread, as uninitialised memory could pass for a link.
  if (value != nullptr) StoreWord(value, 0);
}

void CameraBoneCameraNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) Refer(value, nullptr);
}

void CameraBoneCameraNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // The destination gets its own link; copying the word would make both values delete the same
  // one.
  if (destination != nullptr && source != nullptr && destination != source)
    Refer(destination, BoneCameraOfValue(source));
}

std::span<const BuiltNative> CameraBoneCameraNatives() { return kCameraBoneCameraNatives; }

}  // namespace zyn
