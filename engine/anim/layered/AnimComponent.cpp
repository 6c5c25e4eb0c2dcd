/*
 * Runs the layers of one animated instance and turns their result into a pose and matrices. Update
 * or UpdateChannels advances time and keeps the frame time; Evaluate then samples the layers,
 * writes root motion and any ragdoll pose over layer 0's part, builds its matrices, ticks the bone
 * controllers and rolls the per-frame flags over. The layers share one set of pose and scratch
 * buffers held here, and the hooks connect it all to the owning instance.
 */
#include "engine/anim/layered/AnimComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/layered/bones/BoneControllerBlend.h"
#include "engine/anim/layered/bones/BoneControllerMatrices.h"
#include "engine/anim/layered/program/AnimLayerProgram.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {

bool NearZero(const Vector3& v) {
  // All three axes must be below the limit on their own; w is ignored.
  return std::fabs(v.x) < kAnimNearZero && std::fabs(v.y) < kAnimNearZero && std::fabs(v.z) < kAnimNearZero;
}

}  // namespace

Matrix LeastAnimInstanceHooks::RootMatrix() {
  Matrix m;
  m.SetIdentity();
  return m;
}

// One shared instance serves the components created without hooks, so it should hold no state
// belonging to a single one.
AnimInstanceHooks& LeastAnimHooks() {
  static LeastAnimInstanceHooks least;
  return least;
}

AnimComponent::AnimComponent(AnimInstanceHooks* hooks, uint32_t layerCount)
    : hooks_(hooks != nullptr ? hooks : &LeastAnimHooks()),
      layers_(std::make_unique<AnimLayer[]>(layerCount)),
      layerCount_(layerCount) {
  // Layers reach the hooks and the shared scratch buffers through this back pointer, so it has to
  // be set before any of them is sampled.
  for (uint32_t i = 0; i < layerCount_; ++i) layers_[i].component = this;
}

// The layers go last first (an array's elements are destroyed in reverse), each giving its
// snapshot blocks back; no events fire, the instance is going.
AnimComponent::~AnimComponent() = default;

AnimLayer* AnimComponent::GetLayer(uint32_t n) {
  if (n >= layerCount_) {
    Log("AnimComponent: layer %u of %u asked for; refused", n, layerCount_);
    return nullptr;
  }
  return &layers_[n];
}

void AnimComponent::EnsurePose(uint32_t bones) {
  // The size of pose_ stands for all four buffers, so they must grow together. They never shrink
  // here, and growing may move them, which makes pointers taken earlier stale.
  if (pose_.size() >= bones) return;
  pose_.resize(bones);
  channelScratch_.resize(bones);
  transitionScratch_.resize(bones);
  // The byte size is rounded up to whole Vector4 elements, so a partly used last one still gets
  // its storage.
  extraTracks_.resize((AnimExtraTrackArea::SizeFor(bones) + sizeof(Vector4) - 1) / sizeof(Vector4));
}

void AnimComponent::Update(float frameTime) {
  // Kept because the controllers tick later, during evaluation, and need the same step.
  frameTime_ = frameTime;
  for (uint32_t i = 0; i < layerCount_; ++i) layers_[i].Update(frameTime);
}

void AnimComponent::UpdateChannels(float frameTime) {
  frameTime_ = frameTime;
  for (uint32_t i = 0; i < layerCount_; ++i) layers_[i].UpdateChannels(frameTime);
}

void AnimComponent::StepLayers() {
  for (uint32_t i = 0; i < layerCount_; ++i) TickProgram(layers_[i]);
}

void AnimComponent::StopAll() {
  for (uint32_t i = 0; i < layerCount_; ++i) layers_[i].StopAll();
}

void AnimComponent::Bounds(Vector3* minimum, Vector3* maximum) const {
  *minimum = {0.0f, 0.0f, 0.0f, 0.0f};
  *maximum = {0.0f, 0.0f, 0.0f, 0.0f};
  // Layers of weight 0 add nothing; if none has weight, both corners stay at the origin.
  for (uint32_t i = 0; i < layerCount_; ++i) {
    if (layers_[i].weight != 0.0f) layers_[i].Bounds(minimum, maximum);
  }
}

