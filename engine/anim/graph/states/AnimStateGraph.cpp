/*
 * Runs a state machine as one node of an animation graph: it picks transitions, follows chains
 * through transient states and forwards time, pose and value calls to the node now giving the
 * output. Per-instance data sits in a Block found through the context, while the node holds the
 * shared description. In the block, currentNode is the state last entered and output is what
 * plays: that state, the blender or a held capture. Transitions are tested in GetTimeRemaining,
 * HandleRequest and, for a transient first state, Activate; Advance and Evaluate work on the
 * output already chosen.
 */
#include "engine/anim/graph/states/AnimStateGraph.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/states/AnimStateGraphListeners.h"
#include "engine/anim/graph/states/AnimTransitionConditions.h"
#include "engine/anim/graph/states/AnimTransitionTimeStack.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"
#include "engine/core/symbols/SymbolManager.h"

namespace zyn {

namespace {

void InitStateGraphBlock(void* memory) {
  auto* block = new (memory) AnimStateGraph::Block{};
  // With 0 here, a first update of serial 0 would look like one already done and Advance would
  // skip it.
  block->lastAdvanceSerial = -1;
}

// Frees what the block owns, the listener and the output array. Both pointers are cleared, so
// running it again on the same block does nothing.
void ReleaseStateGraphBlock(void* memory) {
  auto* block = static_cast<AnimStateGraph::Block*>(memory);
  delete block->resetListener;
  block->resetListener = nullptr;
  if (block->outputValues != nullptr) GameHeap().Free(block->outputValues);
  block->outputValues = nullptr;
}

/// The blend values a transition's record gives.
AnimBlendParams RecordBlend(const AnimTransitionData& record) {
  return {record.blend.freeze, record.blend.startPose, record.blend.startTime, record.blend.duration,
          record.blend.curve, 0};
}

/// A taken transition's variable actions: set, clear or toggle truth values of the instance.
/// Without a named-value table (or component) the actions are skipped.
void ApplyVariableActions(AnimComponentAccess* component, const AnimTransitionData& record) {
  if (component == nullptr || record.variableActionCount == 0) return;
  const auto* actions = static_cast<const AnimVariableAction*>(record.variableActions.Get());
  for (uint32_t i = 0; i < record.variableActionCount; ++i) {
    const AnimVariableAction& action = actions[i];
    bool value = action.operation == AnimVariableAction::kSetTrue;
    // Operations above kSetFalse toggle: the stored value is read as a truth value and its
    // opposite written back.
    if (action.operation > AnimVariableAction::kSetFalse) {
      value = !component->GetNamedValue(action.name, TypedValue::kBool).ToBool();
    }
    if (!component->SetNamedValue(action.name, TypedValue::Bool(value ? 1 : 0))) return;
  }
}

/// A bound truncated toward zero; values beyond the integers are clamped to them.
int32_t TruncatedBound(float value) {
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  // NaN is the one value unequal to itself. It and the out-of-range values are caught before the
  // cast, which C++ leaves undefined for them. So -2.7 gives -2 and 3e9 gives 2147483520.
  if (value != value) return 0;
  if (value <= -kLimit) return -static_cast<int32_t>(kLimit);
  if (value >= kLimit) return static_cast<int32_t>(kLimit);
  return static_cast<int32_t>(value);
}

/// A whole number in [lo, hi] from the high word of the gameplay stream; hi below lo gives lo.
int32_t DrawWholeNumber(int32_t lo, int32_t hi) {
  Random& random = GlobalRandom();
  // Drawn before the range test, so the shared stream moves on by one step even when the range is
  // empty.
  random.Next();
  if (hi < lo) return lo;
  // Computed in 64 bits because hi - lo can exceed an int32_t. For lo -2 and hi 3 the span is 6; a
  // high word of 20 gives offset 2 and the result 0.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo + 1);
  // A span of 2^32 wraps to 0: every value is in range.
  const uint32_t offset = span == 0 ? random.high : random.high % span;
  return static_cast<int32_t>(static_cast<uint32_t>(lo) + offset);
}

/// A transient state's random assignments, stored as float named values of the instance.
/// Without a named-value table (or component) they are skipped.
void ApplyRandomAssignments(AnimComponentAccess* component, const AnimStateData& state) {
  if (component == nullptr || state.content.Word() == 0) return;
  const auto& assignments = *static_cast<const AnimRandomAssignments*>(state.content.Get());
  for (uint32_t i = 0; i < assignments.count; ++i) {
    const AnimRandomAssignment& entry = assignments.entries[i];
    float value;
    if (entry.integer != 0) {
      value = static_cast<float>(DrawWholeNumber(TruncatedBound(entry.minimum), TruncatedBound(entry.maximum)));
    } else {
      value = RandomFloatInRange(entry.minimum, entry.maximum);
    }
    if (!component->SetNamedValue(entry.name, TypedValue::Float(value))) return;
  }
}

/// Bytes 14 and 15 of a state's settings block: its root translation and rotation modes.
constexpr uint32_t kRootTranslationModeByte = 14;
constexpr uint32_t kRootRotationModeByte = 15;

/// How close to its length an output counts as at its end.
constexpr float kEndOfStateTolerance = 1.1920929e-7f;

/// The phase of a transition taken without sync.
constexpr float kNoSync = -1.0f;

/// The old state's phase after the blend's duration (frames), for the new state to start at:
/// past the end it wraps or holds at 1. No sync when the old state has no usable length.
float SyncedPhase(AnimInstanceContext* ctx, IAnimGraphNode* old, float duration, bool wrap) {
  float position = 0.0f;
  float length = kAnimTimeUnlimited;
  old->GetPlaybackPosition(ctx, {0, 0, -1, 0}, &position, &length);
  // Written as a negated test so that a NaN length is refused too.
  if (!(length > 0.0f) || length >= kAnimTimeUnlimited || position >= kAnimTimeUnlimited) return kNoSync;
  // With position 30, length 40 and a blend worth 20 units, the phase is 1.25, which wraps to 0.25
  // or holds at 1.
  const float phase = (position + duration * kAnimGraphUnitsPerFrame) / length;
  if (phase <= 1.0f) return phase;
  return wrap ? std::fmod(phase, 1.0f) : 1.0f;
}

}  // namespace

AnimStateGraph::AnimStateGraph(AnimGraph* graph, const AnimStateGraphData* data)
    : IAnimGraphNode(graph),
      blender_(graph),
      startPose_(graph),
      capture_{AnimPoseNode(graph), AnimPoseNode(graph)},
      data_(data),
      blockIndex_(
          graph->ReserveInstanceBlock(sizeof(Block), &InitStateGraphBlock, &ReleaseStateGraphBlock, "StateGraph")) {
  graph->ListForDestruction(this);
}

AnimStateGraph::~AnimStateGraph() {
  for (uint32_t i = 0; i < outputCount_ + inputCount_; ++i) GetSymbolManager().Release(names_[i]);
}

// Keeps the two arrays by pointer, so they must outlive the node. Names hold the outputs first and
// then the inputs; each gets a symbol reference here that the destructor gives back.
void AnimStateGraph::SetNames(const uint16_t* names, const TypedValue* defaults, uint32_t outputCount,
                              uint32_t inputCount) {
  names_ = names;
  defaults_ = defaults;
  outputCount_ = outputCount;
  inputCount_ = inputCount;
  for (uint32_t i = 0; i < outputCount + inputCount; ++i) GetSymbolManager().AddRef(names[i]);
}

// Gives the node that plays, which during a blend is the blender and not the state entered last.
IAnimGraphNode* AnimStateGraph::Current(AnimInstanceContext* ctx) const {
  return AnimBlock<Block>(ctx, blockIndex_)->output.node;
}

uint32_t AnimStateGraph::CurrentStateIndex(AnimInstanceContext* ctx) const {
  return AnimBlock<Block>(ctx, blockIndex_)->stateIndex;
}

float AnimStateGraph::StateTime(AnimInstanceContext* ctx) const {
  return AnimBlock<Block>(ctx, blockIndex_)->stateTime;
}

const uint8_t* AnimStateGraph::GetCurrentStateSettings(AnimInstanceContext* ctx) const {
  const AnimStateData* state = AnimBlock<Block>(ctx, blockIndex_)->currentState;
  return state != nullptr ? state->settings : nullptr;
}

// A state is known by the node of its first output. When no state matches, the result is
// stateCount_, one past the last index, which callers test for before indexing.
uint32_t AnimStateGraph::StateIndexOf(const IAnimGraphNode* node) const {
  for (uint32_t i = 0; i < stateCount_; ++i) {
    if (stateLinks_[i].outputCount != 0 && stateLinks_[i].outputs[0].node == node) return i;
  }
  return stateCount_;
}

// Bookkeeping alone: it neither activates nor starts the node. The three fields change together so
// that stateIndex and currentState agree, with a null currentState when the node belongs to no
// state.
void AnimStateGraph::EnterState(Block* block, IAnimGraphNode* node) {
  block->currentNode = node;
  block->stateIndex = StateIndexOf(node);
  block->currentState = block->stateIndex < stateCount_ ? &data_->states[block->stateIndex] : nullptr;
}

void AnimStateGraph::Notify(AnimInstanceContext* ctx, uint32_t kind, void* data) const {
  if (ctx->component != nullptr) ctx->component->Notify(kind, data, 0);
}

// Makes the running blend's duration available while the caller works on its output node. A
// non-null result means one entry was pushed and the caller must pop it; null means there is
// nothing to pop.
AnimTransitionTimeStack* AnimStateGraph::PushTransitionTime(AnimInstanceContext* ctx, const Block* block) const {
  if (block->blending == 0 || block->currentTransition == nullptr || ctx->component == nullptr) return nullptr;
  AnimTransitionTimeStack* stack = ctx->component->TransitionTimes();
  if (stack != nullptr) stack->Push(block->currentTransition->record->blend.duration);
  return stack;
}

void AnimStateGraph::Activate(AnimInstanceContext* ctx) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  if (block->active != 0) return;
  EnterState(block, initialNode_);
  block->output = {initialNode_, 0};
  Notify(ctx, kAnimNotifyStateGraphActivated, this);
  ResetAnimTransitions(ctx, transitions_, transitionCount_);
  // A transient first state is not started itself: its transitions are followed at once. The
  // override has duration 0, so unless a transition has a pending blend of its own, the final
  // state is entered directly.
  if (initialNode_ != nullptr && initialNode_->IsTransientStateNode()) {
    const AnimBlendParams immediate{1, 0, 0.0f, 0.0f, nullptr, 0};
    EvaluateTransitions(ctx, {0, 0, -1, 0}, 0, &immediate);
  } else {
    AnimStateChange entered{initialNode_, nullptr};
    Notify(ctx, kAnimNotifyStateEntered, &entered);
    ApplyStateSettings(ctx, initialNode_);
    if (initialNode_ != nullptr) initialNode_->Activate(ctx);
    block->stateTime = 0.0f;
    block->blending = 0;
  }
  block->active = 1;
  // Uses the block's index and not the initial state's, since a chain may have moved on to another
  // state by now.
  ForSecondaryOutputs(block->stateIndex, [ctx](IAnimGraphNode* node) { node->Activate(ctx); });
  // The array is allocated once for the life of the block and refilled from the defaults on every
  // activation; the block's release function frees it.
  if (outputCount_ != 0 && block->outputValues == nullptr) {
    block->outputValues = static_cast<TypedValue*>(GameHeap().Alloc(sizeof(TypedValue) * outputCount_, kMemMisc));
  }
  for (uint32_t i = 0; i < outputCount_; ++i) block->outputValues[i] = defaults_[i];
  block->endEventsSent = 0;
  if (ctx->component != nullptr) {
    delete block->resetListener;
    block->resetListener = new AnimStateResetTransitionsEventListener(ctx->component->EventInstanceId(), this, ctx);
  }
}

