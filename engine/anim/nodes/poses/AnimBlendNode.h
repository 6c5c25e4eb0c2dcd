#pragma once
// "Blend": mixes its pose inputs with weights that its blend type computes every advance from
// one to three parameter inputs. Pose inputs come first, then the parameters. The weights and
// the position cache live in the instance's block.
//
// While bypassed (a listed component condition holds) the fallback pose input alone advances,
// answers and evaluates, unchanged.
#include <cstdint>
#include "engine/anim/graph/AnimPipelineNode.h"
#include "engine/core/Ptr32.h"
namespace zyn {
/// Parameter record of a Blend node; one never-dominant byte per pose input follows it.
struct BlendData {
  int32_t type;          // 0-22
  uint8_t looping;       // a phase passing 1 wraps, else holds at 1
  uint8_t pad0[3];
  float speed;           // multiplies the step handed to the inputs
  uint8_t synchronised;  // inputs play phase-locked to the blended duration
  uint8_t pad1[3];
  int32_t syncGroup;     // 0: none
  uint8_t bypass;
  int8_t fallback;       // pose input played while bypassed
  uint8_t conditionCount;
  uint8_t pad2;
  Ptr32<const int8_t> conditions;
  /// Byte per pose input: 1 = never the dominant input.
  const uint8_t* NeverDominant() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};
static_assert(sizeof(BlendData) == 28, "BlendData is a 28-byte record before its per-pose bytes");
class AnimBlendNode final : public AnimPipelineNode {
 public:
  static constexpr const char* kTypeName = "Blend";
  AnimBlendNode(AnimGraph* graph, const BlendData* data);
  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* duration) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  /// The per-instance block.
  struct State;

 private:
  /// The fallback input while a bypass condition holds, else null.
  AnimNodeLink* Bypass(AnimInstanceContext* ctx);
  /// Reads the parameter inputs and fills the weights.
  void ComputeWeights(AnimInstanceContext* ctx, State* state);
  const BlendData* data_;
  uint32_t poseCount_;
  uint32_t parameterCount_;
  uint32_t blockIndex_;
};
}  // namespace zyn
