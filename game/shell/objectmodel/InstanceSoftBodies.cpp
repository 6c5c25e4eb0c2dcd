/*
 * Gives instances their spring-driven soft bodies and hands the springs the skeleton they move on.
 * The definition is looked up among the object's component entries and checked on each lookup.
 * CreateInstanceSoftBody only allocates the component and hangs it on the instance; the start hook
 * later builds it, once the object component is born. While running, the springs reach the
 * transform matrices and the rest pose through the one installed TransformSoftBodyParts.
 */
#include "game/shell/objectmodel/InstanceSoftBodies.h"

#include <vector>

#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// The springs' view of an instance's skeleton: the transform's current matrices, and the
// model's rest pose rebuilt on each call (one instance at a time, on the main thread).
class TransformSoftBodyParts final : public SoftBodyParts {
 public:
  // Hands out pointers, not copies. The rest pose and parents live in buffers shared by all
  // owners, so the next call overwrites them, while world points straight at the transform's
  // current matrices. On false the outputs are left untouched.
  bool Skeleton(Instance& owner, const Matrix** rest, const int32_t** parents, Matrix** world,
                uint32_t* count) override {
    TransformComponent* transform = TransformComponent::Of(&owner);
    if (transform == nullptr || transform->current == nullptr || transform->matrixCount == 0) return false;
    rest_.resize(transform->matrixCount);
    parents_.resize(transform->matrixCount);
    const uint32_t bones = BuildModelRestPose(owner, rest_.data(), transform->matrixCount, parents_.data());
    if (bones == 0) return false;
    *rest = rest_.data();
    *parents = parents_.data();
    *world = transform->current;
    *count = bones;
    return true;
  }
  void MarkDrawableRefresh(Instance& owner) override {
    InstanceTransformPartsSlot().Get().MarkDrawableTransformDirty(owner);
  }

 private:
  std::vector<Matrix> rest_;
  std::vector<int32_t> parents_;
};

void StartSoftBodyAtBirth(Instance* instance, void* /*frameTiming*/) {
  if (instance != nullptr) StartInstanceSoftBody(*instance);
}

}  // namespace

const SoftBodyDef* FindSoftBodyDef(const Instance& instance) {
  const ObjectData* data = instance.objectData;
  if (data == nullptr || data->componentEntries == nullptr) return nullptr;
  const auto* def = static_cast<const SoftBodyDef*>(
      FindEntryByNameHash(data->componentEntries, data->componentEntryCount, kSoftBodyDefinitionName));
  // Not listing a soft body is normal and stays silent; only a listed definition that fails its
  // check is logged.
  if (def == nullptr) return nullptr;
  const char* why = nullptr;
  if (!ValidateSoftBodyDef(*def, &why)) {
    Log("Object %s: its soft body is refused (%s)", data->name != nullptr ? data->name : "(unnamed)", why);
    return nullptr;
  }
  return def;
}

SoftBodyComponent* GetSoftBody(const Instance& instance) { return static_cast<SoftBodyComponent*>(instance.softBody); }

void CreateInstanceSoftBody(Instance& instance) {
  if (instance.softBody != nullptr || FindSoftBodyDef(instance) == nullptr) return;
  instance.softBody = new SoftBodyComponent(&instance);
}

void StartInstanceSoftBody(Instance& instance) {
  SoftBodyComponent* body = GetSoftBody(instance);
  // The body is tested first, so a definition refused at creation is not looked up and logged a
  // second time here.
  const SoftBodyDef* def = body != nullptr ? FindSoftBodyDef(instance) : nullptr;
  if (def != nullptr) body->Build(def);
}

void DestroyInstanceSoftBody(Instance& instance) {
  SoftBodyComponent* body = GetSoftBody(instance);
  // With the pointer cleared before the delete, GetSoftBody returns null to anything that asks
  // during destruction.
  instance.softBody = nullptr;
  delete body;
}

void InstallInstanceSoftBodies() {
  static TransformSoftBodyParts parts;
  SoftBodyPartsSlot().Install(parts);
  GetObjectRegistry().softBodyStartHook = &StartSoftBodyAtBirth;
}

}  // namespace zyn