// Drops what the transitions have stored for this instance and sets them up again at once, because
// the graph stays active, unlike in Deactivate.
void AnimStateGraph::RestartTransitions(AnimInstanceContext* ctx) {
  for (uint32_t i = 0; i < transitionCount_; ++i) ctx->ReleaseBlock(transitions_[i].blockIndex);
  ResetAnimTransitions(ctx, transitions_, transitionCount_);
}

void AnimStateGraph::Deactivate(AnimInstanceContext* ctx) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  if (block->active == 0) return;
  AnimStateChange left{block->currentNode, nullptr};
  Notify(ctx, kAnimNotifyStateLeaving, &left);
  if (block->output.node != nullptr) block->output.node->Deactivate(ctx);
  // After a transition into a pose-holding state the output is the capture, so the call above did
  // not reach the state's own node.
  if (block->currentState != nullptr && block->currentState->holdPose != 0 && block->currentNode != nullptr) {
    block->currentNode->Deactivate(ctx);
  }
  block->active = 0;
  Notify(ctx, kAnimNotifyStateGraphDeactivated, this);
  block->blending = 0;
  // Unlinks both inputs so that the blender keeps no pointer to nodes of the run that ends here.
  const AnimNodeLink none{nullptr, 0};
  blender_.SetInputLink(ctx, 0, &none);
  blender_.SetInputLink(ctx, 1, &none);
  ForSecondaryOutputs(block->stateIndex, [ctx](IAnimGraphNode* node) { node->Deactivate(ctx); });
  // The next activation starts every transition afresh (random thresholds drawn anew); the
  // blocks' release functions delete the listeners.
  for (uint32_t i = 0; i < transitionCount_; ++i) ctx->ReleaseBlock(transitions_[i].blockIndex);
  ctx->ReleaseBlock(blender_.BlockIndex());
  ctx->ReleaseBlock(startPose_.BlockIndex());
  ctx->ReleaseBlock(capture_[0].BlockIndex());
  ctx->ReleaseBlock(capture_[1].BlockIndex());
  // Must come last: `block` points into this memory, and the steps above still read it.
  ctx->ReleaseBlock(blockIndex_);
}

