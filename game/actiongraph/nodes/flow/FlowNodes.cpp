// Flow and logic nodes: pass, block, route, hold, queue, fire once, remember the previous
// value and delay by a frame. Counts read from data are checked against the written-input
// mask's 32 bits and the hold node's room: a count beyond them leaves the node without ports.

#include <cstring>
#include <deque>

#include "engine/core/log/Log.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/script/variables/PersistentVariableRef.h"
#include "game/actiongraph/nodes/world/MiscTriggerGroupNode.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn {

using nodes::Flag;
using nodes::Read;
using nodes::SendValue;
using nodes::Written;

namespace flownodes {

/// Most inputs a node can tell apart: the written-input mask has 32 bits.
constexpr int32_t kMaskInputs = 32;

}  // namespace flownodes

/// Sends the value of the highest written input, or queues every written value and lets one
/// leave per deferred activation.
class AGLogicAnyNode final : public ActionGraphNode {
 public:
  // Five bytes of data: the input count as a 32-bit integer at offset 0, then the queue flag at
  // offset 4.
  static constexpr uint32_t kDataBytes = 5;
  AGLogicAnyNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 0), queue_(Flag(data, 4)) {
    const int32_t count = Read<int32_t>(data, 0);
    // The bound guards both values_ and the 32-bit written mask. On refusal count_ keeps its 0,
    // which makes Activate return at once.
    if (count < 0 || count > flownodes::kMaskInputs) {
      Log("Action graph: an any node asks for %d inputs (at most %d); it gets no ports", count,
          flownodes::kMaskInputs);
      return;
    }
    count_ = static_cast<uint32_t>(count);
    if (!ResizePorts(count_, 1)) return;
    for (uint32_t i = 0; i < count_; ++i) BindVariantInput(i, &values_[i]);
  }
  // Queued copies are not bound inputs, so those still waiting when the node goes are released
  // here.
  ~AGLogicAnyNode() override {
    for (AGValue& value : fifo_) value.Release();
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (count_ == 0) return;
    if (reason == kActivateDeferred) {
      if (fifo_.empty()) return;
      // The entry leaves the queue before it is sent, and Release pairs with the Assign made when
      // it was queued.
      AGValue value = fifo_.front();
      fifo_.pop_front();
      SendValue(*this, 0, value);
      value.Release();
      // One value leaves per activation, so three queued values take three deferred activations.
      // The last one finds the queue empty and asks for no more.
      if (!fifo_.empty()) RequestDeferred();
      return;
    }
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    // Keeps the bits of existing inputs: a count of 3 gives the mask 0b111. A count of 32 needs
    // its own case, because shifting a 32-bit value by 32 is undefined.
    const uint32_t written = writtenInputs & (count_ == 32 ? ~0u : (1u << count_) - 1u);
    if (written == 0) return;
    if (!queue_) {
      // Inputs 0 and 2 written give 0b101, which has 29 leading zeros, so 31 - 29 picks input 2.
      // The zero check above matters here, since the builtin is undefined for 0.
      SendValue(*this, 0, values_[31 - __builtin_clz(written)]);
      return;
    }
    // Runs from the highest input down, so with inputs 0 and 2 written together the value of 2 is
    // queued, and later leaves, before that of 0. Values are copied because a later write to the
    // same input may come before the queue drains.
    for (uint32_t i = count_; i-- > 0;) {
      if ((written & (1u << i)) == 0) continue;
      AGValue copy;
      copy.Assign(values_[i]);
      fifo_.push_back(copy);
    }
    RequestDeferred();
  }

 private:
  bool queue_;
  uint32_t count_ = 0;
  AGValue values_[flownodes::kMaskInputs];  // the bound inputs; the base releases them
  std::deque<AGValue> fifo_;
};

