#pragma once
// The state machine at the root of every graph (and in nested states): the builder fills
// its states' link tables, its transitions grouped by from-state, and its named outputs and
// inputs with their defaults. Per instance it keeps the current state and its time; a request
// (or a time query) tests the current state's transitions, follows chains through transient
// states and takes the chain, directly or through its embedded blender.
//
//   zyn::AnimStateGraph* root = static_cast<zyn::AnimStateGraph*>(graph->Root());
//   root->Activate(ctx);  root->HandleRequest(ctx, eventId, 0, nullptr);

#include <cstdint>

#include "engine/anim/graph/AnimInterpNode.h"
#include "engine/anim/graph/AnimPoseNode.h"
#include "engine/anim/graph/states/AnimStateTransition.h"
#include "engine/anim/graph/IAnimGraphNode.h"

namespace zyn {

class AnimStateResetTransitionsEventListener;
class AnimTransitionTimeStack;
struct AnimStateData;
struct AnimStateGraphData;

/// Notifications the state graph sends through its component.
inline constexpr uint32_t kAnimNotifyChainTaken = 5;     // data: the chain's first transition
inline constexpr uint32_t kAnimNotifyTransitionTaking = 6;  // data: the first transition
inline constexpr uint32_t kAnimNotifyStateGraphActivated = 7;
inline constexpr uint32_t kAnimNotifyStateGraphDeactivated = 8;
inline constexpr uint32_t kAnimNotifyStateEntered = 11;  // data: AnimStateChange
inline constexpr uint32_t kAnimNotifyStateLeaving = 12;  // data: AnimStateChange
inline constexpr uint32_t kAnimNotifyStateEnded = 13;    // data: the state graph; before the end events

/// A state entered or left, with the first transition of the chain (null on (de)activation).
struct AnimStateChange {
  IAnimGraphNode* node;
  AnimStateTransition* transition;
};

class AnimStateGraph : public IAnimGraphNode {
 public:
  /// Where a state's transitions are: its fallback and its ordered run.
  struct StateTransitions {
    AnimStateTransition* special;
    AnimStateTransition** run;
    uint32_t runLength;
  };
  /// The instance's block.
  struct Block {
    AnimNodeLink output;
    IAnimGraphNode* currentNode;
    AnimStateTransition* currentTransition;  // first transition of the last taken chain
    const AnimStateData* currentState;
    uint32_t stateIndex;
    float stateTime;  // graph time units; negative during a blend's lead-in
    int32_t lastAdvanceSerial;
    AnimStateResetTransitionsEventListener* resetListener;  // owned, while active
    uint32_t captureSlot;  // the capture node holding the latest frozen pose
    uint8_t active;
    uint8_t endEventsSent;  // this visit of the state sent its end events
    TypedValue* outputValues;  // game heap, one per named output, while active
    uint8_t blending;
  };

  AnimStateGraph(AnimGraph* graph, const AnimStateGraphData* data);
  /// Releases the symbol references of its names.
  ~AnimStateGraph() override;

  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint32_t GetInputCount() const override { return inputCount_; }
  uint32_t GetOutputCount() const override { return outputCount_; }
  /// The instance's output link.
  AnimNodeLink* GetInputLink(AnimInstanceContext* ctx, uint32_t input) override;
  /// Input links are ignored.
  void SetInputLink(AnimInstanceContext*, uint32_t, const AnimNodeLink*) override {}
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  /// The default of the named output.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
  const void* GetStateLink() const override { return stateLink_; }
  void SetStateLink(const void* settings) override { stateLink_ = settings; }

  // Filled by the builder.
  /// Stores the named outputs then inputs (ids referenced here) with their defaults.
  void SetNames(const uint16_t* names, const TypedValue* defaults, uint32_t outputCount, uint32_t inputCount);
  void SetStates(AnimNodeLinks* stateLinks, uint32_t stateCount) {
    stateLinks_ = stateLinks;
    stateCount_ = stateCount;
  }
  void SetTransitions(AnimStateTransition* transitions, uint32_t count, StateTransitions* index) {
    transitions_ = transitions;
    transitionCount_ = count;
    stateTransitions_ = index;
  }
  void SetInitialNode(IAnimGraphNode* node) { initialNode_ = node; }