// Goes to the state's node and not to the output, so a running blend is not restarted. Clearing
// the mark lets the state report its end again.
void AnimStateGraph::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  block->endEventsSent = 0;
  if (IAnimGraphNode* node = block->currentNode) node->Start(ctx, record, startTime);
  ForSecondaryOutputs(block->stateIndex,
                      [&](IAnimGraphNode* node) { node->Start(ctx, record, startTime); });
}

float AnimStateGraph::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  if (block->active == 0) {
    return initialNode_ != nullptr ? initialNode_->GetTimeRemaining(ctx, record) : kAnimTimeUnlimited;
  }
  // Event 0 tests for event-less transitions, with no blend override. The output node is fetched
  // only afterwards, because a taken transition or a finished blend may replace it.
  EvaluateTransitions(ctx, record, 0, nullptr);
  FinishCompletedBlend(ctx, block);
  IAnimGraphNode* node = block->output.node;
  return node != nullptr ? node->GetTimeRemaining(ctx, record) : kAnimTimeUnlimited;
}

// The two outputs get defaults first, so without a node the answer is position 0 and unlimited
// length, which SyncedPhase and SendEndEvents treat as having no end.
void AnimStateGraph::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                         float* length) {
  *position = 0.0f;
  *length = kAnimTimeUnlimited;
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  IAnimGraphNode* node = block->active != 0 ? block->output.node : initialNode_;
  if (node != nullptr) node->GetPlaybackPosition(ctx, record, position, length);
}