// Moves the motion gathered on channel 0 into the layer and then into the root bone of the pose.
// Without newly written motion the layer gets zero translation and identity rotation, so an old
// step is not repeated.
void AnimComponent::WriteRootMotion(AnimLayer& layer) {
  const Quaternion identity = {0.0f, 0.0f, 0.0f, 1.0f};
  layer.rootTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
  layer.rootRotation = identity;
  if (layer.channelCount == 0) return;
  AnimChannel& channel = layer.channels[0];
  const bool written = (channel.mode & kChannelMotionWritten) != 0;
  if (written && !(channel.mode & kChannelDiscardTranslation)) {
    layer.rootTranslation = channel.accumulatedTranslation;
    // Taking the motion empties the accumulator, so each step is handed over once. A channel that
    // discards translation skips this block and keeps what it has gathered; rotation works the
    // same way below.
    channel.accumulatedTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
  }
  if (written && !(channel.mode & kChannelDiscardRotation)) {
    layer.rootRotation = channel.accumulatedRotation;
    channel.accumulatedRotation = identity;
  }
  if (!NearZero(layer.rootTranslation)) layer.flags |= kLayerRootMoved;
  // The layer's own root motion is already set by now, so it stays readable even without a
  // skeleton; only the pose write is skipped.
  if (layer.skeleton == nullptr || layer.BoneCount() == 0) return;
  AnimBoneTransform& root = Pose()[0];
  const Vector3& t = layer.rootTranslation;
  // The scale affects the pose only; layer.rootTranslation keeps the unscaled step.
  root.translation = {t.x * rootMotionScale_, t.y * rootMotionScale_, t.z * rootMotionScale_, 0.0f};
  const Quaternion& r = layer.rootRotation;
  // Pose rotations are rotation vectors, where identity is all zero. The exact comparison also
  // leaves kLayerRootRotated unset when there is no turn.
  if (r.x == 0.0f && r.y == 0.0f && r.z == 0.0f && r.w == 1.0f) {
    root.rotation = {0.0f, 0.0f, 0.0f, 0.0f};
  } else {
    const Vector3 v = QuaternionToRotationVector(r);
    root.rotation = {v.x, v.y, v.z, 0.0f};
    layer.flags |= kLayerRootRotated;
  }
}

void AnimComponent::ApplyRagdollPose(AnimLayer& layer) {
  AnimRagdollPose ragdoll;
  if (!hooks_->RagdollPose(&ragdoll) || layer.skeleton == nullptr) return;
  const uint32_t bones = layer.BoneCount();
  const SkeletonSegment* segments = layer.skeleton->bones.GetBones();
  AnimBoneTransform* pose = Pose();
  // Every bone first returns to its pivot with no rotation, so bones without a ragdoll body do not
  // keep values from the sampled animation.
  for (uint32_t b = 0; b < bones; ++b) {
    pose[b] = {{0.0f, 0.0f, 0.0f, 0.0f},
               {segments[b].pivot[0], segments[b].pivot[1], segments[b].pivot[2], 0.0f},
               {1.0f, 1.0f, 1.0f, 0.0f}};
  }
  for (uint32_t i = 0; i < ragdoll.bodyCount; ++i) {
    const AnimRagdollBody& body = ragdoll.bodies[i];
    if (body.bone < 0 || static_cast<uint32_t>(body.bone) >= bones) continue;
    // Body orientations share one space, while the pose wants them relative to the parent, hence
    // the parent's conjugate times the body's own. A body without a valid parent index keeps its
    // orientation as it is.
    Quaternion relative = body.orientation;
    if (body.parentBody >= 0 && static_cast<uint32_t>(body.parentBody) < ragdoll.bodyCount) {
      Quaternion parent;
      QuaternionConjugate(&parent, ragdoll.bodies[body.parentBody].orientation);
      QuaternionMultiply(&relative, parent, body.orientation);
    }
    const Vector3 v = QuaternionToRotationVector(relative);
    pose[body.bone].rotation = {v.x, v.y, v.z, 0.0f};
  }
  // The root bone is cleared after the loop, since a body may have written to it; the instance's
  // placement goes through the hook below instead.
  if (bones != 0) {
    pose[0].rotation = {0.0f, 0.0f, 0.0f, 0.0f};
    pose[0].translation = {0.0f, 0.0f, 0.0f, 0.0f};
  }
  if (ragdoll.rootBody < ragdoll.bodyCount) {
    const AnimRagdollBody& root = ragdoll.bodies[ragdoll.rootBody];
    const Vector3 offset = QuaternionRotate(root.orientation, ragdoll.rootOffset);
    // The rotated root offset and the second offset are both taken off the body's position: with x
    // at 10, a second offset of 1 and a rotated offset of 2, the instance is placed at 7.
    hooks_->PlaceFromRagdoll({root.position.x - (ragdoll.secondRootOffset.x + offset.x),
                              root.position.y - (ragdoll.secondRootOffset.y + offset.y),
                              root.position.z - (ragdoll.secondRootOffset.z + offset.z), 0.0f});
  }
  if (postEvaluate_ != nullptr) postEvaluate_(this, postEvaluateUser_);
}

