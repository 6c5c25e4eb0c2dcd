// The instance base's visibility natives: show or hide the instance (its drawable, its
// collision and its object flag), the same for every section of a composite, and the
// drawable alone. An object that handles messages decides for itself (it is sent
// "evActionHide" instead).

#include <cstdint>

#include "engine/collision/components/InstanceVisibility.h"
#include "engine/instance/Instance.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/shell/scripts/natives/InstanceNatives.h"

namespace zyn {

namespace {

// The object id whose instances handle their own hiding.
constexpr uint32_t kSelfHidingObject = 2;

void VisibilityShow(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  SetInstanceHidden(*instance, !BoolArgument(n, a, 0));
}

void VisibilityHideUnhide(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  HideInstanceParts(*instance, BoolArgument(n, a, 0), BoolArgument(n, a, 1), BoolArgument(n, a, 2));
}

void VisibilityDrawableOnly(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  const bool hidden = !BoolArgument(n, a, 0);
  if (instance->objectData != nullptr && instance->objectData->objectId == kSelfHidingObject) {
    SendHideMessage(*instance, hidden);
    return;
  }
  SetDrawableHidden(*instance, hidden);
}

constexpr BuiltNative kVisibilityNatives[] = {
    {9, &VisibilityShow},
    {11, &VisibilityHideUnhide},
    {104, &VisibilityDrawableOnly},
};

}  // namespace

std::span<const BuiltNative> InstanceVisibilityNatives() { return kVisibilityNatives; }

}  // namespace zyn
