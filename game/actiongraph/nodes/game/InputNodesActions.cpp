// Nodes that read and change a player's input-action table and the input action types:
// force one action for a frame, read an action, test whether an action or a type is
// enabled, switch listed actions or types, and compare the requested action of a seize.
//
//   84 SetAction    82 AGInputGetActionNode    83 Input_IsInputActionEnabled
//   81 AGInputDisableActionNode    80 AGInputDisableInputActionTypesNode
//   78 AGInput_CheckRequestedInputAction

#include "game/actiongraph/nodes/game/InputNodesSupport.h"
#include "game/player/melee/seize/SeizeTargets.h"

namespace zyn::nodes {

namespace {

/// The table of a player whose binding has a device with action records; null otherwise.
PlayerActionTable* BoundActionTable(Instance* instance) {
  if (instance == nullptr || Player::Of(instance) == nullptr) return nullptr;
  PlayerActionTable* table = GameInput().ActionTable(*instance, false);
  // A table alone is not enough here, unlike in the nodes that call ActionTable directly. Callers
  // treat null as "do nothing" and send no output at all.
  return table != nullptr && table->DeviceIndex() >= 0 && table->HasActionRecords() ? table : nullptr;
}

/// A counted list that follows a node's record: its start when it lies whole in the graph's
/// block, else null (the list counts as empty).
const uint8_t* CountedTail(const ActionGraphInstance& graph, const uint8_t* at, uint32_t count, uint32_t size) {
  // The product is taken in 64 bits: a count of 0x40000001 with size 4 would wrap to 4 in 32 bits
  // and seem to fit. Callers loop by their count and not by this pointer, so they must set the
  // count to 0 when null comes back.
  return TailFits(graph, at, uint64_t{count} * size) ? at : nullptr;
}

}  // namespace

/// Forces one of a player's input actions through the graph layer of its table for a frame.
class SetAction final : public ActionGraphNode {
 public:
  // The action is at offset 0, the mode at 4 and the intro id at 12. The bytes from 16 on depend
  // on the mode: a flag, a float or three floats, and for kBoolAndFloat a flag at 16 with a float
  // at 20.
  static constexpr uint32_t kDataBytes = 28;
  enum Mode : uint32_t { kBool, kFloat, kDirection, kPoint, kLocalDirection, kBoolAndFloat };
  /// The action whose direction stays level.
  static constexpr uint32_t kLevelAction = 208;

