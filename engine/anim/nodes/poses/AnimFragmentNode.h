#pragma once
// "Fragment": plays one clip of the object type's animation list. Its time runs in graph
// units (x100 of a frame); it loops or holds at the end, posts the data's loop and end event
// ids, and decodes its pose through the one clip decoder. What it remembers lives in the
// instance's block, so instances of one graph play independently.
#include <cstdint>
#include "engine/anim/graph/AnimPipelineNode.h"
#include "engine/core/Ptr32.h"
namespace zyn {
struct AnimClip;
struct AnimDecompressRequest;
struct Vector4;
/// Parameter record of a Fragment node.
struct FragmentData {
  uint16_t animation;            // index in the object type's animation list; kNoAnimation: none
  uint8_t looping;
  uint8_t unused;
  float rate;
  Ptr32<const uint32_t> loopEvents;
  Ptr32<const uint32_t> endEvents;
  uint32_t loopEventCount;
  uint32_t endEventCount;
  uint8_t eventPolicy;           // 0 always, 1 dominant branch only, 2 never
  uint8_t requestPolicy;         // 1: loop and end requests only on the dominant branch
  uint8_t pad[2];
  int32_t syncGroup;             // 0: none
};
static_assert(sizeof(FragmentData) == 32, "FragmentData is a 32-byte data record");
class AnimFragmentNode final : public AnimPipelineNode {
 public:
  static constexpr const char* kTypeName = "Fragment";
  static constexpr uint16_t kNoAnimation = 0xFFFF;
  AnimFragmentNode(AnimGraph* graph, const FragmentData* data);
  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* duration) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  /// Queues this frame's decode on the component's jobs once per update serial.
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  /// Poses every Fragment took from a queued decode since start (its output, or decoded here
  /// after taking it back from the workers, none of which had begun it).
  static uint32_t JobPosesTaken();
  /// The data's looping byte.
  bool IsLooping() const { return data_->looping != 0; }

 /// The per-instance block.
  struct State;

 private:
  const AnimClip* ClipOf(AnimInstanceContext* ctx) const;
  void AdvanceTime(AnimInstanceContext* ctx, State* state, const AnimAdvanceRecord& record);
  /// Queues the decode of the clip where it stands on the component's jobs (full weight,
  /// default ranges); nothing without jobs, for a one-frame clip or under three bones.
  void SubmitDecompression(AnimInstanceContext* ctx, State* state, uint32_t serial);
  /// Combines the queued decode into the pose when it is this frame's and serial's (waiting for
  /// it); false when the evaluation must decode inline, also when it took the decode back from
  /// the workers, none of which had begun it.
  bool TakeJobResult(AnimInstanceContext* ctx, State* state, const AnimEvaluateRecord& record,
                     Vector4* rootTranslation, Vector4* rootRotation) const;
  void DecodeInline(AnimInstanceContext* ctx, State* state, const AnimClip& clip, const AnimEvaluateRecord& record,
                    AnimDecompressRequest* request, Vector4* rootTranslation, Vector4* rootRotation) const;
  void AddRootMotion(State* state, const AnimClip& clip, const AnimEvaluateRecord& record, int32_t frame,
                     const Vector4& rootTranslation, const Vector4& rootRotation) const;
  bool Loops(const State& state) const;
  void ReachEnd(AnimInstanceContext* ctx, State* state, const AnimAdvanceRecord& record);
  /// Publishes position, duration and phase under the data's sync group key (none: nothing).
  void PublishSyncGroup(AnimInstanceContext* ctx, const AnimAdvanceRecord& record);
  void PostEvents(AnimInstanceContext* ctx, const State& state, const uint32_t* ids, uint32_t count) const;
  /// Fires the clip's events of a class (timed ones in [from, to)) as the event policy allows.
  void FireEvents(AnimInstanceContext* ctx, const State& state, uint32_t eventClass, float from, float to,
                  float weight, uint8_t recordFlags) const;
  const FragmentData* data_;
  uint32_t blockIndex_;
};
}  // namespace zyn
