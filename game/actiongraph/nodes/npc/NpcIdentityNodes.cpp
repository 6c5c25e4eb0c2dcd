// The nodes that set who an NPC is with and what becomes of its body: its team and spawn
// group, and the corpse manager's groups.
//
//   242 AGNPC_CorpseManager         257 AG_NPC_SetGroupID             279 AGNPCSetTeam

#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/net/session/NetManagerBase.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/population/CorpseManager.h"

namespace zyn::nodes {

/// Gives the instance (any instance, not only an NPC) the data's team (+8): its team
/// component's and its NPC's alliance.
class AGNPCSetTeam final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGNPCSetTeam(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 2, 1, Read<uint32_t>(data, 4)), team_(Read<int32_t>(data, 8)) {}
  void Activate(uint32_t reason, uintptr_t) override {
    Instance* instance = Commanded(reason);
    if (instance == nullptr) return;
    if (TeamComponent* team = TeamComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId))
      team->team = team_;
    if (NpcComponent* npc = GetInstanceNpcComponent(instance)) npc->alliance = team_;
    Signal(*this, 0);
  }

 private:
  int32_t team_ = 0;
};

/// Makes input 2 the NPC's spawn group id and sends it on out0.
class AG_NPC_SetGroupID final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AG_NPC_SetGroupID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 3, 1, 1, Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
    BindIntInput(2, &group_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    if (npc == nullptr) return;
    npc->spawnGroupId = group_;
    SendInt(*this, 0, group_);
  }

 private:
  int32_t group_ = 0;
};

/// The corpse manager, by the data's mode (+0), offline or on the host only:
///   0 in0 kills the instance's NPC (unless dying) and adds it to group +8 (flag +4);
///   1 in0 clears group +8, in1 every group; 2 in0 strips the instance to a bare corpse;
///   3 in0 switches the manager's handling on, in1 off (firing nothing).
/// Modes 0 and 2 take the instance of in1 (+20; unresolved: the graph's owner).
class AGNPC_CorpseManager final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  enum Mode : int32_t { kAddCorpse = 0, kClearGroups = 1, kStrip = 2, kHandling = 3 };
  AGNPC_CorpseManager(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1),
        mode_(Read<int32_t>(data, 0)),
        flag_(Flag(data, 4)),
        group_(Read<uint32_t>(data, 8)) {
    BindSignalInput(0);
    if (UsesInstance())
      BindUnsignedInput(1, &instance_.introId, Read<uint32_t>(data, 20));
    else
      BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (UsesInstance()) DropWhenWritten(*this, instance_, 1);
    if (reason != kActivateInputWritten || !(NetManagerBase::IsOffline() || NetManagerBase::IsHost())) return;
    CorpseManager& corpses = CorpseManager::Get();
    switch (mode_) {
      case kAddCorpse:
        if (!Written(*this, 0)) return;
        AddCorpse(corpses, Target());
        Signal(*this, 0);
        return;
      case kClearGroups:
        if (Written(*this, 0)) corpses.ClearGroup(group_);
        else if (Written(*this, 1)) corpses.ClearAll();
        else return;
        Signal(*this, 0);
        return;
      case kStrip:
        if (!Written(*this, 0)) return;
        if (Instance* target = Target()) {
          RemoveAiControllerComponent(*target);
          RemoveNpcComponent(*target);
        }
        Signal(*this, 0);
        return;
      case kHandling:
        if (Written(*this, 0)) corpses.handlingEnabled = true;
        else if (Written(*this, 1)) corpses.handlingEnabled = false;
        return;
      default: return;
    }
  }

 private:
  bool UsesInstance() const { return mode_ == kAddCorpse || mode_ == kStrip; }
  /// The instance of in1, else the graph's owner.
  Instance* Target() {
    Instance* target = Resolve(*this, instance_);
    return target != nullptr ? target : GetOwnerInstance();
  }
  void AddCorpse(CorpseManager& corpses, Instance* target) const {
    if (target == nullptr) return;
    if (NpcComponent* npc = GetInstanceNpcComponent(target)) {
      if (!npc->dead) npc->Die(NpcComponent::kDieFromHealth);
      corpses.AddDeadNpc(*npc, group_, flag_);
      return;
    }
    corpses.AddCorpse(target, group_, flag_);
  }

  AGInstanceRef instance_;
  int32_t mode_ = kAddCorpse;
  bool flag_ = false;
  uint32_t group_ = 0;
};

namespace {

const int32_t kNpcIdentityRegistered[] = {
    Add<AGNPC_CorpseManager>(242),
    Add<AG_NPC_SetGroupID>(257),
    Add<AGNPCSetTeam>(279),
};

}  // namespace

}  // namespace zyn::nodes
