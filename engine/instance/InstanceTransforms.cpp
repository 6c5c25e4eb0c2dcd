/*
 * Rebuilds instance matrices in two steps: a build that makes the root from rotation, scale and
 * position and poses the bones, and a finish that applies the attachment and writes the root back
 * into the instance. A tree walk decides per instance whether a build is needed, swaps the matrix
 * buffers, builds, then descends, so a parent is handled before what hangs from it. Outside
 * deferred mode the finish follows the build at once. Between BeginDeferredTransformFinish and
 * FinishDeferredTransforms it waits in one global list, which also holds the context shared by the
 * whole pass.
 */
#include "engine/instance/InstanceTransforms.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceFrameParts.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// Object component state bit: the instance is drawn with one matrix whatever its model.
constexpr uint32_t kObjectStateSingleMatrix = 0x20;
// Scale components this close to zero count as "no scale" in the rest pose.
constexpr float kNoScaleEpsilon = 0.000061035156f;

// What a rebuild reads of other subsystems, fetched once per frame pass (or per call outside
// it): the parts in force, the groups of questions they can answer for any instance, and the
// tables the instance's components live in. A group the parts lack is not asked about.
struct RebuildContext {
  // Borrowed pointers. In deferred mode the context is kept from BeginDeferredTransformFinish to
  // FinishDeferredTransforms, so what they point to must stay alive for that whole stretch.
  InstanceTransformParts* parts;
  InstanceActivationParts* activation;
  ComponentTable<TransformComponent>* transforms;
  ComponentTable<HierarchyComponent>* links;
  ComponentTable<ObjectComponent>* objects;
  uint32_t features;
  bool hasCollide;
  bool worldFrozen;  // read once, as the frame pass reads it for its own gate

  bool Has(uint32_t feature) const { return (features & feature) != 0; }
};

RebuildContext MakeRebuildContext() {
  InstanceTransformParts& parts = InstanceTransformPartsSlot().Get();
  InstanceActivationParts& activation = InstanceActivationPartsSlot().Get();
  return {&parts,
          &activation,
          &TransformComponentTable(),
          &HierarchyComponentTable(),
          &ObjectComponentTable(),
          parts.Features(),
          activation.HasCollideComponents(),
          InstanceFramePartsSlot().Get().IsWorldFrozen()};
}

// The instances rebuilt in deferred mode, waiting for the finishing step (each at most once
// per pass, so one entry per instance slot is enough), and the pass's context.
struct DeferredFinishList {
  // Handles rather than pointers, since an instance can be removed between its rebuild and the
  // finishing step; each one is looked up again there.
  InstanceHandle entries[kInstanceSlotCount];
  uint32_t count = 0;
  bool active = false;
  RebuildContext context;
};
DeferredFinishList g_deferredFinish;

// The pass's context in deferred mode, else a fresh one in `scratch`.
const RebuildContext& CurrentContext(RebuildContext& scratch) {
  // The returned reference may point into `scratch`, so a caller must keep that variable alive for
  // as long as it uses the context.
  if (g_deferredFinish.active) return g_deferredFinish.context;
  scratch = MakeRebuildContext();
  return scratch;
}

// True when x, y and z are each exactly 1 (1.0f has one bit pattern, so comparing the bits
// answers as the float compare would, NaN included, without its three branches).
bool IsUnitScale(const Vector4& scale) {
  constexpr uint32_t kOneBits = std::bit_cast<uint32_t>(1.0f);
  return ((std::bit_cast<uint32_t>(scale.x) ^ kOneBits) | (std::bit_cast<uint32_t>(scale.y) ^ kOneBits) |
          (std::bit_cast<uint32_t>(scale.z) ^ kOneBits)) == 0;
}