void AnimStateGraph::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  const auto serial = static_cast<int32_t>(record.updateSerial);
  // A second call with the same serial does nothing; otherwise a node reached twice in one update
  // would add the step twice.
  if (serial == block->lastAdvanceSerial) return;
  block->lastAdvanceSerial = serial;
  block->stateTime += record.step;
  if (block->blending != 0 && ctx->component != nullptr) ctx->component->MarkTransformsChanged();
  AnimTransitionTimeStack* pushed = PushTransitionTime(ctx, block);
  if (block->output.node != nullptr) {
    // Moves the output before the two calls below, so that the end test sees the new position and
    // the published values belong to this update.
    block->output.node->Advance(ctx, record);
    SendEndEvents(ctx, block);
    PublishNamedOutputs(ctx, block, record);
  }
  if (pushed != nullptr) pushed->Pop();
}

// Reports the end once per stay in a state: the mark is cleared by Activate, Start and TakeChain.
void AnimStateGraph::SendEndEvents(AnimInstanceContext* ctx, Block* block) {
  const AnimStateData* state = block->currentState;
  if (state == nullptr || state->sendEndEvents == 0 || block->endEventsSent != 0) return;
  float position = 0.0f;
  float length = kAnimTimeUnlimited;
  block->output.node->GetPlaybackPosition(ctx, {0, 0, -1, 0}, &position, &length);
  // An unlimited length has no end. With length 2, position 1.9 sends nothing while 2, or anything
  // past it, does.
  if (length >= kAnimTimeUnlimited || length - position > kEndOfStateTolerance) return;
  Notify(ctx, kAnimNotifyStateEnded, this);
  block->endEventsSent = 1;
  EventManager* events = GetEventManager();
  if (events == nullptr || state->endEventCount == 0) return;
  const auto* entries = static_cast<const AnimStateEndEvent*>(state->endEvents.Get());
  for (uint32_t i = 0; i < state->endEventCount; ++i) {
    const AnimStateEndEvent& entry = entries[i];
    const char* text = entry.text.Get();
    Instance* target = entry.target == 0 ? ctx->owner : static_cast<Instance*>(ctx->user);
    // The size counts the text's closing zero, so the receiver gets a complete C string; without
    // text it is 0.
    events->Send(entry.name.Word() != 0 ? MakeEventId(entry.name.Get()) : 0, target,
                 text != nullptr ? static_cast<int32_t>(std::strlen(text) + 1) : 0, text, 0);
  }
}

void AnimStateGraph::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (IAnimGraphNode* node = Current(ctx)) node->OnComponentFlagsChanged(ctx);
}

void AnimStateGraph::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  IAnimGraphNode* node = block->output.node;
  if (node == nullptr) return;
  AnimTransitionTimeStack* pushed = PushTransitionTime(ctx, block);
  // Sent before each evaluation, so a node that has become the output since the last one has
  // received it too.
  node->OnComponentFlagsChanged(ctx);
  node->Evaluate(ctx, record);
  if (pushed != nullptr) pushed->Pop();
}

// Ignores the index and gives the output link inside the block; the pointer is good until that
// block is released.
AnimNodeLink* AnimStateGraph::GetInputLink(AnimInstanceContext* ctx, uint32_t) {
  return &AnimBlock<Block>(ctx, blockIndex_)->output;
}

uint8_t AnimStateGraph::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  // A request can arrive before Activate. The initial state is then entered without being
  // activated, so that its transitions can be tested.
  if (block->currentNode == nullptr) {
    EnterState(block, initialNode_);
    block->output = {initialNode_, 0};
  }
  // This graph's transitions come first, with the payload read as blend values; the current state
  // gets the request only if none was taken. A nested graph therefore sees just what the outer one
  // left.
  if (EvaluateTransitions(ctx, {0, 0, -1, 0}, request, static_cast<const AnimBlendParams*>(payload))) return 1;
  IAnimGraphNode* node = block->currentNode;
  return node != nullptr ? node->HandleRequest(ctx, request, argument, payload) : 0;
}

