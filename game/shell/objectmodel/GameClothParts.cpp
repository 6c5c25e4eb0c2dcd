#include "game/shell/objectmodel/GameClothParts.h"

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothParts.h"
#include "game/physics/cloth/ClothSpans.h"
#include "game/sound/ObjectSounds.h"

namespace zyn {

namespace {

// Lane mask of the fourth lane, which carries a bone's burn value.
constexpr uint32_t kBurnLane = 8;
// A drawable hidden or kept from drawing by game code.
constexpr uint8_t kNotShown = InstanceDrawable::kHidden | InstanceDrawable::kDrawingDisabled;
// The sound parameter that carries the wind speed at the cloth.
constexpr uint32_t kClothWindSoundParameter = 11;

// The model's skeleton bones, before the extra matrices its cloth drives.
uint32_t BaseBones(const ObjectModel& model) {
  return model.boneListCount != 0 ? model.boneListCount : model.boneCount;
}

uint32_t FullBones(const ObjectModel& model) { return BaseBones(model) + model.extraMatrixCount; }

const ModelClothEntry* ModelClothOf(const Instance& instance, const ObjectModel** model) {
  *model = CurrentModelRecord(instance);
  return *model != nullptr ? (*model)->cloth.Get() : nullptr;
}

class GameClothParts final : public ClothParts {
 public:
  const ClothModelDef* ModelCloth(Instance& owner) override {
    const ObjectModel* model = nullptr;
    const ModelClothEntry* entry = ModelClothOf(owner, &model);
    return entry != nullptr ? &entry->definition : nullptr;
  }
  Matrix* SkeletonMatrices(Instance& owner, bool previous, uint32_t* count) override {
    TransformComponent* transform = TransformComponent::Of(&owner);
    Matrix* matrices = transform == nullptr ? nullptr : previous ? transform->previous : transform->current;
    *count = matrices != nullptr ? transform->matrixCount : 0;
    return matrices;
  }
  bool BindPosition(Instance& owner, uint32_t bone, Vector3* position, uint32_t* drivingBone) override {
    const ObjectModel* model = nullptr;
    const ModelClothEntry* entry = ModelClothOf(owner, &model);
    if (entry == nullptr || entry->bones == nullptr || bone >= FullBones(*model)) return false;
    const ClothBoneBind& bind = entry->bones.Get()[bone];
    *position = Vector3{bind.position[0], bind.position[1], bind.position[2], 1.0f};
    *drivingBone = bind.drivingBone;
    return true;
  }
  uint32_t BaseBoneCount(Instance& owner) override {
    const ObjectModel* model = CurrentModelRecord(owner);
    return model != nullptr ? BaseBones(*model) : 0;
  }
  bool TransformReady(Instance& owner) override {
    const TransformComponent* transform = TransformComponent::Of(&owner);
    return transform != nullptr && transform->current != nullptr;
  }
  void SwapMatrixBuffers(Instance& owner) override {
    if (TransformComponent* transform = TransformComponent::Of(&owner)) transform->SwapBuffers();
  }
  uint32_t InstanceFlags(Instance& owner) override {
    const ObjectComponent* object = GetObjectComponent(&owner);
    return object != nullptr ? object->stateFlags : 0;
  }
  // Drawn this frame, or shown: the in-game frame draws no instance drawable yet, so until
  // it does a drawable neither hidden nor disabled counts as seen.
  bool DrawableVisible(Instance& owner) override {
    const InstanceDrawable* drawable = InstanceDrawable::Of(&owner);
    return drawable != nullptr && ((drawable->flags & InstanceDrawable::kDrawn) != 0 ||
                                   (drawable->flags & kNotShown) == 0);
  }
  void MarkDrawableDirty(Instance& owner) override {
    if (InstanceDrawable* drawable = InstanceDrawable::Of(&owner)) drawable->MarkAnimationDirty();
  }
  bool MarkerMatrix(Instance& owner, ClothMarkerRef marker, bool previous, Matrix* out) override {
    MarkerRef ref{};
    ref.kind = marker.kind;
    ref.index = static_cast<uint16_t>(marker.index);
    return ResolveMarkerMatrix(&owner, ref, out, previous) != 0;
  }
  void SetBurnValues(Instance& owner, const Vector3* values, uint32_t firstBone, uint32_t count) override {
    InstanceDrawable* drawable = InstanceDrawable::Of(&owner);
    if (drawable == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) {
      const Vector4 value{values[i].x, values[i].y, values[i].z, values[i].w};
      drawable->SetParamVectorRange(&value, kBurnLane, firstBone + i, 1);
    }
  }
  // No wind field at a point or effect system is built yet: calm, without effects.
  Vector3 WindAt(const Vector3& point) override { return unbuilt_.WindAt(point); }
  void SetSoundWind(Instance& owner, float speed) override { SetObjectSoundParameter(owner, kClothWindSoundParameter, speed); }
  void StartEffect(Instance& owner, int32_t effect, uint32_t bone) override { unbuilt_.StartEffect(owner, effect, bone); }
  void StopEffects(Instance& owner, uint32_t bone) override { unbuilt_.StopEffects(owner, bone); }

 private:
  LeastClothParts unbuilt_;
};

// Null when the cloth data lies inside the object's section, the current model has a cloth
// entry, and every model's cloth entry lies inside the section with a bone table that holds
// together (a model switch may bring another model's table to the bind positions); else what
// does not.
const char* FindInstanceClothFault(const Instance& instance, const ClothData& data) {
  const ObjectRecord* record = instance.objectData != nullptr ? FindObjectRecord(instance.objectData->objectId) : nullptr;
  if (record == nullptr || record->data == nullptr) return "cloth: the object is not loaded";
  if (const char* why = FindClothDataSpanFault(data, record->data, record->dataSize)) return why;
  const ObjectModel* current = nullptr;
  if (ModelClothOf(instance, &current) == nullptr) return "cloth: the model has no cloth entry";
  const ObjectSectionData& object = *record->data;
  for (uint32_t m = 0; m < object.modelCount; ++m) {
    const ObjectModel* model = object.models[m].Get();
    const ModelClothEntry* entry = model != nullptr ? model->cloth.Get() : nullptr;
    if (entry == nullptr) continue;
    const uint32_t bones = FullBones(*model);
    if (const char* why = FindModelClothSpanFault(*entry, bones, record->data, record->dataSize)) return why;
    const char* why = nullptr;
    if (!ValidateClothBoneTable(entry->bones.Get(), bones, &why)) return why;
  }
  return nullptr;
}

}  // namespace

void InstallGameClothParts() {
  static GameClothParts parts;
  ClothPartsSlot().Install(parts);
}

void CreateInstanceCloth(Instance& instance, const ClothData* data) {
  const char* why = data == nullptr ? "cloth: no cloth data" : FindInstanceClothFault(instance, *data);
  if (why == nullptr && CreateClothComponent(instance, data, &why) != nullptr) return;
  Log("[Objects] Instance %u (%s): its cloth is refused (%s)", instance.uniqueId,
      instance.GetObjectName() != nullptr ? instance.GetObjectName() : "no name", why);
}

}  // namespace zyn
