/*
 * Answers lookups in an animation set: a row leads to its request, the request to its first
 * animation id, and the id to a clip and event owner. The length and root motion queries build on
 * that chain through RowClip. A missing set, row or clip yields null, zero or the identity, so
 * callers need not test each stage.
 */
#include "engine/anim/layered/channels/AnimSetAccess.h"

#include <cstddef>

namespace zyn {

const AnimRequest* RequestAt(const AnimSetData* set, int32_t row) {
  if (set == nullptr || row < 0 || static_cast<uint32_t>(row) >= set->requestCount) return nullptr;
  return set->requests.Get() + row;
}

AnimSetAnimation FindSetAnimation(const AnimSetData* set, uint16_t id) {
  if (id == 0) return {nullptr, nullptr};
  if (set != nullptr) {
    for (uint32_t a = 0; a < set->animationCount; ++a) {
      const AnimationListRecord& record = set->animations.Get()[a];
      // The first record with the id decides. If its resolved value is negative the clip is null,
      // without falling back to the global lookup below, but the event owner is still returned.
      if (record.id != id) continue;
      const auto* clip = record.resolved >= 0 ? static_cast<const AnimClip*>(GetAnimationData(record.id)) : nullptr;
      return {clip, Ptr32<const AnimEventOwner>::FromWord(record.eventOwner).Get()};
    }
  }
  return {static_cast<const AnimClip*>(GetAnimationData(id)), nullptr};
}

uint32_t RequestAnimationCount(const AnimRequest& request) {
  return request.entryCount != 0 ? request.entryCount : request.idCount;
}

// Entries take precedence over the plain id list and carry their own event flag; in the plain list
// only the first animation fires events. The index is not checked here, so i must be below
// RequestAnimationCount.
uint16_t RequestAnimationId(const AnimRequest& request, uint32_t i, bool* fireEvents) {
  if (request.entryCount != 0) {
    const AnimRequestEntry& entry = request.entries.Get()[i];
    *fireEvents = entry.fireEvents != 0;
    return entry.animationId;
  }
  *fireEvents = i == 0;
  return request.ids.Get()[i];
}

uint16_t FirstAnimationId(const AnimRequest& request) {
  if (RequestAnimationCount(request) == 0) return 0;
  bool fire;
  return RequestAnimationId(request, 0, &fire);
}

const BoneWeightRange* WeightTableAt(const AnimSetData* set, int32_t slot) {
  if (set == nullptr || slot < 0 || static_cast<uint32_t>(slot) >= set->weightTableCount) return nullptr;
  return set->weightTables.Get()[slot].Get();
}

// Goes through two tables: the id selects a slot number, and the slot selects the weight table.
// WeightTableAt checks the slot's range again.
const BoneWeightRange* WeightTableById(const AnimSetData* set, int32_t id) {
  if (set == nullptr || id < 0 || static_cast<uint32_t>(id) >= set->weightIdCount) return nullptr;
  const uint16_t slot = set->weightIdMap.Get()[id];
  return slot == kNoWeightTableSlot ? nullptr : WeightTableAt(set, slot);
}

// Every frame counts for its full duration: 30 frames of 33 units last 990.
float ClipLength(const AnimClip* clip) {
  return clip == nullptr ? 0.0f : static_cast<float>(clip->frameCount) * static_cast<float>(clip->frameDuration);
}

namespace {
// Writes mirrored only when the row exists, so callers set it to false beforehand.
const AnimClip* RowClip(const AnimSetData* set, int32_t row, bool* mirrored) {
  const AnimRequest* request = RequestAt(set, row);
  if (request == nullptr) return nullptr;
  *mirrored = (request->flags & kAnimRequestMirrored) != 0;
  return FindSetAnimation(set, FirstAnimationId(*request)).clip;
}
}  // namespace

namespace {
// The row's first clip's total root motion, mirrored (translation x, rotation y and z negated)
// when asked.
void RootMotionOf(const AnimClip* clip, bool mirrored, Quaternion* rotation, Vector3* translation) {
  *rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  *translation = {0.0f, 0.0f, 0.0f, 0.0f};
  // The identity and zero written above are the answer for a missing clip.
  if (clip == nullptr) return;
  const float sign = mirrored ? -1.0f : 1.0f;
  *translation = {sign * clip->loopRootTranslation[0], clip->loopRootTranslation[1], clip->loopRootTranslation[2], 0.0f};
  // Mirroring across x flips the x translation but keeps the rotation about x, reversing those
  // about y and z.
  rotation->FromRotationVector(
      {clip->loopRootRotation[0], sign * clip->loopRootRotation[1], sign * clip->loopRootRotation[2], 0.0f});
}
}  // namespace

Vector3 RowRootTranslation(const AnimSetData* set, int32_t row) {
  bool mirrored = false;
  const AnimClip* clip = RowClip(set, row, &mirrored);
  Quaternion q;
  Vector3 t;
  RootMotionOf(clip, mirrored, &q, &t);
  return t;
}

Quaternion RowRootRotation(const AnimSetData* set, int32_t row) {
  bool mirrored = false;
  const AnimClip* clip = RowClip(set, row, &mirrored);
  Quaternion q;
  Vector3 t;
  RootMotionOf(clip, mirrored, &q, &t);
  return q;
}

// Passes false in place of the row's mirror flag, so the motion comes out as stored in the clip.
void RowAuthoredRootMotion(const AnimSetData* set, int32_t row, Quaternion* rotation, Vector3* translation) {
  bool mirrored = false;
  RootMotionOf(RowClip(set, row, &mirrored), false, rotation, translation);
}

// Ties blendMode to byte 23 of the request; a layout change that moves it stops the build.
static_assert(offsetof(AnimRequest, blendMode) == 23);

// A result of 0 can mean a missing row as well as a stored 0.
uint8_t RowTraversalKind(const AnimSetData* set, int32_t row) {
  const AnimRequest* request = RequestAt(set, row);
  return request != nullptr ? request->blendMode : 0;
}

float RowLength(const AnimSetData* set, int32_t row) {
  bool mirrored = false;
  return ClipLength(RowClip(set, row, &mirrored));
}

}  // namespace zyn