// Evaluates the pin's link into the stored value and returns a copy. When the current state has no
// link for the pin, the stored value stands, so the last value of an earlier state is kept. Before
// the array exists the default is given, and an unknown pin gives 0.
TypedValue* AnimStateGraph::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin >= outputCount_) {
    *out = TypedValue::Float(0.0f);
    return out;
  }
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  if (block->outputValues == nullptr) {
    *out = defaults_[pin];
    return out;
  }
  const AnimNodeLink* link = FindOutputLink(block, pin);
  if (link != nullptr && link->node != nullptr) EvaluateLinkValue(&block->outputValues[pin], *link, ctx);
  *out = block->outputValues[pin];
  return out;
}

// Finds the pin by name, since states may order their outputs differently: by pin name in a group,
// by output name in a nested graph. A state of another kind answers any pin with its first output.
// The returned index pairs with the state's links, hence both counts bound the loops.
const AnimNodeLink* AnimStateGraph::FindOutputLink(const Block* block, uint32_t pin) const {
  const AnimStateData* state = block->currentState;
  if (state == nullptr) return nullptr;
  const AnimNodeLinks& links = stateLinks_[block->stateIndex];
  const uint16_t name = names_[pin];
  if (state->kind == AnimStateData::kGroup) {
    const auto* group = static_cast<const AnimNodeGroupData*>(state->content.Get());
    for (uint32_t i = 0; group != nullptr && i < group->outputCount && i < links.outputCount; ++i) {
      if (group->outputs[i].pinName == name) return &links.outputs[i];
    }
    return nullptr;
  }
  if (state->kind == AnimStateData::kStateGraph && links.outputCount != 0) {
    const auto* nested = static_cast<const AnimStateGraph*>(links.outputs[0].node);
    for (uint32_t i = 0; nested != nullptr && i < nested->OutputCount() && i < links.outputCount; ++i) {
      if (nested->OutputName(i) == name) return &links.outputs[i];
    }
    return nullptr;
  }
  return links.outputCount != 0 ? &links.outputs[0] : nullptr;
}

template <class Operation>
void AnimStateGraph::ForSecondaryOutputs(uint32_t state, Operation operation) const {
  // The first test also covers the no-state index that StateIndexOf gives.
  if (state >= stateCount_ || data_->states[state].kind == AnimStateData::kStateGraph) return;
  const AnimNodeLinks& links = stateLinks_[state];
  // Output 0 is the state's main node, which callers handle themselves, so the loop starts at 1.
  for (uint32_t i = 1; i < links.outputCount; ++i) {
    if (links.outputs[i].node != nullptr) operation(links.outputs[i].node);
  }
}

void AnimStateGraph::ApplyStateSettings(AnimInstanceContext* ctx, const IAnimGraphNode* node) const {
  if (node == nullptr || ctx->component == nullptr) return;
  const auto* settings = static_cast<const uint8_t*>(node->GetStateLink());
  if (settings == nullptr) return;
  ctx->component->ApplyRootModes(settings[kRootTranslationModeByte], settings[kRootRotationModeByte]);
}

void AnimStateGraph::PublishNamedOutputs(AnimInstanceContext* ctx, const Block* block,
                                         const AnimAdvanceRecord& record) {
  const AnimStateData* state = block->currentState;
  if (state == nullptr || state->kind != AnimStateData::kGroup) return;
  const auto* group = static_cast<const AnimNodeGroupData*>(state->content.Get());
  const AnimNodeLinks& links = stateLinks_[block->stateIndex];
  // Starts at 1 because Advance has already moved output 0.
  for (uint32_t i = 1; group != nullptr && i < links.outputCount && i < group->outputCount; ++i) {
    const AnimNodeLink& link = links.outputs[i];
    // Comes before the binding test, so an output with no bound name still moves on.
    if (link.node != nullptr) link.node->Advance(ctx, record);
    const AnimValueDecl& declaration = group->outputs[i];
    if (declaration.boundName == 0 || ctx->component == nullptr) continue;
    // Stands as the published value when the output has no node.
    TypedValue value = TypedValue::Make(declaration.kind, declaration.defaultPayload);
    if (link.node != nullptr) EvaluateLinkValue(&value, link, ctx);
    ctx->component->SetNamedValue(declaration.boundName, value);
  }
}