/// Passes the value while the block input is false (or true, inverted).
class AGLogicBlockerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 2;
  AGLogicBlockerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), invert_(Flag(data, 1)) {
    BindBoolInput(0, &block_, Flag(data, 0));
    BindVariantInput(1, &value_);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // Not inverted, a value passes when block_ is 0; inverted, when it is nonzero. Only a write to
    // input 1 sends, so lifting the block does not bring back a value that was stopped earlier.
    if ((reason == kActivateStart || reason == kActivateInputWritten) && Written(*this, 1) &&
        (block_ != 0) == invert_)
      SendValue(*this, 0, value_);
  }

 private:
  bool invert_;
  uint8_t block_ = 0;
  AGValue value_;
};

/// Sends the value on output 0 when the condition holds, else on output 1.
class AGLogicConditionNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 1;
  AGLogicConditionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2) {
    BindBoolInput(0, &condition_, Flag(data, 0));
    BindVariantInput(1, &value_);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // The condition is only looked up when a value arrives. Changing input 0 alone sends nothing.
    if ((reason == kActivateStart || reason == kActivateInputWritten) && Written(*this, 1))
      SendValue(*this, condition_ != 0 ? 0 : 1, value_);
  }

 private:
  uint8_t condition_ = 0;
  AGValue value_;
};

/// Sends A when the condition holds, B when it does not.
class AGLogicConditionalRouteNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 1;
  AGLogicConditionalRouteNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindBoolInput(0, &condition_, Flag(data, 0));
    BindVariantInput(1, &a_);
    BindVariantInput(2, &b_);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    // The two tests exclude each other, so at most one value leaves per activation even when both
    // inputs were written. The other one is dropped, and a later change of the condition does not
    // send it.
    if (Written(*this, 1) && condition_ != 0) SendValue(*this, 0, a_);
    if (Written(*this, 2) && condition_ == 0) SendValue(*this, 0, b_);
  }

 private:
  uint8_t condition_ = 0;
  AGValue a_;
  AGValue b_;
};

/// Holds written values until the graph's input-driven work has run out.
class AGLogicHoldNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  static constexpr uint32_t kPorts = 3;
  AGLogicHoldNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, kPorts, kPorts) {
    for (uint32_t i = 0; i < kPorts; ++i) BindVariantInput(i, &values_[i]);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // Values present at start go straight through; only later writes are held.
    if (reason == kActivateStart) {
      for (uint32_t i = 0; i < kPorts; ++i)
        if (Written(*this, i)) SendValue(*this, i, values_[i]);
    } else if (reason == kActivateInputWritten) {
      // Bits gather over several activations, and the mask 0x7 covers the three ports. Only the
      // bit is remembered, so an input written twice before the deferred activation sends its
      // latest value once.
      pending_ |= writtenInputs & 0x7u;
      RequestDeferred();
    } else if (reason == kActivateDeferred) {
      const uint32_t pending = pending_;
      // Cleared before sending, so that a write reaching this node during the sends is kept for
      // the next deferred activation instead of being wiped.
      pending_ = 0;
      for (uint32_t i = 0; i < kPorts; ++i)
        if ((pending & (1u << i)) != 0) SendValue(*this, i, values_[i]);
    }
  }

 private:
  AGValue values_[kPorts];
  uint32_t pending_ = 0;
};

