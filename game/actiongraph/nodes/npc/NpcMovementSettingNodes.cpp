// The nodes that tune how an NPC moves and senses: its navigation plan layer, path sharing,
// neighbour repulsion, forced movement styles and its sense cones.
//
//   256 NPC_SetPlanLayer            270 AGNPCSetForcedMovementStyle     275 AGNPCSetPathSharingPenalty
//   276 AGNPCSetRepulsor            277 AGNPCSetSenseCones

#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/net/session/NetManagerBase.h"

namespace zyn::nodes {

/// in1 hands the NPC's mover the data's plan layer (+8).
class NPC_SetPlanLayer final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  NPC_SetPlanLayer(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 2, 1, 0, Read<uint32_t>(data, 0)), layer_(Read<int32_t>(data, 8)) {
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 1);
    if (npc == nullptr) return;
    npc->SetPlanLayer(layer_);
    Signal(*this, 0);
  }

 private:
  int32_t layer_ = 0;
};

/// in0 sets the NPC's path-sharing penalty to the data's (+8; negative: the kind's default).
class AGNPCSetPathSharingPenalty final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGNPCSetPathSharingPenalty(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 2, 1, 1, Read<uint32_t>(data, 4)), penalty_(Read<float>(data, 8)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    if (npc == nullptr) return;
    npc->SetPathSharingPenalty(penalty_);
    Signal(*this, 0);
  }

 private:
  float penalty_ = 0.0f;
};

/// in0 gives the NPC's mover the repulsion of inputs 3, 5 and 4 (in that order), in1 lets the
/// mover keep its own; with data +24 the two 16-byte flag arrays (+25, +41) become 16-bit
/// masks. Never on a network client; fires when the NPC has a mover.
class AGNPCSetRepulsor final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 57;
  static constexpr uint32_t kFlagBytes = 16;
  AGNPCSetRepulsor(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 6, 1, 2, Read<uint32_t>(data, 8)), setMasks_(Flag(data, 24)) {
    BindSignalInput(0);
    BindSignalInput(1);
    for (uint32_t i = 0; i < 3; ++i) BindFloatInput(3 + i, &values_[i], Read<float>(data, 12 + 4 * i));
    masks_[0] = PackedMask(data + 25);
    masks_[1] = PackedMask(data + 41);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (NetManagerBase::IsClient()) return;
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(1));
    if (npc == nullptr) return;
    NpcRepulsion& repulsion = npc->levelOrders.repulsion;
    repulsion.set = !Written(*this, 1);
    if (repulsion.set) {
      repulsion.values[0] = values_[0];
      repulsion.values[1] = values_[2];
      repulsion.values[2] = values_[1];
    }
    if (setMasks_) {
      repulsion.masks[0] = masks_[0];
      repulsion.masks[1] = masks_[1];
    }
    if (npc->locomotion.mover != nullptr) Signal(*this, 0);
  }

 private:
  /// Byte i of the array gives bit i.
  static uint16_t PackedMask(const uint8_t* bytes) {
    uint16_t mask = 0;
    for (uint32_t i = 0; i < kFlagBytes; ++i)
      if (bytes[i] != 0) mask = static_cast<uint16_t>(mask | (1u << i));
    return mask;
  }
  float values_[3] = {0.0f, 0.0f, 0.0f};
  uint16_t masks_[2] = {0, 0};
  bool setMasks_ = false;
};

/// Forces movement styles and speeds. Inputs, each applied when written in this order: in1
/// style 1, in2 style 2, in8 the data's speed (+44), in9 lock, in10 unlock, in0 back to style 0
/// at speed 1; in3/in4 (with a mover) the first movement-mask flag on/off, in5/in6 the second.
class AGNPCSetForcedMovementStyle final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 48;
  AGNPCSetForcedMovementStyle(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 11, 1, 7, Read<uint32_t>(data, 28)), speed_(Read<float>(data, 44)) {
    for (uint32_t i = 0; i < 11; ++i)
      if (i != 7) BindSignalInput(i);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedByAny(reason, kCommands);
    if (npc == nullptr) return;
    NpcLevelOrders& orders = npc->levelOrders;
    bool applied = false;
    auto when = [&](uint32_t input, auto&& apply) {
      if (!Written(*this, input)) return;
      apply();
      applied = true;
    };
    when(1, [&] { orders.forcedMovementStyle = 1; });
    when(2, [&] { orders.forcedMovementStyle = 2; });
    when(8, [&] { orders.forcedMovementSpeed = speed_; });
    when(9, [&] { orders.forcedMovementLock = true; });
    when(10, [&] { orders.forcedMovementLock = false; });
    when(0, [&] {
      orders.forcedMovementSpeed = 1.0f;
      orders.forcedMovementStyle = NpcLevelOrders::kNoForcedStyle;
    });
    const bool mover = npc->locomotion.mover != nullptr;
    if (mover && (Written(*this, 3) || Written(*this, 4))) {
      orders.movementMaskFlags[0] = Written(*this, 3);
      applied = true;
    }
    if (Written(*this, 5) || Written(*this, 6)) {
      if (mover) orders.movementMaskFlags[1] = Written(*this, 5);
      applied = true;
    }
    if (applied) Signal(*this, 0);
  }

 private:
  static constexpr uint32_t kCommands = 0x7FF & ~InputBit(7);
  float speed_ = 1.0f;
};

/// in0 sets sense cone +16 (0..2; negative: all three) to the setting +12; in1 stores its
/// float as the NPC's sense setting. Either fires out0.
class AGNPCSetSenseCones final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  AGNPCSetSenseCones(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 3, 1, 2, Read<uint32_t>(data, 8)),
        setting_(Read<uint32_t>(data, 12)),
        cone_(Read<int32_t>(data, 16)) {
    BindSignalInput(0);
    BindFloatInput(1, &value_, Read<float>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(1));
    if (npc == nullptr) return;
    if (Written(*this, 0)) npc->SetSenseConeSet(setting_, cone_);
    if (Written(*this, 1)) npc->levelOrders.senseSetting = value_;
    Signal(*this, 0);
  }

 private:
  uint32_t setting_ = 0;
  int32_t cone_ = 0;
  float value_ = 0.0f;
};

namespace {

const int32_t kNpcMovementSettingsRegistered[] = {
    Add<NPC_SetPlanLayer>(256),
    Add<AGNPCSetForcedMovementStyle>(270),
    Add<AGNPCSetPathSharingPenalty>(275),
    Add<AGNPCSetRepulsor>(276),
    Add<AGNPCSetSenseCones>(277),
};

}  // namespace

}  // namespace zyn::nodes