// Tests the state's transitions in order and gives the first that passes, so the order is their
// priority. If none does, `special` is returned untested and may be null. Position and length come
// from what plays now, even when `state` is a later link of a chain.
AnimStateTransition* AnimStateGraph::ChooseTransition(AnimInstanceContext* ctx, Block* block, uint32_t state,
                                                      uint32_t event) {
  if (state >= stateCount_) return nullptr;
  AnimConditionInputs in{block->stateTime, 0.0f, kAnimTimeUnlimited, ctx->component};
  if (block->output.node != nullptr) {
    block->output.node->GetPlaybackPosition(ctx, {0, 0, -1, 0}, &in.position, &in.length);
  }
  const StateTransitions& transitions = stateTransitions_[state];
  for (uint32_t i = 0; i < transitions.runLength; ++i) {
    AnimStateTransition* transition = transitions.run[i];
    auto* instance = AnimBlock<AnimTransitionInstance>(ctx, transition->blockIndex);
    if (TestTransition(*transition->record, event, in, instance)) return transition;
  }
  return transitions.special;
}

// Follows transitions until a state that is not transient is reached, then hands over to
// TakeChain. For A to T to B with T transient, the first pass picks A-T, the second makes T's
// random assignments and picks T-B, and B is entered with the blend of A-T. The playing state is
// left alone until TakeChain.
bool AnimStateGraph::EvaluateTransitions(AnimInstanceContext* ctx, const AnimQueryRecord& query, uint32_t event,
                                         const AnimBlendParams* override) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  // Read before the loop, which sets currentTransition on its first link.
  const bool idleAtEntry = block->currentTransition == nullptr;
  uint32_t state = block->stateIndex;
  AnimStateTransition* first = nullptr;
  IAnimGraphNode* target = nullptr;
  // A chain visits each state at most once when it ends; more steps than states is a cycle
  // of transient states that would never end.
  IAnimGraphNode* candidate = block->currentNode;
  for (uint32_t steps = 0;; ++steps) {
    // With 3 states, passes 0 to 3 may run and the next one gives up.
    if (steps > stateCount_) {
      Log("AnimStateGraph: a chain of transient states cycles from state %u; no transition taken",
          block->stateIndex);
      return false;
    }
    // Comes before the choice, so that the transient state's own conditions can test the values
    // just drawn.
    if (candidate != nullptr && candidate->IsTransientStateNode() && state < stateCount_) {
      ApplyRandomAssignments(ctx->component, data_->states[state]);
    }
    AnimStateTransition* chosen = ChooseTransition(ctx, block, state, event);
    if (chosen == nullptr) break;
    target = chosen->toNode;
    candidate = target;
    state = chosen->record->toState;
    if (first == nullptr) {
      first = chosen;
      block->currentTransition = chosen;
    }
    event = 0;  // later links of a chain fire only as event-less transitions
    // Done link by link, so that conditions of the next link can already see the changed values.
    ApplyVariableActions(ctx->component, *chosen->record);
    if (target == nullptr || !target->IsTransientStateNode()) break;
  }
  // False when no transition passed or the chain stopped at a transient state, which cannot be
  // played.
  if (target == nullptr || target->IsTransientStateNode()) return false;
  return TakeChain(ctx, block, first, target, override, idleAtEntry, query.outgoingSide != 0);
}

// Notices the step from blending to done by comparing the blender with the block's mark. The
// source is then deactivated, the state's node replaces the blender as output, and the captures
// are let go. The mark is refreshed in every case, because TakeDirect and TakeBlend decide by it.
void AnimStateGraph::FinishCompletedBlend(AnimInstanceContext* ctx, Block* block) {
  const bool blending = blender_.IsBlending(ctx);
  if (block->blending != 0 && !blending) {
    AnimNodeLink* from = blender_.GetInputLink(ctx, 0);
    if (from->node != nullptr) from->node->Deactivate(ctx);
    block->output = {block->currentNode, 0};
    capture_[0].Deactivate(ctx);
    capture_[1].Deactivate(ctx);
    startPose_.Deactivate(ctx);
  }
  block->blending = blending ? 1 : 0;
}