bool SameVector(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameAngles(const Euler& a, const Euler& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameTranslation(const Matrix& a, const Matrix& b) {
  return a.m[3][0] == b.m[3][0] && a.m[3][1] == b.m[3][1] && a.m[3][2] == b.m[3][2];
}

// True when the parent segment the child follows is where it was last frame. Inside the
// frame pass the parent's rebuilt flag says it; outside it the segment's current and
// previous matrices are compared.
bool ParentStayed(const HierarchyComponent& links) {
  // This relies on the parent having had its turn before the child is asked about: the pass clears
  // the flag at an instance's turn and the parent's own rebuild sets it again.
  if (g_deferredFinish.active) return (links.parent->flags & Instance::kTransformRebuilt) == 0;
  TransformComponent* parentTransform = TransformComponent::Of(links.parent);
  // Without both arrays there is nothing to compare, and the parent counts as still.
  if (parentTransform == nullptr || parentTransform->current == nullptr || parentTransform->previous == nullptr) {
    return true;
  }
  const int16_t bone = links.parentSegment;
  // A bone index outside the parent's matrices falls back to its root: segment 5 of a parent with
  // 4 matrices compares the two root matrices instead of reading current[5].
  const bool boneSegment = links.parentSegmentKind == kSegmentBone && bone >= 0 &&
                           static_cast<uint32_t>(bone) < parentTransform->matrixCount;
  const Matrix& now = boneSegment ? parentTransform->current[bone] : *parentTransform->RootMatrix();
  const Matrix& before = boneSegment ? parentTransform->previous[bone] : *parentTransform->PreviousRootMatrix();
  return now.Equals(before);
}

// Suspension alone is enough to skip. Otherwise two things must hold together, collision off and
// the drawable hidden, so an instance without collide flags is not skipped for being hidden.
bool IsSkippedWithSubtree(Instance& instance, const ObjectComponent* object, const RebuildContext& context) {
  if (object != nullptr && (object->stateFlags & ObjectComponent::kSuspended) != 0) return true;
  if (!context.hasCollide) return false;
  InstanceActivationParts& activation = *context.activation;
  uint32_t collideFlags = 0;
  const bool collisionOff = activation.FindCollideFlags(instance, collideFlags) &&
                            (collideFlags & InstanceActivationParts::kCollideOff) != 0;
  return collisionOff && activation.IsDrawableHidden(instance);
}

// The root's rotation and scale, and its translation from the position.
void BuildRoot(Instance& instance, const TransformComponent& transform, bool animatedChild, Matrix& root,
               const RebuildContext& context) {
  // A spline root wins over everything else, then identity for an animated child, and only then is
  // the instance's own rotation used.
  const Matrix* splineRoot =
      context.Has(InstanceTransformParts::kSplineFeature) ? context.parts->SplineRootMatrix(instance) : nullptr;
  if (splineRoot != nullptr) {
    root = *splineRoot;
  } else if (animatedChild) {
    // An animated child is placed by its attachment alone.
    instance.position = {};
    root.SetIdentity();
  } else {
    MatrixFromEulerZYX(&root, instance.rotation);
  }
  const Vector4& scale = transform.scale;
  if (!IsUnitScale(scale)) root.ScaleRows(scale.x, scale.y, scale.z);
  // Set last and in every case: a spline root arrives with a translation of its own, which the
  // instance position replaces here. An animated child gets the zero position assigned above.
  root.SetTranslation(instance.position);
}

// Each bone of the model's rest pose: its rest offset, then its parent's matrix.
void PoseRestChain(Instance& instance, TransformComponent& transform, const Matrix& root, uint32_t bones) {
  InstanceTransformParts& parts = InstanceTransformPartsSlot().Get();
  for (uint32_t i = 0; i < bones; ++i) {
    const RestBone bone = parts.ModelRestBone(instance, i);
    // Only bones below `i` have been posed in this loop, so a parent at or after `i` would supply
    // an unposed matrix; such a bone hangs from the root, as one with parent -1 does. Bone 3 with
    // parent 1 uses current[1], while bone 3 with parent 7 uses the root.
    const bool hasParent = bone.parent >= 0 && static_cast<uint32_t>(bone.parent) < i;
    const Matrix& parent = hasParent ? transform.current[bone.parent] : root;
    Matrix offset;
    offset.BuildTranslation(bone.offset);
    MatrixMultiply(&transform.current[i], parent, offset);
  }
}

// The smaller of the two counts, so a pose neither writes past the matrix array nor asks for a
// bone the model lacks: 60 model bones with 40 matrices give 40.
uint32_t PosedBoneCount(Instance& instance, const TransformComponent& transform) {
  const uint32_t bones = InstanceTransformPartsSlot().Get().ModelBoneCount(instance);
  return bones < transform.matrixCount ? bones : transform.matrixCount;
}

}  // namespace

namespace {

// The components a rebuild reads, found once per instance.
struct TransformSubject {
  Instance& instance;
  TransformComponent* transform;
  const HierarchyComponent* links;
};

TransformSubject TransformSubjectOf(Instance& instance, const RebuildContext& context) {
  const InstanceHandle h = instance.handle;
  return {instance, context.transforms->Find(h.slotIndex, h.uniqueId), context.links->Find(h.slotIndex, h.uniqueId)};
}

// The first four tests refuse a rebuild outright and outrank every reason for one below them: a
// dirty instance that is frozen or disabled is still left alone. The remaining tests each find one
// reason that is enough by itself.
bool NeedsMatrixRebuild(const TransformSubject& subject, const RebuildContext& context) {
  Instance& instance = subject.instance;
  TransformComponent* transform = subject.transform;
  if (transform == nullptr) return false;
  if ((transform->flags & TransformComponent::kFrozen) != 0) return false;
  if ((instance.flags & Instance::kDisabled) != 0) return false;
  if (context.worldFrozen) return false;
  // This must come before the comparisons below, which dereference both root matrices.
  if (transform->current == nullptr || transform->previous == nullptr) return true;
  if ((transform->flags & (TransformComponent::kPreviousInvalid | TransformComponent::kDirty)) != 0) return true;
  if ((instance.flags & Instance::kInCinematic) != 0) return true;
  if (!SameVector(instance.position, instance.previousPosition)) return true;
  if (!SameAngles(instance.rotation, instance.previousRotation)) return true;
  // Gives an instance that has stopped one more rebuild so its previous matrix catches up. If x
  // goes from 2 to 3, that frame ends with current 3 and previous 2; the next frame has an
  // unchanged position but still rebuilds, both become 3, and after that this test is quiet.
  if (!SameTranslation(*transform->RootMatrix(), *transform->PreviousRootMatrix())) return true;
  if (subject.links != nullptr && subject.links->parent != nullptr && !ParentStayed(*subject.links)) return true;
  // An active spline or a ragdoll forces a rebuild whenever nothing above has decided. They come
  // last because each costs a virtual call.
  return (context.Has(InstanceTransformParts::kSplineFeature) && context.parts->FollowsActiveSpline(instance)) ||
         (context.Has(InstanceTransformParts::kRagdollFeature) && context.parts->HasRagdoll(instance));
}

bool IsAnimated(Instance& instance, const RebuildContext& context) {
  return context.Has(InstanceTransformParts::kAnimationFeature) && context.parts->IsAnimated(instance);
}

void FinishSubject(const TransformSubject& subject, const RebuildContext& context, bool markedByRebuild);

// Builds into the current array without swapping, so the caller decides whether the old matrices
// move to the previous array first. The drawable is marked even when there are no matrices to
// build.
void RebuildSubject(const TransformSubject& subject, const RebuildContext& context) {
  Instance& instance = subject.instance;
  InstanceTransformParts& parts = *context.parts;
  parts.MarkDrawableTransformDirty(instance);
  TransformComponent* transform = subject.transform;
  if (transform == nullptr || transform->current == nullptr) return;
  // A single-matrix instance counts as not animated here, so as an attached child it keeps its own
  // rotation and position in BuildRoot instead of being reset to identity.
  const bool animated = IsAnimated(instance, context) && (transform->flags & TransformComponent::kSingleMatrix) == 0;
  Matrix& root = *transform->RootMatrix();
  const bool attached = subject.links != nullptr && subject.links->parent != nullptr;
  BuildRoot(instance, *transform, animated && attached, root, context);
  const bool posedByCinematic =
      context.Has(InstanceTransformParts::kCinematicFeature) && parts.IsPosedByCinematic(instance);
  // The pose is not evaluated once the cinematic has set the bones, because evaluating writes into
  // the same array. When neither source supplies a pose, the rest pose below fills the bones.
  const bool posedByAnimation = !posedByCinematic && context.Has(InstanceTransformParts::kAnimationFeature) &&
                                parts.EvaluatePose(instance, transform->current, transform->matrixCount);
  if (!posedByCinematic && !posedByAnimation) {
    // A rest pose chain needs bones beyond the root; one matrix has nothing to pose.
    const uint32_t bones = transform->matrixCount > 1 ? PosedBoneCount(instance, *transform) : 0;
    if (bones > 1) PoseRestChain(instance, *transform, root, bones);
  }
  // Cleared only after a real build. The early return above leaves both bits set, so the request
  // for a rebuild is not lost.
  transform->flags &= ~(TransformComponent::kPreviousInvalid | TransformComponent::kDirty);
  if (!g_deferredFinish.active) {
    // The build has just marked the drawable, hence `true`.
    FinishSubject(subject, context, true);
  } else if ((instance.flags & Instance::kTransformRebuilt) == 0 && g_deferredFinish.count < kInstanceSlotCount) {
    // The caller sets kTransformRebuilt after this function returns, so the first rebuild of a
    // pass finds it clear and lists the instance, and a second one finds it set and does not list
    // it twice.
    g_deferredFinish.entries[g_deferredFinish.count++] = instance.handle;
  }
}

// Needs the final bones, since the attachment and the write-back both read them. The order inside
// matters too: attachment first, then the instance's position and rotation from the corrected
// root, then the previous-array copy and the physics body.
void FinishSubject(const TransformSubject& subject, const RebuildContext& context, bool markedByRebuild) {
  Instance& instance = subject.instance;
  InstanceTransformParts& parts = *context.parts;
  const bool animation = context.Has(InstanceTransformParts::kAnimationFeature);
  // The frame pass's rebuild marked the drawable already, and nothing draws in between.
  if (!markedByRebuild) parts.MarkDrawableTransformDirty(instance);
  TransformComponent* transform = subject.transform;
  if (transform == nullptr || transform->current == nullptr) return;
  Matrix& root = *transform->RootMatrix();
  const HierarchyComponent* links = subject.links;
  if (links != nullptr && links->parent != nullptr) {
    links->ApplyAttachment(transform->current, transform->matrixCount);
    // A nonzero offset means the root is stored apart from bone 0. The attachment was applied to
    // the array starting at bone 0, so the root takes that result before it is written back.
    if (transform->rootOffset != 0) root = transform->current[0];
    if (animation && parts.IsAnimated(instance)) parts.SetPoseDriven(instance, true);
  }
  // A player in the cinematic-driven state writes back even when the network refuses.
  const bool writesBack =
      !(context.Has(InstanceTransformParts::kNetworkFeature) && parts.NetworkRefusesWriteBack(instance)) ||
      (context.Has(InstanceTransformParts::kCinematicFeature) && parts.IsCinematicDrivenPlayer(instance));
  uint32_t animatedFlags = 0;
  const bool hasAnimated = animation && parts.FindAnimatedFlags(instance, animatedFlags);
  // Without an animated component the position is written back unconditionally; with one, its flag
  // decides.
  if (!hasAnimated || (animatedFlags & InstanceTransformParts::kAnimatedWritesPosition) != 0) {
    instance.position.x = root.m[3][0];
    instance.position.y = root.m[3][1];
    instance.position.z = root.m[3][2];
  }
  // `animatedFlags` stays 0 when no animated component was found, so the last test is then false
  // and the rotation changes only for a negative pose byte or a ragdoll.
  const bool rotationDriven = (animation && parts.HasNegativePoseByte(instance)) ||
                              (context.Has(InstanceTransformParts::kRagdollFeature) && parts.HasRagdoll(instance)) ||
                              (animatedFlags & InstanceTransformParts::kAnimatedWritesRotation) != 0;
  if (writesBack && rotationDriven) {
    MatrixToEuler(&instance.rotation, root, kEulerOrderXYZr);
    if (animation) parts.SetPoseDriven(instance, false);
  }
  // Makes both arrays equal after the attachment has been applied, so the previous matrices hold
  // the corrected bones rather than the raw pose.
  if ((transform->flags & TransformComponent::kCopyToPrevious) != 0 && transform->previous != nullptr) {
    for (uint32_t i = 0; i < transform->matrixCount; ++i) transform->previous[i] = transform->current[i];
    transform->flags &= ~TransformComponent::kPreviousInvalid;
  }
  if (context.Has(InstanceTransformParts::kAttachedBodyFeature)) parts.UpdateAttachedBody(instance);
}

void UpdateTree(Instance& instance, bool recurse, const RebuildContext& context);

void UpdateChildren(Instance& parent, const RebuildContext& context) {
  // The next sibling is read from the child after its whole subtree has been updated, so nothing
  // called in between may unlink that child.
  for (Instance* child = HierarchyFirstChildOf(&parent); child != nullptr; child = HierarchyNextSiblingOf(child)) {
    UpdateTree(*child, true, context);
  }
}

void UpdateFoundTree(const TransformSubject& subject, const ObjectComponent* object, bool recurse,
                     const RebuildContext& context) {
  Instance& instance = subject.instance;
  if (IsSkippedWithSubtree(instance, object, context)) return;
  if (NeedsMatrixRebuild(subject, context)) {
    // The swap must precede the build: it keeps last frame's matrices as the previous ones, and
    // the build then overwrites the other buffer.
    subject.transform->SwapBuffers();
    RebuildSubject(subject, context);  // marks the drawable's transform dirty first
    instance.flags |= Instance::kTransformRebuilt;
  }
  // Reached whether or not this instance was rebuilt, since a child can move under a parent that
  // stands still.
  if (recurse && subject.links != nullptr && subject.links->firstChild != nullptr) UpdateChildren(instance, context);
}

void UpdateTree(Instance& instance, bool recurse, const RebuildContext& context) {
  const InstanceHandle h = instance.handle;
  UpdateFoundTree(TransformSubjectOf(instance, context), context.objects->Find(h.slotIndex, h.uniqueId), recurse,
                  context);
}

}  // namespace

bool NeedsTransformRebuild(Instance& instance) {
  RebuildContext scratch;
  const RebuildContext& context = CurrentContext(scratch);
  return NeedsMatrixRebuild(TransformSubjectOf(instance, context), context);
}

// Neither swaps the buffers nor sets kTransformRebuilt; UpdateTransformTree does both around the
// same build.
void RebuildMatrices(Instance& instance) {
  RebuildContext scratch;
  const RebuildContext& context = CurrentContext(scratch);
  RebuildSubject(TransformSubjectOf(instance, context), context);
}

void FinishTransformUpdate(Instance& instance) {
  RebuildContext scratch;
  const RebuildContext& context = CurrentContext(scratch);
  FinishSubject(TransformSubjectOf(instance, context), context, false);
}

void UpdateTransformTree(Instance& instance, bool recurse) {
  RebuildContext scratch;
  UpdateTree(instance, recurse, CurrentContext(scratch));
}

// The frame pass's entry, once per root or unparented instance: its check, rebuild and finish
// steps are folded into it (flatten), so an instance costs no chain of calls.
[[gnu::flatten]] void UpdateTransformTree(Instance& instance, bool recurse, TransformComponent* transform,
                                          const HierarchyComponent* links, const ObjectComponent* object) {
  RebuildContext scratch;
  UpdateFoundTree({instance, transform, links}, object, recurse, CurrentContext(scratch));
}

// The parent itself is not updated. In the frame pass it must have had its turn already, as its
// children read its rebuilt flag.
void UpdateChildTransforms(Instance& parent) {
  RebuildContext scratch;
  UpdateChildren(parent, CurrentContext(scratch));
}

// Fills the current and previous arrays with the same pose, so a newly posed instance shows no
// movement from whatever the buffers held before. Animation, cinematic, attachment and write-back
// play no part here.
void BuildRestPoseMatrices(Instance& instance) {
  TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr || transform->current == nullptr) return;
  transform->SwapBuffers();
  InstanceTransformParts& parts = InstanceTransformPartsSlot().Get();
  parts.MarkDrawableTransformDirty(instance);
  Matrix root;
  MatrixFromEulerZYX(&root, instance.rotation);
  const Vector4& scale = transform->scale;
  // All three components must be near zero to count as unset; multiplying by them would collapse
  // the matrix. A scale of (0, 0, 0) leaves the root as it is, while (1, 1, 0) is applied.
  const bool noScale = std::fabs(scale.x) <= kNoScaleEpsilon && std::fabs(scale.y) <= kNoScaleEpsilon &&
                       std::fabs(scale.z) <= kNoScaleEpsilon;
  if (!noScale) root.ScaleRows(scale.x, scale.y, scale.z);
  root.SetTranslation(instance.position);
  const uint32_t bones = PosedBoneCount(instance, *transform);
  const ObjectComponent* object = GetObjectComponent(&instance);
  // The component's flag counts only when at most one bone is posed, whereas the object state bit
  // forces a single matrix for a model with any number of bones.
  const bool singleMatrix = (bones <= 1 && (transform->flags & TransformComponent::kSingleMatrix) != 0) ||
                            (object != nullptr && (object->stateFlags & kObjectStateSingleMatrix) != 0);
  if (singleMatrix) {
    transform->current[0] = root;
    if (transform->previous != nullptr) transform->previous[0] = root;
  } else {
    *transform->RootMatrix() = root;
    for (uint32_t i = 0; i < bones; ++i) {
      const RestBone bone = parts.ModelRestBone(instance, i);
      const bool hasParent = bone.parent >= 0 && static_cast<uint32_t>(bone.parent) < i;
      Matrix& out = transform->current[i];
      // Each bone copies its parent's rotation and scale rows, and only the translation grows
      // along the chain. With the root at x 10, bone 0 offset by 1 and its child offset by 2, they
      // land at x 11 and 13.
      out = hasParent ? transform->current[bone.parent] : root;
      out.m[3][0] += bone.offset.x;
      out.m[3][1] += bone.offset.y;
      out.m[3][2] += bone.offset.z;
      out.m[3][3] = 1.0f;
    }
    if (transform->previous != nullptr) {
      *transform->PreviousRootMatrix() = root;
      for (uint32_t i = 0; i < transform->matrixCount; ++i) transform->previous[i] = transform->current[i];
    }
  }
  // kDirty is left as it was, so a rebuild already asked for still takes place.
  transform->flags &= ~TransformComponent::kPreviousInvalid;
}

