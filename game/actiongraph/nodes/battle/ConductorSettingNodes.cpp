// The nodes through which level logic switches the battle conductor: its settings block,
// attacks on players, calls for help, the dynamic and game difficulties, the assault-mode
// limit, attack cooldowns and the wave target.
//
//    1 AGBattleConductor_ChangeSettingsNode
//    7 AGBattleConductor_EnableAttacksOnPlayer
//    8 AGBattleConductor_EnableCallForHelp
//   14 AGBattleConductor_GetDynamicDifficulty
//   15 AGBattleConductor_SetDynamicDifficulty
//   16 AGBattleConductor_GetGameDifficulty
//   20 AGBattleConductor_SetAttackCooldownNode
//   25 AGBattleConductor_SetWaveTarget
//   26 AGBattleConductor_SetMaxAssaultModeAttackersNode

#include <cstddef>

#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/player/profile/PlayerProfileManager.h"

namespace zyn::nodes {
namespace {

/// At start, and whenever input 0 fires: the settings block data +4 points at becomes the
/// conductor's (null: the level's own again).
class AGBattleConductor_ChangeSettingsNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGBattleConductor_ChangeSettingsNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 0) {
    BindSignalInput(0);
    const GraphDataBlock& block = graph.blockUnderConstruction;
    const uint8_t* settings = Ptr32<const uint8_t>::FromWord(Read<uint32_t>(data, 4)).Get();
    // The conductor checks the block's own sizes; the node hands it no byte beyond the graph's.
    if (settings != nullptr && block.Holds(settings, 1) && settings < block.end) {
      settings_ = settings;
      settingsBytes_ = static_cast<uint32_t>(block.end - settings);
    }
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && !Fired(*this, reason, 0)) return;
    BattleConductor::Get().SetSettings(settings_, settingsBytes_);
  }

 private:
  const uint8_t* settings_ = nullptr;
  uint32_t settingsBytes_ = 0;
};

/// Input 0 allows the conductor's attacks on players; otherwise input 1 forbids them.
class AGBattleConductor_EnableAttacksOnPlayer final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGBattleConductor_EnableAttacksOnPlayer(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 2, 0) {
    BindSignalInput(0);
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    uint8_t& flags = BattleConductor::Get().controlFlags;
    if (Fired(*this, reason, 0))
      flags = static_cast<uint8_t>(flags | BattleConductor::kAttacksOnPlayers);
    else if (Fired(*this, reason, 1))
      flags = static_cast<uint8_t>(flags & ~BattleConductor::kAttacksOnPlayers);
  }
};

/// Input 0 lets NPCs call for help at once; otherwise input 1 lets none call until allowed.
class AGBattleConductor_EnableCallForHelp final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGBattleConductor_EnableCallForHelp(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 2, 0) {
    BindSignalInput(0);
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Fired(*this, reason, 0))
      BattleConductor::Get().AllowCallsForHelp(true);
    else if (Fired(*this, reason, 1))
      BattleConductor::Get().AllowCallsForHelp(false);
  }
};

/// Input 0 sends the conductor's dynamic difficulty.
class AGBattleConductor_GetDynamicDifficulty final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGBattleConductor_GetDynamicDifficulty(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 1, 1) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Fired(*this, reason, 0)) SendFloat(*this, 0, BattleConductor::Get().dynamicDifficulty);
  }
};

/// Input 0 makes input 1 the conductor's dynamic difficulty and sends it.
class AGBattleConductor_SetDynamicDifficulty final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGBattleConductor_SetDynamicDifficulty(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindFloatInput(1, &difficulty_, Read<float>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Fired(*this, reason, 0)) return;
    BattleConductor::Get().dynamicDifficulty = difficulty_;
    SendFloat(*this, 0, difficulty_);
  }

 private:
  float difficulty_ = 0.0f;
};

/// Input 0 sends the game difficulty, then fires output 1, 2 or 3 for difficulty 0, 1 or 2.
class AGBattleConductor_GetGameDifficulty final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  static constexpr int32_t kDifficulties = 3;
  AGBattleConductor_GetGameDifficulty(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 1, 4) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Fired(*this, reason, 0)) return;
    const int32_t difficulty = PlayerProfileManager::GetCurrentProfile().GetDifficulty();
    SendInt(*this, 0, difficulty);
    if (difficulty >= 0 && difficulty < kDifficulties) Signal(*this, static_cast<uint32_t>(difficulty) + 1);
  }
};

/// Input 0 sets the cooldown of the attack kind (input 2) for input 3 seconds on the target's
/// record (input 1), or on every record when the target does not resolve; fires.
class AGBattleConductor_SetAttackCooldownNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  static constexpr float kSettingsGlobalSeconds = -1.0f;
  AGBattleConductor_SetAttackCooldownNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 1) {
    BindSignalInput(0);
    target_.Bind(*this, 1, Read<uint32_t>(data, 4));
    BindIntInput(2, &kind_, Read<int32_t>(data, 8));
    BindFloatInput(3, &seconds_, Read<float>(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    target_.Refresh(*this);
    if (!Fired(*this, reason, 0)) return;
    BattleConductor::Get().SetAttackCooldown(target_.Get(*this), kind_, seconds_, kSettingsGlobalSeconds, true, false);
    Signal(*this, 0);
  }

 private:
  InstanceInput target_;
  int32_t kind_ = 0;
  float seconds_ = 0.0f;
};

/// Input 0: the instance's position becomes the wave target (nothing when it does not
/// resolve); otherwise input 2 clears the wave target. Fires on either.
class AGBattleConductor_SetWaveTarget final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGBattleConductor_SetWaveTarget(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    instance_.Bind(*this, 1, Read<uint32_t>(data, 0));
    BindSignalInput(2);
  }
  void Activate(uint32_t, uintptr_t) override {
    instance_.Refresh(*this);
    if (Written(*this, 0)) {
      const Instance* instance = instance_.Get(*this);
      if (instance == nullptr) return;
      BattleConductor::Get().SetWaveTarget(instance->position);
      Signal(*this, 0);
    } else if (Written(*this, 2)) {
      BattleConductor::Get().ClearWaveTarget();
      Signal(*this, 0);
    }
  }

 private:
  InstanceInput instance_;
};

/// Input 0 stores data +4, held to 0..8, as the number of NPCs in assault mode at once; fires.
class AGBattleConductor_SetMaxAssaultModeAttackersNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGBattleConductor_SetMaxAssaultModeAttackersNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), limit_(Read<int32_t>(data, 4)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Fired(*this, reason, 0)) return;
    BattleConductor::Get().SetAssaultLimit(limit_);
    Signal(*this, 0);
  }

 private:
  int32_t limit_ = 0;
};

const int32_t kConductorSettingNodes[] = {
    Add<AGBattleConductor_ChangeSettingsNode>(1),
    Add<AGBattleConductor_EnableAttacksOnPlayer>(7),
    Add<AGBattleConductor_EnableCallForHelp>(8),
    Add<AGBattleConductor_GetDynamicDifficulty>(14),
    Add<AGBattleConductor_SetDynamicDifficulty>(15),
    Add<AGBattleConductor_GetGameDifficulty>(16),
    Add<AGBattleConductor_SetAttackCooldownNode>(20),
    Add<AGBattleConductor_SetWaveTarget>(25),
    Add<AGBattleConductor_SetMaxAssaultModeAttackersNode>(26),
};

}  // namespace
}  // namespace zyn::nodes