// Moves from the old state to the target: settles the blend values, refuses some moves back into
// the same state, switches the bookkeeping and sends the notifications, then leaves the nodes to
// TakeDirect or TakeBlend. What concerns the old state must be read before EnterState, which
// replaces currentNode and currentState.
bool AnimStateGraph::TakeChain(AnimInstanceContext* ctx, Block* block, AnimStateTransition* first,
                               IAnimGraphNode* target, const AnimBlendParams* override, bool idleAtEntry,
                               bool outgoingSide) {
  IAnimGraphNode* old = block->currentNode;
  block->endEventsSent = 0;
  first->finalNode = target;
  Notify(ctx, kAnimNotifyChainTaken, first);
  auto* instance = AnimBlock<AnimTransitionInstance>(ctx, first->blockIndex);
  AnimBlendParams params = RecordBlend(*first->record);
  bool fromRecord = false;
  // A pending blend beats the override, which beats the record. The pending one is cleared and so
  // serves a single transition. Phase sync applies to the record's values alone.
  if (instance->pendingBlend != nullptr) {
    params = *instance->pendingBlend;
    instance->pendingBlend = nullptr;
  } else if (override != nullptr) {
    params = *override;
  } else {
    fromRecord = true;
  }
  const uint8_t flags = first->record->flags;
  float phase = kNoSync;
  if (fromRecord && (flags & AnimTransitionData::kSyncPhase) != 0 && old != nullptr) {
    phase = SyncedPhase(ctx, old, params.duration, (flags & AnimTransitionData::kWrapSyncedPhase) != 0);
  }
  const bool holdOld = block->currentState != nullptr && block->currentState->holdPose != 0;
  // One node cannot play as both source and target of a blend. With duration 6 and freeze 0 the
  // move is refused; with freeze 1 it can blend from a captured pose, and with duration 0 the
  // state simply restarts. A pose-holding state refuses in each case.
  if (target == old && ((params.duration > 0.0f && params.freeze == 0) || holdOld)) return false;
  Notify(ctx, kAnimNotifyTransitionTaking, first);
  AnimStateChange left{old, first};
  Notify(ctx, kAnimNotifyStateLeaving, &left);
  ForSecondaryOutputs(block->stateIndex, [ctx](IAnimGraphNode* node) { node->Deactivate(ctx); });
  EnterState(block, target);
  // When queried as the outgoing side, the graph enters the state without touching the component's
  // root modes.
  if (!outgoingSide) ApplyStateSettings(ctx, target);
  AnimStateChange entered{target, first};
  Notify(ctx, kAnimNotifyStateEntered, &entered);
  // Needed before the branches below, so that a blend that has just ended is not treated as still
  // running.
  FinishCompletedBlend(ctx, block);
  // Starts the clock early by the blend's length, so that it reads the start time when the blend
  // is over: start 0 and duration 6 begin at -6 frames.
  block->stateTime = (params.startTime - params.duration) * kAnimGraphUnitsPerFrame;
  const bool holdNew = block->currentState != nullptr && block->currentState->holdPose != 0;
  if (holdNew) {
    // The new state holds a pose: the outgoing pose (or the running blend) is frozen first.
    if (block->blending != 0) {
      // The running blend may itself be reading the current capture, so the new pose goes into the
      // other of the two.
      block->captureSlot ^= 1u;
      Capture(ctx, CurrentCapture(block), &blender_);
    } else {
      Capture(ctx, CurrentCapture(block), old);
    }
    TakeDirect(ctx, block, old, phase, holdNew);
    return true;
  }
  // Enters without a blend when there is no duration, when the component has blending disabled, or
  // when the graph's first transition leaves a pose-holding state. TakeBlend can therefore count
  // on a duration above 0.
  if (params.duration <= 0.0f || (idleAtEntry && holdOld) ||
      (ctx->component != nullptr && ctx->component->BlendingDisabled())) {
    TakeDirect(ctx, block, old, phase, holdNew);
    return true;
  }
  TakeBlend(ctx, block, first, old, params, phase, holdOld);
  return true;
}

void AnimStateGraph::TakeDirect(AnimInstanceContext* ctx, Block* block, IAnimGraphNode* old, float phase,
                                bool holdNew) {
  IAnimGraphNode* target = block->currentNode;
  // During a blend the blender is what plays, so it is deactivated in place of the old node.
  if (block->blending != 0) {
    blender_.Deactivate(ctx);
    block->blending = 0;
  } else if (old != nullptr) {
    old->Deactivate(ctx);
  }
  // Must follow the deactivation above: a restart has the same node as old and target, and the
  // other order would leave it inactive.
  target->Activate(ctx);
  ForSecondaryOutputs(block->stateIndex, [ctx](IAnimGraphNode* node) { node->Activate(ctx); });
  // A synced phase replaces the clock: length 40 and phase 0.25 start the state at 10. Without a
  // usable length the earlier value stands.
  if (phase != kNoSync) {
    float position = 0.0f;
    float length = kAnimTimeUnlimited;
    target->GetPlaybackPosition(ctx, {0, 0, -1, 0}, &position, &length);
    if (length < kAnimTimeUnlimited) block->stateTime = length * phase;
  }
  StartState(ctx, block, block->stateTime);
  // A pose-holding state is started as well, but what plays is the pose captured before it was
  // entered.
  block->output = {holdNew ? static_cast<IAnimGraphNode*>(CurrentCapture(block)) : target, 0};
}

