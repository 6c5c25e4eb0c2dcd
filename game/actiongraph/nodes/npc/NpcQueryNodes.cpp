// The nodes that ask about an NPC: whether it is aware of an instance or guarding, its target
// and its weapon, and how two instances' alliances relate.
//
//   254 AGNPCGetCurrentTarget       255 AGNPC_GetWeapon               259 NPC_IsAware
//   260 AGNPC_IsGuarding            282 AGNPCTeamCheck

#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/player/senses/SenseWorld.h"

namespace zyn::nodes {

/// in0 asks whether the NPC's sense memory holds instance in2 (+4; 0: none) under the sense
/// kind +8 (kinds 0 and 5 match any): out0 the answer, then out1 aware or out2 not.
class NPC_IsAware final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  NPC_IsAware(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 3, 3, 1, Read<uint32_t>(data, 0)), kind_(Read<int32_t>(data, 8)) {
    BindSignalInput(0);
    BindUnsignedInput(2, &other_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    DropWhenWritten(*this, other_, 2);
    NpcComponent* npc = Commanded(reason, 0);
    if (npc == nullptr) return;
    const Instance* other = ResolveIfSet(*this, other_);
    SendComparison(*this, other != nullptr && npc->senses.FindEntry(other, kind_, 0) != nullptr);
  }

 private:
  AGInstanceRef other_;
  int32_t kind_ = 0;
};

/// in0 sends whether guard mode holds the NPC.
class AGNPC_IsGuarding final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGNPC_IsGuarding(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 2, 1, 1, Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (NpcComponent* npc = Commanded(reason, 0)) SendBool(*this, 0, npc->IsGuarding());
  }
};

/// in0 sends the NPC's attack target (else, with data +4, its current target): its intro id
/// on out0 and true on out1, or only false on out1. A dying NPC answers nothing.
class AGNPCGetCurrentTarget final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 5;
  AGNPCGetCurrentTarget(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 2, 2, 1, Read<uint32_t>(data, 0)), fallBack_(Flag(data, 4)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    if (npc == nullptr || npc->dead) return;
    const Instance* target = npc->GetAttackTarget();
    if (target == nullptr && fallBack_) target = npc->GetTarget();
    if (target != nullptr) SendUnsigned(*this, 0, target->uniqueId);
    SendBool(*this, 1, target != nullptr);
  }

 private:
  bool fallBack_ = false;
};

/// Any write: the intro id of the NPC's weapon (item slot 0) on out0, or out1 without one.
class AGNPC_GetWeapon final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGNPC_GetWeapon(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 2, 2, 1, Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Npc();
    if (reason != kActivateInputWritten || npc == nullptr) return;
    if (const Instance* weapon = npc->GetItemInstance(NpcComponent::kMainSlot))
      SendUnsigned(*this, 0, weapon->uniqueId);
    else
      Signal(*this, 1);
  }
};

/// in0 friendly?, in1 neutral?, in2 hostile?: the alliances of instance A (0 when it does not
/// resolve) and B (the data's +12 when it does not); each written input sends its answer on
/// out0, in that order.
class AGNPCTeamCheck final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  AGNPCTeamCheck(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 1), fallBackAlliance_(Read<int32_t>(data, 12)) {
    for (uint32_t i = 0; i < 3; ++i) BindSignalInput(i);
    BindUnsignedInput(3, &a_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(4, &b_.introId, Read<uint32_t>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    DropWhenWritten(*this, a_, 3);
    DropWhenWritten(*this, b_, 4);
    if (reason != kActivateInputWritten || (writtenInputs & 0x7) == 0) return;
    const Instance* a = Resolve(*this, a_);
    const Instance* b = Resolve(*this, b_);
    const int32_t mine = a != nullptr ? AllianceOf(a) : 0;
    const int32_t theirs = b != nullptr ? AllianceOf(b) : fallBackAlliance_;
    SenseWorld& world = GetSenseWorld();
    const bool friendly = world.AreAlliancesFriendly(mine, theirs);
    const bool hostile = world.AreAlliancesHostile(mine, theirs);
    if (Written(*this, 0)) SendBool(*this, 0, friendly);
    if (Written(*this, 1)) SendBool(*this, 0, !friendly && !hostile);
    if (Written(*this, 2)) SendBool(*this, 0, hostile);
  }

 private:
  AGInstanceRef a_;
  AGInstanceRef b_;
  int32_t fallBackAlliance_ = 0;
};

namespace {

const int32_t kNpcQueriesRegistered[] = {
    Add<AGNPCGetCurrentTarget>(254),
    Add<AGNPC_GetWeapon>(255),
    Add<NPC_IsAware>(259),
    Add<AGNPC_IsGuarding>(260),
    Add<AGNPCTeamCheck>(282),
};

}  // namespace

}  // namespace zyn::nodes