  SetAction(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, Read<uint32_t>(data, 4) == kBoolAndFloat ? 4 : 3, 1),
        action_(Read<uint32_t>(data, 0)),
        mode_(Read<uint32_t>(data, 4)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 12));
    // Input 2 has a different type in each mode, bound to the member that Write reads for that
    // mode. Modes above kBoolAndFloat leave it unbound.
    if (mode_ == kBool || mode_ == kBoolAndFloat) BindBoolInput(2, &flag_, Flag(data, 16));
    else if (mode_ == kFloat) BindFloatInput(2, &value_, Read<float>(data, 16));
    else if (mode_ <= kLocalDirection) BindVectorInput(2, vector_, Read<float>(data, 16), Read<float>(data, 20), Read<float>(data, 24));
    if (mode_ == kBoolAndFloat) BindFloatInput(3, &value_, Read<float>(data, 20));
  }
  ~SetAction() override {
    // A node destroyed between Set and the following update must still end its layer, or the
    // forced action would stay in the player's table. StopUpdates is left out on this path.
    if (pending_) Release(false);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      if (Written(*this, 1)) ref_.cached = {0, 0};
      if (Written(*this, 0)) Set();
    } else if (reason == kActivateUpdate && pending_) {
      // Clearing pending_ first makes this a single release per Set. If Release finds no table or
      // no active layer it returns without stopping updates, and later updates then do nothing
      // because pending_ is false.
      pending_ = false;
      Release(true);
    }
  }

 private:
  PlayerActionTable* Table(Instance** instance) {
    *instance = Resolve(*this, ref_);
    // The player is looked up again for both the write and the release, since it may have gone in
    // between. Callers must handle a null table.
    return FlaggedPlayer(*instance) != nullptr ? GameInput().ActionTable(**instance, false) : nullptr;
  }
  void Set() {
    // Updates must be running before the write, because the next one ends the forced action.
    StartUpdates();
    pending_ = true;
    Instance* player = nullptr;
    if (PlayerActionTable* table = Table(&player)) {
      // The layer is opened before Write puts anything into it; Release later checks that this
      // same layer is still active.
      table->BeginLayer(PlayerActionTable::kGraphLayer);
      Write(*table, *player);
    }
    // Output 0 fires even when no player or table was found, so it confirms the request and not
    // its effect.
    Signal(*this, 0);
  }
  void Write(PlayerActionTable& table, Instance& player) {
    constexpr int32_t kLayer = PlayerActionTable::kGraphLayer;
    switch (mode_) {
      case kBool: table.SetActionBool(kLayer, action_, flag_ != 0); return;
      case kFloat: table.SetActionFloat(kLayer, action_, value_); return;
      case kBoolAndFloat:
        table.SetActionBool(kLayer, action_, flag_ != 0);
        table.SetActionFloat(kLayer, action_, value_);
        return;
      default: break;
    }
    Vector3 direction = VectorOf(vector_);
    // A point becomes the direction from the player to it: for a target at (10, 5, 0) and a player
    // at (4, 5, 0) the difference is (6, 0, 0), sent as (1, 0, 0).
    if (mode_ == kPoint) direction = Minus(direction, player.position);
    if (mode_ == kLocalDirection) {
      // The vector is given in the player's own frame, so it is turned by the player's rotation
      // before it is written.
      direction = QuaternionRotate(player.GetRotationQuaternion(), direction);
      direction.NormalizeOrZero();
    }
    // Only unknown modes leave here, since kBoolAndFloat has returned from the switch. For them
    // the layer is open but holds no value from this node.
    if (mode_ > kLocalDirection) return;
    // Flattening shortens the vector, so it has to come before the final normalisation: (0.6, 0,
    // 0.8) becomes (0.6, 0, 0) and then (1, 0, 0). A vertical direction ends as zero.
    if (action_ == kLevelAction) direction.z = 0.0f;
    direction.NormalizeOrZero();
    table.SetActionVector(kLayer, action_, direction);
  }
  // Ends the graph layer and hands the action back to the resting layer.
  void Release(bool stopUpdates) {
    Instance* player = nullptr;
    PlayerActionTable* table = Table(&player);
    // If the graph layer has already been ended, there is nothing to undo and the action is left
    // alone.
    if (table == nullptr || !table->IsLayerActive(PlayerActionTable::kGraphLayer)) return;
    table->EndLayer(PlayerActionTable::kGraphLayer);
    if (stopUpdates) StopUpdates();
    // The action is released only after the layer has ended, so that the graph layer no longer
    // holds it at that point.
    table->ReleaseAction(action_);
  }

  uint32_t action_;
  uint32_t mode_;
  AGInstanceRef ref_;
  uint8_t flag_ = 0;
  float value_ = 0.0f;
  float vector_[3] = {};
  bool pending_ = false;
};

/// Reads one entry of a player's input-action table, every frame or on demand.
class AGInputGetActionNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  static constexpr uint32_t kEveryFrame = 1;
  static constexpr uint32_t kOnDemand = 2;

  AGInputGetActionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, Read<uint32_t>(data, 0) == kEveryFrame ? 3 : 2, 4),
        mode_(Read<uint32_t>(data, 0)),
        action_(Read<uint32_t>(data, 8)),
        registered_(Read<uint32_t>(data, 12) != 0) {
    BindSignalInput(0);
    if (mode_ == kEveryFrame) {
      BindSignalInput(1);
      BindUnsignedInput(2, &ref_.introId, Read<uint32_t>(data, 16));
      // The flag at offset 4 makes an every-frame node start idle until input 0 is written.
      if (!Flag(data, 4)) StartUpdates();
    } else {
      BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 16));
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      if (Written(*this, mode_ == kEveryFrame ? 2 : 1)) ref_.cached = {0, 0};
      if (mode_ == kEveryFrame) {
        if (Written(*this, 0)) StartUpdates();
        // Tested after the start, so a start and a stop written together leave the node stopped.
        if (Written(*this, 1)) StopUpdates();
      } else if (mode_ == kOnDemand && Written(*this, 0)) {
        ReadAction();
      }
    } else if (reason == kActivateUpdate && mode_ == kEveryFrame) {
      ReadAction();
    }
  }

 private:
  void ReadAction() {
    Instance* instance = Resolve(*this, ref_);
    if (!IsPlayerTypeObject(instance)) return;
    // registered_ comes from the data and is passed on as the second argument; the other nodes
    // here pass false.
    const PlayerActionTable* table = GameInput().ActionTable(*instance, registered_);
    if (table == nullptr) return;
    const bool active = (table->State(action_) & PlayerActionTable::kActive) != 0;
    // The signal fires only while the action is active, but the flag, value and direction go out
    // on every successful read, inactive ones included.
    if (active) Signal(*this, 0);
    SendBool(*this, 1, active);
    SendFloat(*this, 2, table->Value(action_));
    SendVector(*this, 3, table->Direction(action_));
  }

  uint32_t mode_;
  uint32_t action_;
  bool registered_;
  AGInstanceRef ref_;
};