void AnimStateGraph::TakeBlend(AnimInstanceContext* ctx, Block* block, AnimStateTransition* first,
                               IAnimGraphNode* old, const AnimBlendParams& params, float phase, bool holdOld) {
  IAnimGraphNode* target = block->currentNode;
  IAnimGraphNode* from = old;
  // Chooses the blend's source. A running blend is frozen into the other capture, unless the
  // record keeps it running and no freeze is asked; the old node is then the source. With no blend
  // running, the source is the old node itself, or a capture when a freeze is asked or the old
  // state held a pose.
  if (block->blending != 0) {
    const bool keepRunning =
        params.freeze == 0 && (first->record->flags & AnimTransitionData::kKeepRunningBlend) != 0;
    if (!keepRunning) {
      block->captureSlot ^= 1u;
      Capture(ctx, CurrentCapture(block), &blender_);
      blender_.Deactivate(ctx);
      from = CurrentCapture(block);
    }
  } else if (params.freeze == 0) {
    if (holdOld) from = CurrentCapture(block);
  } else {
    // The pose is taken while the old node is still active. A held pose is already in the current
    // capture and must not be overwritten.
    if (!holdOld) Capture(ctx, CurrentCapture(block), old);
    if (old != nullptr) old->Deactivate(ctx);
    from = CurrentCapture(block);
  }
  const AnimNodeLink fromLink{from, 0};
  blender_.SetInputLink(ctx, 0, &fromLink);
  // Follows the freezing above, because in a frozen restart the target is the node that was just
  // deactivated.
  target->Activate(ctx);
  ForSecondaryOutputs(block->stateIndex, [ctx](IAnimGraphNode* node) { node->Activate(ctx); });
  float startTime = params.startTime;
  if (phase != kNoSync) {
    float position = 0.0f;
    float length = kAnimTimeUnlimited;
    target->GetPlaybackPosition(ctx, {0, 0, -1, 0}, &position, &length);
    if (length < kAnimTimeUnlimited) {
      // Goes back to frames, the unit of the blend values; the clock is then set early by the
      // duration, as in TakeChain.
      startTime = length * phase / kAnimGraphUnitsPerFrame;
      block->stateTime = (startTime - params.duration) * kAnimGraphUnitsPerFrame;
      // A lead-in longer than the state wraps into it; no length, no wrap.
      if ((first->record->flags & AnimTransitionData::kWrapSyncedPhase) != 0 && length > 0.0f &&
          block->stateTime > length) {
        block->stateTime = std::fmod(block->stateTime, length);
      }
    }
  }
  AnimNodeLink toLink{target, 0};
  // The target starts at the start time itself, without the lead-in, and its pose there is
  // captured. The blender mixes toward that still pose, and the running state takes over when
  // FinishCompletedBlend makes it the output.
  if (params.startPose != 0) {
    StartState(ctx, block, startTime * kAnimGraphUnitsPerFrame);
    Capture(ctx, &startPose_, target);
    // The captured root motion is spread over the blend.
    if (PoseBuffer* pose = startPose_.InstanceBlock(ctx)->pose.Buffer()) {
      // A captured motion of 12 over a duration of 6 becomes 2 per frame. The duration is above 0
      // here, since TakeChain sends the rest to TakeDirect.
      for (Vector4* motion : {&pose->rootTranslation, &pose->rootRotation}) {
        motion->x /= params.duration;
        motion->y /= params.duration;
        motion->z /= params.duration;
      }
    }
    toLink = {&startPose_, 0};
  } else {
    StartState(ctx, block, block->stateTime);
  }
  // Set before StartBlend, so that the blend begins with both of its inputs in place.
  blender_.SetInputLink(ctx, 1, &toLink);
  block->output = {&blender_, 0};
  blender_.StartBlend(ctx, first, params);
  block->blending = 1;
}

// The time may be negative: a blend passes its lead-in, which begins before the state's start.
void AnimStateGraph::StartState(AnimInstanceContext* ctx, const Block* block, float time) {
  block->currentNode->Start(ctx, {}, time);
  ForSecondaryOutputs(block->stateIndex, [ctx, time](IAnimGraphNode* node) { node->Start(ctx, {}, time); });
}

// Links the source to the pose node just long enough to evaluate one full-weight pose into it.
// Without a source or a skeleton the node is left as it was.
void AnimStateGraph::Capture(AnimInstanceContext* ctx, AnimPoseNode* node, IAnimGraphNode* source) const {
  if (source == nullptr) return;
  const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
  if (skeleton == nullptr) return;  // no bones, no pose to hold
  const AnimNodeLink link{source, 0};
  node->SetInputLink(ctx, 0, &link);
  node->OnComponentFlagsChanged(ctx);
  // The bone count fits the byte because a skeleton has at most kMaxAnimatedBones, 250.
  const AnimEvaluateRecord record{nullptr, 1.0f, nullptr, static_cast<uint8_t>(skeleton->GetBoneCount()),
                                  AnimEvaluateRecord::kFillUnanimated | AnimEvaluateRecord::kSkipAlignment};
  node->Evaluate(ctx, record);
  const AnimNodeLink none{nullptr, 0};
  // Cuts the link so that the node no longer refers to the source, which the callers may
  // deactivate next.
  node->SetInputLink(ctx, 0, &none);
}

}  // namespace zyn