void AnimComponent::BuildMatrices(AnimLayer& layer) {
  if (layer.skeleton == nullptr) return;
  const uint32_t bones = layer.BoneCount();
  if (bones == 0) return;
  // Matrix 0 comes from the hooks and not from the pose, and it is in place before the other bones
  // are built.
  layer.matrices[0] = hooks_->RootMatrix();
  BuildControlledBoneMatrices(layer, Pose(), layer.matrices.data());
}

void AnimComponent::Evaluate() {
  // EvaluateLayers takes layer 0 without asking, so an empty component has to leave here.
  if (layerCount_ == 0) return;
  EvaluateLayers();
  AnimLayer& first = layers_[0];
  BuildMatrices(first);
  TickControllers();
  FinishEvaluation();
}

// Takes the same path as Evaluate but builds no matrices, leaving that to the host.
void AnimComponent::EvaluateHosted() {
  if (layerCount_ == 0) return;
  EvaluateLayers();
  TickControllers();
  FinishEvaluation();
}

void AnimComponent::TickControllers() {
  for (uint32_t i = 0; i < layerCount_; ++i) TickBoneControllers(&layers_[i], frameTime_);
}

void AnimComponent::EvaluateLayers() {
  // Every layer is evaluated before root motion is written, because that write and the ragdoll
  // pose replace values in the shared pose and would otherwise be overwritten.
  for (uint32_t i = 0; i < layerCount_; ++i) layers_[i].EvaluateWithTransition();
  AnimLayer& first = layers_[0];
  WriteRootMotion(first);
  ApplyRagdollPose(first);
}

void AnimComponent::FinishEvaluation() {
  for (uint32_t i = 0; i < layerCount_; ++i) {
    AnimLayer& layer = layers_[i];
    // Clearing the mark makes the next WriteRootMotion give no motion unless the channel has been
    // written again.
    if (layer.channelCount != 0) layer.channels[0].mode &= static_cast<uint16_t>(~kChannelMotionWritten);
    // The old mark goes first, so kLayerAdvancedLast tells only whether the layer advanced before
    // this evaluation. A layer that advanced once has it set now and loses it at the next
    // evaluation.
    layer.flags &= static_cast<uint16_t>(~kLayerAdvancedLast);
    if (layer.flags & kLayerAdvanced) {
      layer.flags |= kLayerAdvancedLast;
      hooks_->MarkTransformChanged();
    }
    layer.flags &= static_cast<uint16_t>(~kLayerAdvanced);
  }
}

}  // namespace zyn