/// Sends every input's value once all of them were written (within one frame, when asked).
class AGLogicHoldUntilAllInputsNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 5;
  static constexpr int32_t kMostPorts = 11;
  static constexpr int32_t kExtraPorts = 2;
  AGLogicHoldUntilAllInputsNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 0) {
    const int32_t count = Read<int32_t>(data, 0);
    // The stored count is two less than the number of ports, so -2 to 9 is accepted and gives 0 to
    // 11 ports, the room in values_.
    if (count < -kExtraPorts || count > kMostPorts - kExtraPorts) {
      Log("Action graph: a hold-until-all node asks for %d ports (at most %d); it gets none",
          count + kExtraPorts, kMostPorts);
      return;
    }
    // With the flag set, each update empties collected_, so the writes must all arrive between two
    // updates to count together. Without it they may be spread over any length of time.
    if (Flag(data, 4)) StartUpdates();
    ports_ = static_cast<uint32_t>(count + kExtraPorts);
    if (!ResizePorts(ports_, ports_)) return;
    for (uint32_t i = 0; i < ports_; ++i) BindVariantInput(i, &values_[i]);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      collected_ = 0;
    } else if (reason == kActivateInputWritten && ports_ != 0) {
      // Three ports give 0b111. Writes to inputs 0 and 2 collect 0b101 and wait; a write to input
      // 1 then completes the set and sends all three.
      const uint32_t all = (1u << ports_) - 1u;
      collected_ |= writtenInputs & all;
      if (collected_ != all) return;
      for (uint32_t i = 0; i < ports_; ++i) SendValue(*this, i, values_[i]);
      // A new round begins: every input has to be written again before the next send.
      collected_ = 0;
    }
  }

 private:
  uint32_t ports_ = 0;
  uint32_t collected_ = 0;
  AGValue values_[kMostPorts];
};

/// Lets one value through until reset; persistent ones remember across saves.
class AGLogicOnceNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  // Four bytes of data: persistent, store a checkpoint after firing, the flag handed to that
  // checkpoint, and whether the node starts out as already fired.
  AGLogicOnceNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1),
        persistent_(Flag(data, 0)),
        updateCheckpoint_(Flag(data, 1)),
        checkpointFlag_(data[2]),
        fired_(Flag(data, 3)) {
    BindVariantInput(0, &value_);
    BindSignalInput(1);
    // The reference is set up and torn down by hand, so this call pairs with Destroy in the
    // destructor.
    stored_.ConstructDefault();
  }
  ~AGLogicOnceNode() override { stored_.Destroy(); }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart && persistent_) {
      // The node's own key: the graph's 64-bit id with the node index, no name.
      const uint64_t key = GetPersistentKey();
      // The 64-bit key is split with its low half first: 0x0000000500000007 becomes 7 and 5.
      // Changing this split would make the node look under a different key.
      PersistentVariableKey named{static_cast<int32_t>(key), static_cast<int32_t>(key >> 32), 0,
                                  PersistentVariableKey::kNumber, 0};
      stored_.SetKey(named);
      // From here on IsFired and SetFired use the stored variable, and the fired state from the
      // node's data no longer counts.
      bound_ = true;
      return;
    }
    if (reason != kActivateInputWritten) return;
    // The reset is handled before the fired check, so a reset and a value written together let
    // that value through.
    if (Written(*this, 1)) SetFired(false);
    if (IsFired() || !Written(*this, 0)) return;
    SendValue(*this, 0, value_);
    SetFired(true);
    // Comes after SetFired, so the variable already says fired when the checkpoint is asked for.
    if (persistent_ && updateCheckpoint_) ActionGraphServicesSlot().Get().StoreLastCheckpoint(checkpointFlag_);
  }

 private:
  bool IsFired() { return persistent_ && bound_ ? stored_.Get(PersistentTable::kBool) != 0 : fired_; }
  void SetFired(bool fired) {
    if (persistent_ && bound_)
      stored_.Set(PersistentTable::kBool, fired ? 1 : 0);
    else
      fired_ = fired;
  }

  bool persistent_;
  bool updateCheckpoint_;
  uint8_t checkpointFlag_;
  bool fired_;
  bool bound_ = false;
  AGValue value_;
  PersistentVariableRef stored_;
};

/// Passes its value on.
class Logic_PassThrough final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  Logic_PassThrough(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 1, 1) {
    BindVariantInput(0, &value_);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if ((reason == kActivateStart || reason == kActivateInputWritten) && Written(*this, 0))
      SendValue(*this, 0, value_);
  }

 private:
  AGValue value_;
};