void BeginDeferredTransformFinish() {
  g_deferredFinish.count = 0;
  // Fetched once here, so a world freeze that starts or ends during the pass does not change which
  // instances it rebuilds.
  g_deferredFinish.context = MakeRebuildContext();
  g_deferredFinish.active = true;
}

bool IsTransformFinishDeferred() { return g_deferredFinish.active; }

// Folded like the pass's entry: one finish per instance rebuilt in the pass.
[[gnu::flatten]] uint32_t FinishDeferredTransforms() {
  // Deferred mode ends before the list is walked, so a rebuild triggered from inside a finish
  // completes at once instead of adding to the list being read.
  g_deferredFinish.active = false;
  const RebuildContext& context = g_deferredFinish.context;
  const uint32_t listed = g_deferredFinish.count;
  for (uint32_t i = 0; i < listed; ++i) {
    const InstanceHandle handle = g_deferredFinish.entries[i];
    // An instance removed since it was listed is passed over, though it still counts in the
    // returned total.
    if (Instance* instance = GetInstancePool().Get(MakeHandle(handle.slotIndex, handle.uniqueId))) {
      FinishSubject(TransformSubjectOf(*instance, context), context, true);
    }
  }
  g_deferredFinish.count = 0;
  return listed;
}

}  // namespace zyn
