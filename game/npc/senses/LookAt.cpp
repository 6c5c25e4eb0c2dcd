/*
 * Works out where a gaze is aimed and keeps a keyed list of glance records beside it. Update
 * resolves the target's handle anew on each call, so the target must be set first, and one that no
 * longer resolves leaves the last frame standing. SetEntry works on the list alone and reads
 * neither target nor frame.
 */
#include "game/npc/senses/LookAt.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/npc/NpcGeometry.h"

namespace {

constexpr zyn::Vector3 kWorldUp = {0.0f, 0.0f, 1.0f, 0.0f};

/// The marker's frame turned upright: its forward flattened (kept as it is when too short to
/// normalise), right = forward x up, world up; its position kept.
zyn::Matrix Upright(const zyn::Matrix& m) {
  zyn::Vector3 forward = GetMatrixForward(m);
  forward.z = 0.0f;
  const float lengthSquared = forward.LengthSquared();
  if (lengthSquared >= zyn::kSmallestUsableLengthSquared)
    forward = zyn::MulVectorScalar(forward, 1.0f / std::sqrt(lengthSquared));
  const zyn::Vector3 right = zyn::Cross(forward, kWorldUp);
  // Build takes the backward axis, hence the negated forward.
  const zyn::Vector3 back = {-forward.x, -forward.y, -forward.z, 0.0f};
  zyn::Matrix out;
  out.Build(right, back, kWorldUp, {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f});
  return out;
}

}  // namespace

void LookAt::Update(const zyn::MarkerReference* marker, bool upright) {
  zyn::Instance* instance = zyn::GetInstance(target);
  zyn::Matrix markerFrame;
  if (instance != nullptr && marker != nullptr && zyn::ResolvePointSpecMatrix(&markerFrame, instance, *marker)) {
    frame = upright ? Upright(markerFrame) : markerFrame;
  } else if (instance != nullptr) {
    // Also reached when a marker was given but did not resolve. Only the root's rotation survives,
    // since the translation is overwritten below.
    const zyn::Matrix* root = GetInstanceRootMatrix(*instance);
    if (root != nullptr) frame = *root;
    else frame.SetIdentity();
    const zyn::Vector3 ahead = zyn::MulVectorScalar(GetInstanceForward(*instance), kAheadOfTarget);
    frame.SetTranslation({instance->position.x + ahead.x, instance->position.y + ahead.y,
                          instance->position.z + ahead.z, 0.0f});
  }
  // Set even when the frame was kept for lack of a target.
  flags |= kUpdated;
}

void LookAt::SetEntry(uint32_t key, const float (&values)[5], float distance) {
  auto entry = std::find_if(entries.begin(), entries.end(), [key](const LookAtEntry& e) { return e.key == key; });
  // Inserting may move the vector's storage, so the iterator is taken from insert.
  if (entry == entries.end()) entry = entries.insert(entries.end(), LookAtEntry{key});
  std::copy(values, values + 4, entry->values);
  entry->last = values[4];
  entry->distanceSquared = distance * distance;
}