/// Sends true for input 0 and false for input 1 (true first when both arrive).
class AGLogicRouteNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGLogicRouteNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 2, 1) {
    BindVariantInput(0, &a_);
    BindVariantInput(1, &b_);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    // Only the fact of a write counts; what was written to a_ or b_ is never read here.
    if (Written(*this, 0)) nodes::SendBool(*this, 0, true);
    if (Written(*this, 1)) nodes::SendBool(*this, 0, false);
  }

 private:
  AGValue a_;
  AGValue b_;
};

/// Sends successive values to successive outputs, wrapping or dropping after the sixteenth.
class AG_Misc_InputSwitch final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 2;
  static constexpr int32_t kOutputs = 16;
  AG_Misc_InputSwitch(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, kOutputs) {
    BindVariantInput(0, &value_);
    BindSignalInput(1);
    BindBoolInput(2, &wrap_, Flag(data, 1));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      next_ = 0;
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) {
      // After the sixteenth value next_ is 16. With wrap on, the next value goes to output 0; with
      // wrap off it is dropped and next_ stays at 16 until a reset, or until wrap is switched on.
      if (next_ < 0 || (next_ >= kOutputs && wrap_ != 0)) next_ = 0;
      if (next_ < kOutputs) SendValue(*this, static_cast<uint32_t>(next_++), value_);
    }
    // The reset follows the send, so a value arriving together with it still goes to the current
    // output and the one after that goes to output 0.
    if (Written(*this, 1)) next_ = 0;
  }

 private:
  AGValue value_;
  uint8_t wrap_ = 0;
  int32_t next_ = 0;
};

/// Sends the value written before the current one.
class AGMiscPrevious final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGMiscPrevious(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 1, 1) {
    BindVariantInput(0, &value_);
  }
  // previous_ is the node's own copy and not a bound input, so it is released here.
  ~AGMiscPrevious() override { previous_.Release(); }
  void Activate(uint32_t reason, uintptr_t) override {
    if ((reason != kActivateStart && reason != kActivateInputWritten) || !Written(*this, 0)) return;
    // A value present at start is recorded but sends nothing.
    if (reason == kActivateInputWritten && hasPrevious_) SendValue(*this, 0, previous_);
    // Replaced only after the old value was sent. Writes of 1, 2 and 3 after an empty start send
    // nothing, then 1, then 2.
    previous_.Assign(value_);
    hasPrevious_ = true;
  }

 private:
  AGValue value_;
  AGValue previous_;
  bool hasPrevious_ = false;
};

/// Signals, and passes its value, one update after the trigger (or one whole game step).
class AGTriggerNextFrameNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 2;
  AGTriggerNextFrameNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2), data_(data) {
    BindSignalInput(0);
    BindVariantInput(1, &value_);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      // With this flag set, the node stays on updates until the accumulator reports a whole step;
      // otherwise the first update fires.
      if (Flag(data_, 1) && !AccumulateFrameStep(&accumulator_)) return;
      nodes::Signal(*this, 0);
      // value_ is read now, so a write made between the trigger and this update is the one that
      // leaves.
      SendValue(*this, 1, value_);
      StopUpdates();
      return;
    }
    // A trigger already written at start counts only when the first data byte is set.
    const bool trigger = Written(*this, 0) && (reason == kActivateInputWritten ||
                                                (reason == kActivateStart && Flag(data_, 0)));
    if (!trigger) return;
    StartUpdates();
    // A second trigger during the wait starts the step count over and still yields a single
    // signal, as no triggers are counted.
    accumulator_ = 0.0f;
  }

 private:
  // Read again in later activations, so the data must outlive the node.
  const uint8_t* data_;
  AGValue value_;
  float accumulator_ = 0.0f;
};

MiscTriggerGroupNode::MiscTriggerGroupNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
    : ActionGraphNode(graph, typeId, 2, 4),
      objectListIndex_(Read<int16_t>(data, 0)),
      groupId_(Read<int16_t>(data, 4)),
      filterKey_(Read<uint32_t>(data, 8)) {
  BindBoolInput(0, &firstPair_, Flag(data, 12));
  BindBoolInput(1, &secondPair_, Flag(data, 13));
}

