#pragma once
// What the layered player reads from a checked animation set: request rows, the clip and event
// owner of an animation id, bone weight tables by global id, clip queries by row.
//
//   const zyn::AnimRequest* row = zyn::RequestAt(set, 2);
//   zyn::AnimSetAnimation found = zyn::FindSetAnimation(set, id);   // clip null: not loaded

#include <cstdint>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/layered/channels/AnimSetData.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

/// An animation id as a set resolves it.
struct AnimSetAnimation {
  const AnimClip* clip;          // null: id 0, not listed and not loaded, or not loaded
  const AnimEventOwner* owner;   // null: the animation fires no events
};

/// Row n of the set's request table; null for a null set, a negative row or one past the count.
const AnimRequest* RequestAt(const AnimSetData* set, int32_t row);
/// The clip and event owner of `id`: the set's animation list first, else the loaded table.
AnimSetAnimation FindSetAnimation(const AnimSetData* set, uint16_t id);
/// The first animation id of a request (0 when it names none).
uint16_t FirstAnimationId(const AnimRequest& request);
/// Animations a request names (its entry list when not empty, else its id list).
uint32_t RequestAnimationCount(const AnimRequest& request);
/// Animation i of a request and whether its events fire (simple lists: the first only).
uint16_t RequestAnimationId(const AnimRequest& request, uint32_t i, bool* fireEvents);
/// The bone weight table of a global table id; null for -1, an unmapped id or no set.
const BoneWeightRange* WeightTableById(const AnimSetData* set, int32_t id);
/// Table slot n of the set; null when there is none.
const BoneWeightRange* WeightTableAt(const AnimSetData* set, int32_t slot);

/// A clip's length in time units (frames x frame duration), 0 for none.
float ClipLength(const AnimClip* clip);
/// Total root translation and rotation of a row's first animation (mirrored when the row is).
Vector3 RowRootTranslation(const AnimSetData* set, int32_t row);
Quaternion RowRootRotation(const AnimSetData* set, int32_t row);
/// Length of a row's first animation in time units (0 when it has none).
float RowLength(const AnimSetData* set, int32_t row);
/// Total root rotation and translation of a row's first animation as authored, the row's
/// mirror mark not applied (identity and zero when it has none).
void RowAuthoredRootMotion(const AnimSetData* set, int32_t row, Quaternion* rotation, Vector3* translation);
/// The traversal kind of a row: its byte 23, the blend mode its variants are blended by
/// (0 for a missing row).
uint8_t RowTraversalKind(const AnimSetData* set, int32_t row);

}  // namespace zyn