/// Tells whether an input action of a player, or an input action type, is enabled.
class Input_IsInputActionEnabled final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  static constexpr uint32_t kAction = 0;
  static constexpr uint32_t kActionType = 1;

  Input_IsInputActionEnabled(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 3), mode_(Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
    // An action id takes four bytes, an action type only one. Reading a type as four would mix in
    // the bytes after it: 11 05 00 00 (hex) is type 17 as a byte but 1297 as a little-endian word.
    BindIntInput(2, &id_, mode_ == kActionType ? data[8] : Read<int32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (!Written(*this, 0) || mode_ > kActionType) return;
    // A bound player is required in both modes, although an action type's state is then read from
    // the shared input object and not from that player's table.
    const PlayerActionTable* table = BoundActionTable(Resolve(*this, ref_));
    if (table == nullptr) return;
    const bool enabled = mode_ == kAction ? (table->State(static_cast<uint32_t>(id_)) & PlayerActionTable::kEnabled) != 0
                                          : GameInput().ActionTypeState(id_) != 0;
    // Outputs 1 and 2 are the yes and no signals; output 0 carries the same answer as a value.
    Signal(*this, enabled ? 1 : 2);
    SendBool(*this, 0, enabled);
  }

 private:
  uint32_t mode_;
  AGInstanceRef ref_;
  int32_t id_ = 0;
};

/// Disables or enables a player's listed input actions, or enables them all.
class AGInputDisableActionNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGInputDisableActionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 1),
        count_(Read<uint32_t>(data, 4)),
        actions_(CountedTail(graph, data + kDataBytes, count_, sizeof(uint32_t))) {
    // The loop in Activate is limited only by count_, so this keeps it from reading through a null
    // list.
    if (actions_ == nullptr) count_ = 0;
    for (uint32_t i = 0; i < 3; ++i) BindSignalInput(i);
    BindUnsignedInput(3, &ref_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 3)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    PlayerActionTable* table =
        instance != nullptr && Player::Of(instance) != nullptr ? GameInput().ActionTable(*instance, false) : nullptr;
    if (table == nullptr) return;
    // Input 0 disables and input 1 enables the listed actions, with 0 winning if both are written.
    // Input 2, which enables all, is looked at only when neither was. An empty list still fires
    // output 0.
    if (Written(*this, 0) || Written(*this, 1)) {
      const bool disable = Written(*this, 0);
      for (uint32_t i = 0; i < count_; ++i) {
        const auto action = Read<uint32_t>(actions_, i * sizeof(uint32_t));
        if (disable) table->DisableAction(action);
        else table->EnableAction(action);
      }
      Signal(*this, 0);
    } else if (Written(*this, 2)) {
      table->EnableAll();
      Signal(*this, 0);
    }
  }

 private:
  // Must stay declared before actions_: members are initialised in declaration order, and the
  // initialiser of actions_ reads count_.
  uint32_t count_;
  const uint8_t* actions_;
  AGInstanceRef ref_;
};

/// Switches listed input action types to a state, off, or everything but a few to a state.
class AGInputDisableInputActionTypesNode final : public ActionGraphNode {
 public:
  // The mode, intro id, count and state fill the 16 bytes. The list after them holds one byte per
  // type, unlike the four-byte action ids of the node above.
  static constexpr uint32_t kDataBytes = 16;
  enum Mode : uint32_t { kListedToState = 0, kListedOff = 1, kAllButListedToState = 2, kReset = 3 };
  /// The "off" state, the types mode 2 never changes, and the type it always turns off.
  static constexpr int32_t kTypeOff = -1;
  static constexpr int32_t kKeptTypeA = 1;
  static constexpr int32_t kKeptTypeB = 5;
  static constexpr int32_t kAlwaysOffType = 17;

  AGInputDisableInputActionTypesNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1),
        mode_(Read<uint32_t>(data, 0)),
        count_(Read<uint32_t>(data, 8)),
        state_(Read<int32_t>(data, 12)),
        types_(CountedTail(graph, data + kDataBytes, count_, 1)) {
    if (types_ == nullptr) count_ = 0;
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    // The player only decides whether the node acts. SetActionTypeState takes no player or device,
    // so the change is not limited to this player's table.
    if (!Written(*this, 0) || BoundActionTable(Resolve(*this, ref_)) == nullptr) return;
    GraphInput& input = GameInput();
    if (mode_ == kListedToState || mode_ == kListedOff) {
      for (uint32_t i = 0; i < count_; ++i) input.SetActionTypeState(types_[i], mode_ == kListedOff ? kTypeOff : state_);
    } else if (mode_ == kAllButListedToState) {
      for (int32_t type = 0; type < GraphInput::kActionTypeCount; ++type) {
        // The two kept types are skipped before the list is consulted, so listing them has no
        // effect in this mode.
        if (type == kKeptTypeA || type == kKeptTypeB) continue;
        // With a list of {3} and a state of 2, types 3 and 17 get -1, types 1 and 5 keep what they
        // had, and all others get 2.
        input.SetActionTypeState(type, type == kAlwaysOffType || Listed(type) ? kTypeOff : state_);
      }
    } else if (mode_ == kReset) {
      input.ResetActionTypeStates();
    }
    // Reached for every mode, so an unknown one changes nothing yet still signals.
    Signal(*this, 0);
  }

 private:
  bool Listed(int32_t type) const {
    for (uint32_t i = 0; i < count_; ++i) {
      if (types_[i] == type) return true;
    }
    return false;
  }

  uint32_t mode_;
  // The initialiser of types_ reads count_, so this member has to stay declared ahead of it.
  uint32_t count_;
  int32_t state_;
  const uint8_t* types_;
  AGInstanceRef ref_;
};

/// Compares the value of a player character's seize target, or reports a seize target of
/// kind 3 and its value.
class AGInput_CheckRequestedInputAction final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  static constexpr uint32_t kCompare = 0;
  static constexpr uint32_t kKind3 = 3;
  static constexpr uint32_t kModes = 6;

  AGInput_CheckRequestedInputAction(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, PortsOf(Read<uint32_t>(data, 0), 3, 2), PortsOf(Read<uint32_t>(data, 0), 3, 3)),
        mode_(Read<uint32_t>(data, 0)) {
    // Modes from 6 up were built without ports, so binding has to be skipped for them.
    if (mode_ >= kModes) return;
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
    if (mode_ < kKind3) BindUnsignedInput(2, &expected_, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    // Modes 1, 2, 4 and 5 have ports but produce no output; only 0 and 3 are acted on.
    if (!Written(*this, 0) || (mode_ != kCompare && mode_ != kKind3)) return;
    const Instance* character = Resolve(*this, ref_);
    if (!IsPlayerTypeObject(character)) return;
    SeizeTargets& seize = SeizeTargetsSlot().Get();
    const uint32_t value = seize.GetSeizeTargetValue(*character);
    if (mode_ == kCompare) {
      const bool matches = value == expected_;
      // What an output carries depends on the mode. Here 1 and 2 are the match and mismatch
      // signals; in mode 3, output 1 carries the target's value and 2 signals that there is no
      // such target.
      Signal(*this, matches ? 1 : 2);
      SendBool(*this, 0, matches);
    } else if (seize.HasSeizeTargetOfKind3(*character)) {
      SendBool(*this, 0, true);
      SendUnsigned(*this, 1, value);
    } else {
      SendBool(*this, 0, false);
      Signal(*this, 2);
    }
  }

 private:
  // Modes 0-2 take three inputs, 3-5 two; other modes build no ports.
  static uint32_t PortsOf(uint32_t mode, uint32_t low, uint32_t high) {
    if (mode >= kModes) return 0;
    return mode < kKind3 ? low : high;
  }

  uint32_t mode_;
  AGInstanceRef ref_;
  uint32_t expected_ = 0;
};

namespace {

// Nothing here reads the stored values; the array makes the Add calls run during static
// initialisation. The ids must match those the graph data uses for these nodes.
const int32_t kInputActionRegistered[] = {
    Add<SetAction>(84),
    Add<AGInputGetActionNode>(82),
    Add<Input_IsInputActionEnabled>(83),
    Add<AGInputDisableActionNode>(81),
    Add<AGInputDisableInputActionTypesNode>(80),
    Add<AGInput_CheckRequestedInputAction>(78),
};

}  // namespace

}  // namespace zyn::nodes
