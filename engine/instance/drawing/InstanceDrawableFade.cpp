// The fade of an instance drawable: the effects component's fade, the fade-in of objects
// that appear with distance, the placement's distance fade, and the distance LOD choice.
#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

namespace {

// Object header bits: group fades apply (first word); the object fades in with distance
// (second word).
constexpr uint32_t kHeaderGroupFade = 0x8000;
constexpr uint32_t kObjectDistanceFadeIn = 0x2;
// The LOD values over which such an object fades in: nothing below the start, fully there
// from the end.
constexpr float kFadeInStart = 480.0f;
constexpr float kFadeInEnd = 1024.0f;
// A fade group byte with this bit names a group (the group is the byte minus 127).
constexpr uint8_t kFadeGroupNamed = 0x80;
constexpr int32_t kFadeGroupBase = 127;

// The LOD model for scaled distance s: B beyond its distance, else A beyond its, else 0.
int32_t PickLodModel(const ObjectLodTable& table, float s) {
  if (table.modelB >= 0 && s > static_cast<float>(table.distanceB)) return table.modelB;
  if (table.modelA >= 0 && s > static_cast<float>(table.distanceA)) return table.modelA;
  return 0;
}

}  // namespace

void InstanceDrawable::ComputeFade(float x, float& fade, uint8_t& fadeGroup) {
  DrawableRenderDevice& device = DrawableRenderDeviceSlot().Get();
  const float factor = device.ViewLodFactor();
  const Vector3 camera = device.CameraPosition();
  float effectsFade = 0.0f;
  fadeGroup = 0;
  DrawableEffectsSlot().Get().FindFade(*owner, effectsFade, fadeGroup);
  float f = 1.0f - effectsFade;
  const MeshComponent* mesh = MeshComponent::Of(owner);
  const ObjectData* object = owner->objectData;
  const uint32_t header = object != nullptr ? object->headerFlags : 0;
  const uint32_t flagWord = object != nullptr ? object->flagWord : 0;
  const bool groupFade = f > 0.0f && (header & kHeaderGroupFade) != 0 && mesh != nullptr && mesh->baseModel == 0;
  if ((flagWord & kObjectDistanceFadeIn) != 0) {
    if (x < kFadeInStart) {
      f = 0.0f;
    } else if (x < kFadeInEnd) {
      f = 1.0f - (kFadeInEnd - x) / (kFadeInEnd - kFadeInStart);
      fadeGroup = 0;
    }
  }
  const float scaled = device.ScaleLodDistance(x, factor);
  if (distanceFade == 0) {
    fade = std::clamp(f, 0.0f, 1.0f);
  } else if (fadeReference != nullptr) {
    const float d = device.ScaleLodDistance(Distance(camera, fadeOrigin), factor);
    fade = std::clamp((d - fadeStart) / fadeLength - 1.0f, -1.0f, 0.0f);
  } else {
    const float d = device.ScaleLodDistance(Distance(camera, owner->position), factor);
    fade = std::clamp(1.0f - (d - fadeStart) / fadeLength, 0.0f, 1.0f);
  }
  if (!groupFade || object == nullptr) return;
  const ObjectSectionData* data = GetLoadedObjectData(object->objectId);
  if (data != nullptr && data->lodTable != nullptr) SetLodModel(PickLodModel(*data->lodTable, scaled));
}

bool InstanceDrawable::ApplyFade(RenderModelInstance& model, float fade, uint8_t fadeGroup) {
  if (fade != currentFade) model.SetFade(fade, RenderModelInstance::kAllGroups);
  const MeshComponent* mesh = MeshComponent::Of(owner);
  const float reduced = fade * (1.0f - (mesh != nullptr ? mesh->groupFadeReduction : 0.0f));
  if ((fadeGroup & kFadeGroupNamed) != 0 && reduced < 1.0f) {
    model.SetFade(reduced, static_cast<int32_t>(fadeGroup) - kFadeGroupBase);
    return true;
  }
  return false;
}

void InstanceDrawable::SetLodModel(int32_t model) {
  MeshComponent* mesh = MeshComponent::Of(owner);
  if (mesh == nullptr || mesh->currentModel == model) return;
  mesh->currentModel = static_cast<int8_t>(model);
  MarkVisibilityDirty();
  MarkAnimationDirty();
  needsReset = 1;
}

}  // namespace zyn