  const AnimStateGraphData* Data() const { return data_; }
  /// The instance's current state index and state time (graph units).
  uint32_t CurrentStateIndex(AnimInstanceContext* ctx) const;
  float StateTime(AnimInstanceContext* ctx) const;
  /// Frees the instance's transition blocks (and their listeners) and resets them afresh.
  void RestartTransitions(AnimInstanceContext* ctx);
  /// The current state's settings block, or null when no state record is current.
  const uint8_t* GetCurrentStateSettings(AnimInstanceContext* ctx) const;
  IAnimGraphNode* InitialNode() const { return initialNode_; }
  uint32_t StateCount() const { return stateCount_; }
  const AnimNodeLinks& StateLinks(uint32_t state) const { return stateLinks_[state]; }
  uint32_t TransitionCount() const { return transitionCount_; }
  const AnimStateTransition& Transition(uint32_t i) const { return transitions_[i]; }
  const StateTransitions& TransitionsOf(uint32_t state) const { return stateTransitions_[state]; }
  uint32_t OutputCount() const { return outputCount_; }
  uint32_t InputCount() const { return inputCount_; }
  /// Symbol id of named output i, and of named input i.
  uint16_t OutputName(uint32_t i) const { return names_[i]; }
  uint16_t InputName(uint32_t i) const { return names_[outputCount_ + i]; }
  const TypedValue& OutputDefault(uint32_t i) const { return defaults_[i]; }
  const TypedValue& InputDefault(uint32_t i) const { return defaults_[outputCount_ + i]; }
  uint32_t BlockIndex() const { return blockIndex_; }
  /// The node capture slot i freezes poses into (0 or 1), and the start-pose node.
  const AnimPoseNode& CaptureNode(uint32_t i) const { return capture_[i]; }
  const AnimPoseNode& StartPoseNode() const { return startPose_; }

 private:
  /// The node the instance's output runs through, or null before activation.
  IAnimGraphNode* Current(AnimInstanceContext* ctx) const;
  /// The index of the state whose root is `node` (StateCount() when none).
  uint32_t StateIndexOf(const IAnimGraphNode* node) const;
  void EnterState(Block* block, IAnimGraphNode* node);
  /// Tests the current state's transitions and takes the chain that passes; true when taken.
  bool EvaluateTransitions(AnimInstanceContext* ctx, const AnimQueryRecord& query, uint32_t event,
                           const AnimBlendParams* override);
  /// The first passing transition of a state, else its fallback, else null.
  AnimStateTransition* ChooseTransition(AnimInstanceContext* ctx, Block* block, uint32_t state, uint32_t event);
  bool TakeChain(AnimInstanceContext* ctx, Block* block, AnimStateTransition* first, IAnimGraphNode* target,
                 const AnimBlendParams* override, bool idleAtEntry, bool outgoingSide);
  /// The nodes on output links 1 and up of a state (none for a nested state graph).
  template <class Operation>
  void ForSecondaryOutputs(uint32_t state, Operation operation) const;
  /// Hands the settings block the node links to (its root modes) to the component.
  void ApplyStateSettings(AnimInstanceContext* ctx, const IAnimGraphNode* node) const;
  /// Advances a group state's secondary outputs and stores their bound values on the component.
  void PublishNamedOutputs(AnimInstanceContext* ctx, const Block* block, const AnimAdvanceRecord& record);
  /// The link of the current state that named output `pin` reads, or null.
  const AnimNodeLink* FindOutputLink(const Block* block, uint32_t pin) const;
  /// Ends a blend or the old state and starts the new state at once.
  void TakeDirect(AnimInstanceContext* ctx, Block* block, IAnimGraphNode* old, float phase, bool holdNew);
  /// Blends from the old pose (running, frozen or the running blend's) into the new state.
  void TakeBlend(AnimInstanceContext* ctx, Block* block, AnimStateTransition* first, IAnimGraphNode* old,
                 const AnimBlendParams& params, float phase, bool holdOld);
  /// Starts the current state's node and its secondary outputs at `time`.
  void StartState(AnimInstanceContext* ctx, const Block* block, float time);
  /// Evaluates `source` once into a capture (or start-pose) node, which then holds that pose.
  void Capture(AnimInstanceContext* ctx, AnimPoseNode* node, IAnimGraphNode* source) const;
  AnimPoseNode* CurrentCapture(const Block* block) { return &capture_[block->captureSlot]; }
  void FinishCompletedBlend(AnimInstanceContext* ctx, Block* block);
  /// Once per state visit, when the output reaches its end: notification 13 and the state's end events.
  void SendEndEvents(AnimInstanceContext* ctx, Block* block);
  void Notify(AnimInstanceContext* ctx, uint32_t kind, void* data) const;
  /// While blending, the current transition's duration on the component's stack; null when not pushed.
  AnimTransitionTimeStack* PushTransitionTime(AnimInstanceContext* ctx, const Block* block) const;

  AnimInterpNode blender_;
  AnimPoseNode startPose_;
  AnimPoseNode capture_[2];

  const AnimStateGraphData* data_;
  AnimNodeLinks* stateLinks_ = nullptr;
  uint32_t stateCount_ = 0;
  AnimStateTransition* transitions_ = nullptr;
  uint32_t transitionCount_ = 0;
  StateTransitions* stateTransitions_ = nullptr;
  const uint16_t* names_ = nullptr;
  const TypedValue* defaults_ = nullptr;
  uint32_t outputCount_ = 0;
  uint32_t inputCount_ = 0;
  IAnimGraphNode* initialNode_ = nullptr;
  const void* stateLink_ = nullptr;
  uint32_t blockIndex_;
};

}  // namespace zyn