MiscTriggerGroupNode::~MiscTriggerGroupNode() {
  // The listener was added with this pointer, so it has to be removed before the node is gone,
  // using the same key and filter.
  if (listening_) RemoveTriggerListener(ListenerKey(), this, filterKey_);
}

void MiscTriggerGroupNode::OnGroupEvent(uint32_t instanceId, uint32_t kind) {
  // Events are only recorded here and leave later through Activate. The two lists run in parallel,
  // so an entry must always be added to both.
  ids_.push_back(instanceId);
  kinds_.push_back(kind);
  RequestDeferred();
}

void MiscTriggerGroupNode::Activate(uint32_t reason, uintptr_t) {
  // listening_ keeps a repeated start from adding the listener twice, and tells the destructor
  // whether there is one to remove.
  if (reason == kActivateStart && !listening_) {
    AddTriggerListener(ListenerKey(), this, filterKey_);
    listening_ = true;
  }
  // Each deferred activation handles the one event at cursor_.
  if (reason != kActivateDeferred || cursor_ >= ids_.size()) return;
  const uint32_t id = ids_[cursor_];
  // Outputs 0 and 1 carry flagged enters and leaves, 2 and 3 the filtered ones. The pair switches
  // are read at delivery, not when the event came in, and an event stopped by its switch is used
  // up.
  switch (kinds_[cursor_]) {
    case kFlaggedEnter:
      if (firstPair_ != 0) nodes::SendUnsigned(*this, 0, id);
      break;
    case kFlaggedLeave:
      if (firstPair_ != 0 && LeavePasses()) nodes::SendUnsigned(*this, 1, id);
      break;
    case kFilteredEnter:
      if (secondPair_ != 0) nodes::SendUnsigned(*this, 2, id);
      break;
    case kFilteredLeave:
      if (secondPair_ != 0) nodes::SendUnsigned(*this, 3, id);
      break;
    default: break;
  }
  // New events are appended behind the cursor's reach while older ones wait, which keeps their
  // order. Both lists are emptied together with the cursor once the last entry was handled.
  if (++cursor_ < ids_.size()) {
    RequestDeferred();
    return;
  }
  cursor_ = 0;
  ids_.clear();
  kinds_.clear();
}

// The beach hub's graph lets a flagged instance's leave through only from the unit the
// streaming focus is in.
bool MiscTriggerGroupNode::LeavePasses() const {
  constexpr uint32_t kBeachHubOwner = 2980;
  // The restriction needs the panel flag, this owner and the list name below to match; failing any
  // of them, every leave passes.
  if ((graph->flags & ActionGraphInstance::kWithPanels) == 0 || graph->ownerInstanceId != kBeachHubOwner) return true;
  const char* name = GetObjectListName(static_cast<uint32_t>(objectListIndex_));
  if (name == nullptr || strcmp(name, "bh_beach_hub") != 0) return true;
  return objectListIndex_ == GetStreamingFocusPoints().currentUnitId;
}

namespace flownodes {

using nodes::Add;

// Initializing this array runs the Add calls that tie each type id to its class. The input switch
// is entered under two ids, 215 and 330, with the same behavior.
const int32_t kRegistered[] = {
    Add<AGLogicAnyNode>(203),        Add<AGLogicBlockerNode>(204),     Add<AGLogicConditionNode>(206),
    Add<AGLogicConditionalRouteNode>(207), Add<AGLogicHoldNode>(208), Add<AGLogicHoldUntilAllInputsNode>(209),
    Add<AGLogicOnceNode>(211),       Add<Logic_PassThrough>(213),      Add<AGLogicRouteNode>(214),
    Add<AG_Misc_InputSwitch>(215),   Add<AG_Misc_InputSwitch>(330),    Add<AGMiscPrevious>(317),
    Add<AGTriggerNextFrameNode>(327), Add<MiscTriggerGroupNode>(326),
};

}  // namespace flownodes

}  // namespace zyn
