#pragma once
// Fixtures of the layered player's tests: clips loaded into the animation table, a placed
// animation set, a chain skeleton with a component over it, and a callback recorder.

#include <cstring>
#include <functional>
#include <vector>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/channels/AnimSetCheck.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/AnimationTable.h"
#include "tests/engine/anim/PoseTestSupport.h"
#include "tools/packer/anim/AnimClipWriter.h"
#include "tools/packer/anim/AnimSetWriter.h"

namespace test {

/// A written clip loaded into the animation table under its id for the fixture's life.
class LoadedClip {
 public:
  explicit LoadedClip(const packer::AnimClipWriter& writer) : id_(writer.animationId) {
    const std::vector<uint8_t> bytes = writer.Write();
    zyn::AllocateAnimation(id_, static_cast<uint32_t>(bytes.size()));
    auto* block = static_cast<uint8_t*>(zyn::GetAnimationBlock(id_));
    memcpy(block, bytes.data(), bytes.size());
    packer::PlaceAnimClip(block, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)));
  }
  ~LoadedClip() { zyn::ReleaseAnimation(id_); }
  LoadedClip(const LoadedClip&) = delete;
  LoadedClip& operator=(const LoadedClip&) = delete;
  const zyn::AnimClip* Clip() const { return static_cast<const zyn::AnimClip*>(zyn::GetAnimationData(id_)); }

 private:
  uint16_t id_;
};

/// A clip of `frames` keys whose bone b's translation x is b + key x perFrame; with `root`,
/// channel 0 (bone 0) also moves along y by rootPerFrame a key and carries a root-motion track.
inline packer::AnimClipWriter RampClip(uint16_t id, uint32_t bones, uint16_t frames, float perFrame, bool root = false,
                                       float rootPerFrame = 1.0f, int16_t frameDuration = 100) {
  packer::AnimClipWriter clip;
  clip.animationId = id;
  clip.frameCount = frames;
  clip.frameDuration = frameDuration;
  clip.rootMotion = root;
  for (uint32_t b = 0; b < bones; ++b) {
    std::vector<float> x, y;
    for (uint32_t k = 0; k < frames; ++k) {
      x.push_back(static_cast<float>(b) + perFrame * static_cast<float>(k));
      y.push_back(rootPerFrame * static_cast<float>(k));
    }
    if (b == 0 && root) {
      clip.channels.push_back({static_cast<uint16_t>(b), 0x0030, {packer::ClipCurve::Full(x), packer::ClipCurve::Full(y)}});
    } else {
      clip.channels.push_back({static_cast<uint16_t>(b), 0x0010, {packer::ClipCurve::Full(x)}});
    }
  }
  return clip;
}

/// A written set placed in game-heap memory (a low address, as object data has), its
/// animation list resolved against the animation table.
class PlacedSet {
 public:
  explicit PlacedSet(const packer::AnimSetSource& source) : written_(packer::WriteAnimSet(source)) {
    memory_ = static_cast<uint8_t*>(zyn::GameHeap().Alloc(written_.bytes.size(), zyn::kMemMisc));
    memcpy(memory_, written_.bytes.data(), written_.bytes.size());
    packer::PlaceAnimSet(memory_, written_.pointerWords, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(memory_)));
    zyn::ResolveAnimationList(Set()->animations.Get(), Set()->animationCount);
  }
  ~PlacedSet() { zyn::GameHeap().Free(memory_); }
  PlacedSet(const PlacedSet&) = delete;
  PlacedSet& operator=(const PlacedSet&) = delete;

  zyn::AnimSetData* Set() { return reinterpret_cast<zyn::AnimSetData*>(memory_); }
  zyn::AnimDataExtent Extent() const {
    const auto begin = reinterpret_cast<uintptr_t>(memory_);
    return {begin, begin + written_.bytes.size()};
  }
  uint8_t* Bytes() { return memory_; }

 private:
  packer::WrittenAnimSet written_;
  uint8_t* memory_;
};

/// One callback the recorder heard.
struct CallbackCall {
  zyn::AnimLayer* layer;
  uint32_t serial;
  const void* ownerData;
  uint32_t channel;
  uint32_t type;
  int32_t first;
  intptr_t second;
};

/// Records every event callback; `react` (when set) runs after each record.
struct CallbackRecorder {
  std::vector<CallbackCall> calls;
  std::function<void(const CallbackCall&)> react;

  static void Record(zyn::AnimLayer* layer, uint32_t serial, const void* ownerData, uint32_t channel, uint32_t type,
                     int32_t first, intptr_t second, void* user) {
    auto* self = static_cast<CallbackRecorder*>(user);
    self->calls.push_back({layer, serial, ownerData, channel, type, first, second});
    if (self->react) self->react(self->calls.back());
  }
  uint32_t Count(uint32_t type) const {
    uint32_t n = 0;
    for (const CallbackCall& call : calls) n += call.type == type ? 1 : 0;
    return n;
  }
};

/// An owning instance for the player: its set, default animation, place, a ragdoll when one
/// is given, and counts of the notices it received.
struct FakeAnimHooks final : zyn::AnimInstanceHooks {
  const zyn::AnimSetData* set = nullptr;
  uint16_t defaultId = 0;
  zyn::Vector3 position = {0.0f, 0.0f, 0.0f, 0.0f};
  zyn::Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  const zyn::AnimRagdollPose* ragdoll = nullptr;
  zyn::Vector3 placed = {0.0f, 0.0f, 0.0f, 0.0f};
  uint32_t transformMarks = 0;
  uint32_t animationChanges = 0;
  std::vector<std::pair<uint32_t, zyn::Vector4>> shaderValues;
  std::vector<zyn::Vector4> boneFloats;
  uint8_t boneFloatMask = 0;

  void MarkTransformChanged() override { ++transformMarks; }
  void AnimationChanged() override { ++animationChanges; }
  const zyn::AnimSetData* AnimationSet() override { return set; }
  uint16_t DefaultAnimationId() override { return defaultId; }
  zyn::Matrix RootMatrix() override {
    zyn::Matrix m;
    m.SetIdentity();
    return m;
  }
  zyn::Vector3 Position() override { return position; }
  zyn::Quaternion Rotation() override { return rotation; }
  bool RagdollPose(zyn::AnimRagdollPose* pose) override {
    if (ragdoll == nullptr) return false;
    *pose = *ragdoll;
    return true;
  }
  void PlaceFromRagdoll(const zyn::Vector3& at) override { placed = at; }
  void SetShaderValue(uint32_t slot, const zyn::Vector4& value) override { shaderValues.push_back({slot, value}); }
  void SetBoneFloats(const zyn::Vector4* perBone, uint32_t count, uint8_t mask) override {
    boneFloats.assign(perBone, perBone + count);
    boneFloatMask = mask;
  }
};

/// A chain skeleton and a component of `layers` layers over it.
struct LayeredRig {
  explicit LayeredRig(uint32_t bones, uint32_t layers = 1, zyn::AnimInstanceHooks* hooks = nullptr)
      : chain(bones), skeleton{chain.skeleton, {}, {}}, component(hooks, layers) {
    for (uint32_t i = 0; i < layers; ++i) component.GetLayer(i)->SetSkeleton(&skeleton);
  }
  zyn::AnimLayer& Layer(uint32_t i = 0) { return *component.GetLayer(i); }
  const zyn::AnimBoneTransform& Bone(uint32_t b) { return component.Pose()[b]; }

  ChainSkeleton chain;
  zyn::AnimLayerSkeleton skeleton;
  zyn::AnimComponent component;
};

}  // namespace test
