/*
 * Answers the multibody client's questions about an instance from its collide component, segment
 * matrices and transform, and passes sound and NPC calls on to two global hooks. Each lookup
 * starts afresh from the instance, and nothing about an instance is stored here.
 */
#include "game/physics/GameInstanceLinks.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/physics/collision/ShapeGroupMasks.h"

namespace zyn {

namespace {

// Both hooks are shared by every GameInstanceLinks object, and setting one replaces the earlier
// hook. Passing null turns the calls off again.
InstanceSoundParameterHook g_soundParameterHook = nullptr;
NpcProxyHook g_npcProxyHook = nullptr;

}  // namespace

void SetInstanceSoundParameterHook(InstanceSoundParameterHook hook) { g_soundParameterHook = hook; }
void SetNpcProxyHook(NpcProxyHook hook) { g_npcProxyHook = hook; }

void GameInstanceLinks::RunNpcProxyHooks(Instance& instance) {
  if (g_npcProxyHook != nullptr) g_npcProxyHook(instance);
}

bool GameInstanceLinks::SetSoundParameter(Instance& instance, uint32_t parameter, float value) {
  // The null test must come first, as it keeps the call from running without a hook; the result is
  // then false.
  return g_soundParameterHook != nullptr && g_soundParameterHook(instance, parameter, value);
}

const CollisionSet* GameInstanceLinks::FindCollisionSet(Instance& instance, uint32_t index) {
  const CollideComponent* collide = FindCollideComponent(&instance);
  return collide != nullptr ? collide->GetCollisionSet(index) : nullptr;
}

// Without a collide component the masks are left unwritten, so they are valid only after a true
// result.
bool GameInstanceLinks::GetGroupMasks(Instance& instance, uint32_t masks[3]) {
  const CollideComponent* collide = FindCollideComponent(&instance);
  if (collide == nullptr) return false;
  GroupMasksFromFilterWords(collide->filter, masks);
  return true;
}

namespace {

// The segment's matrix of this frame or the last. An instance of a single matrix has no
// segments: its segment 0 is that matrix, its root, where its collision was placed at birth.
bool SegmentMatrix(Instance& instance, uint32_t bone, bool previous, Matrix* out) {
  const SegmentMatrices segments = GetCollideInstanceParts().GetSegmentMatrices(instance, previous);
  if (segments.matrices != nullptr) {
    // With segments present, an index out of range fails outright and does not fall back to the
    // root: a count of 3 accepts bones 0 to 2.
    if (bone >= segments.segmentCount) return false;
    *out = segments.Segment(bone);
    return true;
  }
  const TransformComponent* transform = TransformComponent::Of(&instance);
  const Matrix* root = transform == nullptr ? nullptr : previous ? transform->previous : transform->current;
  // Testing root before matrixCount matters: root is null whenever transform is, so the transform
  // is not read through a null pointer.
  if (bone != 0 || root == nullptr || transform->matrixCount == 0) return false;
  *out = root[0];
  return true;
}

}  // namespace

bool GameInstanceLinks::GetSegmentMatrix(Instance& instance, uint32_t bone, Matrix* out) {
  return SegmentMatrix(instance, bone, false, out);
}

bool GameInstanceLinks::GetPreviousSegmentMatrix(Instance& instance, uint32_t bone, Matrix* out) {
  return SegmentMatrix(instance, bone, true, out);
}

StaticShapeList** GameInstanceLinks::StaticShapesField(Instance& instance) {
  CollideComponent* collide = FindCollideComponent(&instance);
  // The address of the field is returned, not the list, so the caller can also replace the list
  // the component points to.
  return collide != nullptr ? &collide->ownShapes : nullptr;
}

}  // namespace zyn
