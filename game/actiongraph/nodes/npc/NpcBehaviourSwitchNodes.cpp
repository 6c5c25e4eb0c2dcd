// The nodes that switch parts of an NPC's fighting behaviour: aim evasion, alternative cover
// searches and ranged attacks, single melee moves, the alternative projectile, pause, ambush,
// assault and hold-fire modes, and barks.
//
//   240 AGNPCAssaultMode            246 NPC_Enable_Barks              249 AGNPCEnableAimEvade
//   250 AGNPCEnableAltCoverSearches 251 AGNPCEnableAltRangedAttacks   252 AGNPCEnableMeleeAttack
//   261 AGNPCPause                  265 AGNPCSelectAltProjectile      266 AGNPCSetAmbushMode
//   284 AGNPC_TurretHoldFire

#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/components/inventory/InventoryNodeOperations.h"
#include "game/components/weapons/WeaponComponent.h"

namespace zyn::nodes {

namespace {

/// The per-NPC switches a bool node sets: input 2 (data +8) is the new value.
enum class NpcSwitch { kAimEvade, kAltCoverSearches, kPause };

void ApplySwitch(NpcComponent& npc, NpcSwitch which, bool on) {
  switch (which) {
    case NpcSwitch::kAimEvade: npc.awareness.aimEvadeEnabled = on; return;
    case NpcSwitch::kAltCoverSearches: npc.levelOrders.altCoverSearches = on; return;
    case NpcSwitch::kPause: SetNpcPaused(npc, on); return;
  }
}

}  // namespace

/// in0 applies; in1 the NPC (data +4); in2 the switch's value (data +8).
template <NpcSwitch kWhich>
class NpcSwitchNode final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  NpcSwitchNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 3, 1, 1, Read<uint32_t>(data, 4)) {
    BindSignalInput(0);
    BindBoolInput(2, &on_, Flag(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    if (npc == nullptr) return;
    ApplySwitch(*npc, kWhich, on_ != 0);
    Signal(*this, 0);
  }

 private:
  uint8_t on_ = 0;
};

using AGNPCEnableAimEvade = NpcSwitchNode<NpcSwitch::kAimEvade>;
using AGNPCEnableAltCoverSearches = NpcSwitchNode<NpcSwitch::kAltCoverSearches>;
using AGNPCPause = NpcSwitchNode<NpcSwitch::kPause>;

/// in0 on, in1 off, in2 back to the character's default: off wins over on, on over default.
class AGNPCEnableAltRangedAttacks final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  AGNPCEnableAltRangedAttacks(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 4, 1, 3, Read<uint32_t>(data, 12)) {
    for (uint32_t i = 0; i < 3; ++i) BindSignalInput(i);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(1) | InputBit(2));
    if (npc == nullptr) return;
    npc->levelOrders.altRangedMode = Written(*this, 1)   ? NpcLevelOrders::kAltRangedOff
                                     : Written(*this, 0) ? NpcLevelOrders::kAltRangedOn
                                                         : NpcLevelOrders::kAltRangedDefault;
    Signal(*this, 0);
  }
};

/// Disables (input 2 false) or enables one melee move of the NPC's kind for this NPC alone:
/// the kind's data, which every NPC of the kind shares, is never written.
class AGNPCEnableMeleeAttack final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  AGNPCEnableMeleeAttack(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 3, 1, 1, Read<uint32_t>(data, 4)), move_(Read<int32_t>(data, 16)) {
    BindSignalInput(0);
    BindBoolInput(2, &enable_, Flag(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    if (npc == nullptr || npc->npcData == nullptr || move_ < 0) return;
    const uint32_t move = static_cast<uint32_t>(move_);
    if (move >= npc->npcData->meleeAttack.meleeMoveCount || move >= kMaskedMoves) return;
    const uint64_t bit = uint64_t{1} << move;
    npc->attack.disabledMoves = enable_ != 0 ? npc->attack.disabledMoves & ~bit : npc->attack.disabledMoves | bit;
    Signal(*this, 0);
  }

 private:
  static constexpr uint32_t kMaskedMoves = 64;
  int32_t move_ = -1;
  uint8_t enable_ = 0;
};

/// Makes the data's projectile current on the NPC's weapon (item slot 0); fires while the
/// NPC holds something there.
class AGNPCSelectAltProjectile final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGNPCSelectAltProjectile(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 2, 1, 1, Read<uint32_t>(data, 4)), projectile_(Read<int32_t>(data, 8)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    Instance* item = npc != nullptr ? npc->GetItemInstance(NpcComponent::kMainSlot) : nullptr;
    if (item == nullptr) return;
    if (WeaponComponent* weapon = FindWeaponComponent(item))
      GetInventoryNodeOperations().SelectWeaponProjectile(*weapon, projectile_, true);
    Signal(*this, 0);
  }

