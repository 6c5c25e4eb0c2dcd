#include "game/shell/scripts/objects/PortableObjectNatives.h"

#include <cstdint>
#include <iterator>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/families/portable/Portable.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"

using zyn::BuiltNative;
using zyn::Instance;

namespace portable_object_natives {
namespace {

/// The object of the portables placed as their own kind.
constexpr uint32_t kPortableObjectId = 50;

bool IsPortable(const Instance& instance) {
  return zyn::IsInstanceOfObject(&instance, kPortableObjectId) || zyn::FindPortable(&instance) != nullptr;
}

/// Where the portable goes on the target: the model segment's place with the rotation that
/// takes up (0, 0, 1) to the segment's second axis, else the target's own place and rotation.
void PlaceOn(Instance& target, int32_t segment, zyn::Vector3* position, zyn::Quaternion* orientation) {
  zyn::Matrix world;
  if (segment >= 0 && segment <= INT16_MAX &&
      zyn::FindInstanceSegmentMatrix(&target, zyn::kSegmentModel, static_cast<int16_t>(segment), world)) {
    *position = {world.m[3][0], world.m[3][1], world.m[3][2], 0.0f};
    orientation->FromTwoVectors({0.0f, 0.0f, 1.0f, 0.0f}, {world.m[1][0], world.m[1][1], world.m[1][2], 0.0f});
    return;
  }
  *position = target.position;
  orientation->FromEuler(target.rotation);
}

// 0: moves the portable onto the referenced target and hands it over.
void MoveOntoTarget(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* portable = zyn::BoundInstance(self);
  Instance* target = zyn::InstanceOfReference(zyn::WordArgument(n, a, 0));
  if (portable == nullptr || target == nullptr || target == portable || !IsPortable(*portable)) return;
  zyn::Vector3 position{};
  zyn::Quaternion orientation{};
  PlaceOn(*target, zyn::IntArgument(n, a, 1), &position, &orientation);
  zyn::Euler angles{};
  angles.FromQuaternion(orientation);
  portable->position = position;
  portable->SetRotation(angles);
  Instance::SendMessage(portable, zyn::kObjectInsertId, target);
}

constexpr BuiltNative kPortableObjectList[] = {{0, &MoveOntoTarget}};
static_assert(std::size(kPortableObjectList) == 1);

}  // namespace
}  // namespace portable_object_natives

std::span<const BuiltNative> PortableObjectNatives() { return portable_object_natives::kPortableObjectList; }
