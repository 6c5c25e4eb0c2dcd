/*
 * Gives controllers values that change over time. A blend lives in the record itself: vector kinds
 * store a start and a scaled delta, rotation kinds two quaternions, and the flags tell whether it
 * runs, has ended or is to release the controller. Starting a blend first reads what the
 * controller holds now, so one begun in the middle of another goes on from the point reached. The
 * tick then only moves elapsed and the flags; the value is worked out when asked for. Positions
 * and model rotations are read from the layer's matrices as last built.
 */
#include "engine/anim/layered/bones/BoneControllerBlend.h"

#include <algorithm>

#include "engine/anim/AnimationPools.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"

namespace zyn {

namespace {

constexpr Quaternion kNoTurn = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kFramesToUnits = 100.0f;

bool IsRotationKind(uint8_t kind) { return (kind & 0x38) == kControllerModelRotation; }

const Matrix* BoneMatrix(const AnimLayer& layer, uint32_t bone) {
  // Slot 0 is the root slot, so bone 3 is at index 4 and needs at least five matrices; a layer
  // whose matrices are not sized yet gives null.
  return bone + 1 < layer.matrices.size() ? &layer.matrices[bone + 1] : nullptr;
}

Vector3 ModelPosition(const AnimLayer& layer, uint32_t bone) {
  const Matrix* m = BoneMatrix(layer, bone);
  return m != nullptr ? m->GetTranslation() : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
}

Quaternion ModelRotation(const AnimLayer& layer, uint32_t bone) {
  const Matrix* m = BoneMatrix(layer, bone);
  if (m == nullptr) return kNoTurn;
  Quaternion q;
  q.FromMatrix(*m);
  return q;
}

const AnimBoneTransform* PoseRecord(const AnimLayer& layer, uint32_t bone) {
  const AnimBoneTransform* pose = layer.Pose();
  return pose != nullptr && bone < layer.BoneCount() ? &pose[bone] : nullptr;
}

Quaternion LocalRotation(const AnimLayer& layer, uint32_t bone) {
  const AnimBoneTransform* record = PoseRecord(layer, bone);
  if (record == nullptr) return kNoTurn;
  Quaternion q;
  q.FromRotationVector({record->rotation.x, record->rotation.y, record->rotation.z, 0.0f});
  return q;
}

Vector3 ValueAt(const BoneController& c, float elapsed) {
  const float f = elapsed / kControllerDeltaUnits;
  return {c.value.x + f * c.delta.x, c.value.y + f * c.delta.y, c.value.z + f * c.delta.z, 0.0f};
}

void StartBlend(BoneController* c, float duration) {
  c->duration = duration;
  c->elapsed = 0.0f;
  // Finished is dropped so that the tick can report this blend too; the order byte and the kept
  // axes stay.
  c->control = static_cast<uint16_t>((c->control & ~kControllerFinished) | kControllerBlending);
}

// The channel whose bone range holds the bone hears that the controller's blend finished.
void NotifyFinished(AnimLayer* layer, const BoneController& c) {
  for (uint32_t i = 0; i < layer->channelCount; ++i) {
    AnimChannel& channel = layer->channels[i];
    if (c.bone < channel.firstBone || c.bone >= channel.firstBone + channel.boneCount) continue;
    if (channel.callback != nullptr) {
      channel.callback(layer, layer->playSerial, nullptr, i, kAnimCallbackControllerDone, c.kind, c.bone, c.userWord);
    }
    // The first channel holding the bone ends the search, even when it has no callback.
    return;
  }
}

}  // namespace

Vector3 BoneControllerValueNow(const BoneController& c) {
  if (!(c.control & kControllerBlending)) return c.value;
  // The delta is scaled for duration + 1, so a running blend stops just short and a finished one
  // is read one unit later to land on the target. From 2 to 5 over 99 units the delta is 122.88,
  // which gives 4.97 at 99 and 5 at 100.
  return ValueAt(c, (c.control & kControllerFinished) ? c.duration + 1.0f : c.elapsed);
}

Quaternion BoneControllerRotationNow(const BoneController& c) {
  if (!(c.control & kControllerBlending) || (c.control & kControllerFinished)) return c.toRotation;
  // A zero duration counts as fully blended, which also avoids a division by zero.
  const float f = c.duration > 0.0f ? std::clamp(c.elapsed / c.duration, 0.0f, 1.0f) : 1.0f;
  Quaternion q;
  QuaternionSlerp(&q, c.fromRotation, c.toRotation, EvaluateAnimCurve(c.curve, f));
  return q;
}

Quaternion ControllerEulerRotation(const Vector3& angles, uint8_t order) {
  const Euler e = {angles.x, angles.y, angles.z, order};
  Quaternion q;
  if (order == kEulerOrderXYZr) {
    Matrix m;
    MatrixFromEulerZYX(&m, e);
    q.FromMatrix(m);
  } else {
    q.FromEuler(e);
  }
  return q;
}

void SeedBoneController(const AnimLayer& layer, BoneController* c) {
  switch (c->kind) {
    case kControllerModelRotation:
      // Both ends get the rotation the bone has now, so activation alone does not turn it.
      c->fromRotation = c->toRotation = ModelRotation(layer, c->bone);
      return;
    case kControllerModelPosition:
      c->value = ModelPosition(layer, c->bone);
      return;
    case kControllerAimRotation: {
      const int32_t parent = layer.skeleton != nullptr ? layer.skeleton->bones.GetBones()[c->bone].parent : -1;
      const Vector3 from = parent >= 0 ? ModelPosition(layer, static_cast<uint32_t>(parent)) : Vector3{};
      const Vector3 to = ModelPosition(layer, c->bone);
      const Vector3 direction = {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
      Euler angles;
      EulerToXYZr(&angles, EulerFromDirection(direction));
      c->value = {angles.x, angles.y, angles.z, 0.0f};
      const float length = direction.Length();
      // Only x is used, as the distance from the parent: with the parent at the origin and the
      // bone at (3, 4, 0) it is 5.
      c->fromRotation = {length, 0.0f, 0.0f, 0.0f};
      c->toRotation = {length, 0.0f, 0.0f, 0.0f};
      return;
    }
    case kControllerCallback:
      return;
    default:
      c->fromRotation = c->toRotation = Quaternion{0.0f, 0.0f, 0.0f, 0.0f};
      return;
  }
}

bool CurrentBoneControllerValue(const AnimLayer* layer, uint32_t bone, uint8_t kind, Vector3* out) {
  const BoneController* c = FindBoneController(layer, bone, kind);
  if (c == nullptr) return false;
  if (c->control & kControllerBlending) {
    *out = BoneControllerValueNow(*c);
    return true;
  }
  const AnimBoneTransform* record = PoseRecord(*layer, bone);
  switch (kind) {
    case kControllerModelPosition:
      *out = ModelPosition(*layer, bone);
      break;
    case kControllerSetScaleLocal:
      if (record != nullptr) *out = {record->scale.x, record->scale.y, record->scale.z, 0.0f};
      break;
    case kControllerLocalTranslation:
      if (record != nullptr) *out = {record->translation.x, record->translation.y, record->translation.z, 0.0f};
      break;
    default:
      break;
  }
  return true;
}

bool CurrentBoneControllerRotation(const AnimLayer* layer, uint32_t bone, uint8_t kind, Quaternion* out) {
  const BoneController* c = FindBoneController(layer, bone, kind);
  if (c == nullptr) return false;
  // A blend, running or finished, answers for itself. Otherwise kind 8 reads the built matrix, 76
  // gives no turn since its rotation comes on top of the parent's, 14 converts its own value, and
  // the others take the pose's local rotation.
  if (c->control & kControllerBlending) {
    *out = BoneControllerRotationNow(*c);
  } else if (kind == kControllerModelRotation) {
    *out = ModelRotation(*layer, bone);
  } else if (kind == kControllerParentTurn) {
    *out = kNoTurn;
  } else if (kind == kControllerLocalTurn) {
    *out = ControllerEulerRotation(c->value, c->Order());
  } else {
    *out = LocalRotation(*layer, bone);
  }
  return true;
}

void BlendBoneControllerRotation(AnimLayer* layer, uint32_t bone, uint8_t kind, const Quaternion& target,
                                 float duration) {
  BoneController* c = FindBoneController(layer, bone, kind);
  if (c == nullptr) return;
  Quaternion from;
  // Read into a copy before anything is overwritten: the result depends on the old rotations,
  // elapsed time and flags, which the lines below replace.
  CurrentBoneControllerRotation(layer, bone, kind, &from);
  c->fromRotation = from;
  c->toRotation = target;
  StartBlend(c, duration);
}

void BlendBoneControllerValue(AnimLayer* layer, uint32_t bone, uint8_t kind, const Vector3& target, float duration) {
  BoneController* c = FindBoneController(layer, bone, kind);
  if (c == nullptr) return;
  if (IsRotationKind(kind)) {
    BlendBoneControllerRotation(layer, bone, kind, ControllerEulerRotation(target, c->Order()), duration);
    return;
  }
  // Stays the start for kinds that CurrentBoneControllerValue has no reading for, as it then
  // leaves start untouched.
  Vector3 start = c->value;
  CurrentBoneControllerValue(layer, bone, kind, &start);
  // The added 1 keeps a zero duration from dividing by zero; BoneControllerValueNow makes up for
  // it at the end.
  const float per = kControllerDeltaUnits / (duration + 1.0f);
  c->value = start;
  c->delta = {(target.x - start.x) * per, (target.y - start.y) * per, (target.z - start.z) * per, 0.0f};
  StartBlend(c, duration);
}

void BlendBoneControllerValueWithUser(AnimComponent* component, uint32_t bone, uint8_t kind, const Vector3& target,
                                      float frames, void* user) {
  AnimLayer* layer = component->GetLayer(0);
  if (layer == nullptr) return;
  BoneController* c = FindBoneController(layer, bone, kind);
  if (c == nullptr) return;
  BlendBoneControllerValue(layer, bone, kind, target, frames * kFramesToUnits);
  c->userWord = user;
}

void ReleaseBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind, float duration) {
  BoneController* c = FindBoneController(layer, bone, kind);
  if (c == nullptr) return;
  if (duration == 0.0f || kind == kControllerModelPosition) {
    RemoveBoneController(layer, bone, kind);
    return;
  }
  if (IsRotationKind(kind)) {
    const Quaternion animated = kind == kControllerModelRotation || kind == kControllerAimRotation
                                    ? ModelRotation(*layer, bone)
                                    : LocalRotation(*layer, bone);
    BlendBoneControllerRotation(layer, bone, kind, animated, duration);
  } else {
    const uint16_t keep = c->control;
    c->control &= static_cast<uint16_t>(~kControllerBlending);   // the animated value, not the blend's
    Vector3 animated = c->value;
    CurrentBoneControllerValue(layer, bone, kind, &animated);
    // The flags go back before the new blend starts, so it begins at the point the old blend had
    // reached and not at the value just read.
    c->control = keep;
    BlendBoneControllerValue(layer, bone, kind, animated, duration);
  }
  // Set last, so the tick moves the controller to the idle list once this blend has run out.
  c->control |= kControllerRelease;
}

void TickBoneControllers(AnimLayer* layer, float frameTime) {
  uint16_t* link = &layer->activeControllers;
  while (*link != kNoController) {
    const uint16_t number = *link;
    BoneController& c = BoneControllerRecord(number);
    if (c.kind == kControllerContinuation || !(c.control & kControllerBlending)) {
      link = &c.next;
      continue;
    }
    if (c.elapsed < c.duration) {
      // The clamp stops elapsed exactly at the duration, and the end is handled one tick later.
      // With a duration of 250 and a frameTime of 1, elapsed goes 100, 200, 250 and the fourth
      // tick finishes the blend.
      c.elapsed = std::min(c.elapsed + frameTime * kFramesToUnits, c.duration);
    } else if (c.control & kControllerRelease) {
      // A released controller goes idle without a finish callback.
      c.control &= static_cast<uint16_t>(~kControllerRelease);
      DeactivateBoneController(layer, c.bone, c.kind);
      continue;   // *link now holds the next record
    } else if (!(c.control & kControllerFinished)) {
      // Marked before the callback, so a blend started from there clears the mark and runs. The
      // blending flag stays set, which keeps the value at the blend's end.
      c.control |= kControllerFinished;
      NotifyFinished(layer, c);
    }
    link = &c.next;
  }
}

}  // namespace zyn