 private:
  int32_t projectile_ = 0;
};

/// in0 sets ambush mode to the data's value (+12) and fires out0; in1 asks: out1 in ambush,
/// out2 not.
class AGNPCSetAmbushMode final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGNPCSetAmbushMode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 3, 3, 2, Read<uint32_t>(data, 8)), on_(Flag(data, 12)) {
    BindSignalInput(0);
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(1));
    if (npc == nullptr) return;
    if (Written(*this, 0)) {
      npc->SetAmbushMode(on_);
      Signal(*this, 0);
    }
    if (Written(*this, 1)) Signal(*this, npc->ambushMode ? 1 : 2);
  }

 private:
  bool on_ = false;
};

/// in0 assault mode 1, in1 mode 2, in2 off; of several written the later in that order wins.
class AGNPCAssaultMode final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGNPCAssaultMode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 4, 1, 3, Read<uint32_t>(data, 4)) {
    for (uint32_t i = 0; i < 3; ++i) BindSignalInput(i);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(1) | InputBit(2));
    if (npc == nullptr) return;
    static constexpr int32_t kModeOfInput[] = {NpcComponent::kAssaultStart, NpcComponent::kAssaultNever,
                                               NpcComponent::kAssaultAsDecided};
    for (uint32_t i = 0; i < 3; ++i)
      if (Written(*this, i)) npc->assaultRequest = kModeOfInput[i];
    Signal(*this, 0);
  }
};

/// in2 sets the hold-fire flag to its value, in0 sets it, in1 clears it (so in1 wins); the
/// flag goes out on out0.
class AGNPC_TurretHoldFire final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGNPC_TurretHoldFire(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 4, 1, 3, Read<uint32_t>(data, 4)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindBoolInput(2, &hold_, Flag(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(1) | InputBit(2));
    if (npc == nullptr) return;
    bool& flag = npc->levelOrders.holdFire;
    if (Written(*this, 2)) flag = hold_ != 0;
    if (Written(*this, 0)) flag = true;
    if (Written(*this, 1)) flag = false;
    SendBool(*this, 0, flag);
  }

 private:
  uint8_t hold_ = 0;
};

/// in1 switches the NPC's barks on, in2 off, in3 asks; out0 the state, out1 on, out2 off.
class NPC_Enable_Barks final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  NPC_Enable_Barks(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 4, 3, 0, Read<uint32_t>(data, 0)) {
    for (uint32_t i = 1; i < 4; ++i) BindSignalInput(i);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedByAny(reason, InputBit(1) | InputBit(2) | InputBit(3));
    if (npc == nullptr) return;
    if (Written(*this, 1)) npc->voiceEnabled = true;
    else if (Written(*this, 2)) npc->voiceEnabled = false;
    SendComparison(*this, npc->voiceEnabled);
  }
};

namespace {

const int32_t kNpcBehaviourSwitchesRegistered[] = {
    Add<AGNPCAssaultMode>(240),
    Add<NPC_Enable_Barks>(246),
    Add<AGNPCEnableAimEvade>(249),
    Add<AGNPCEnableAltCoverSearches>(250),
    Add<AGNPCEnableAltRangedAttacks>(251),
    Add<AGNPCEnableMeleeAttack>(252),
    Add<AGNPCPause>(261),
    Add<AGNPCSelectAltProjectile>(265),
    Add<AGNPCSetAmbushMode>(266),
    Add<AGNPC_TurretHoldFire>(284),
};

}  // namespace

}  // namespace zyn::nodes
