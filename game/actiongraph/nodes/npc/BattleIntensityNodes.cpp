// The nodes through which level logic reads and steers the battle conductor's battle
// intensity: its tuning, an addition for one player, the current average set for all, and the
// intensity of one player and of the fight.
//
//   21 AGBattleConductor_SetIntensityNode
//   22 AGBattleConductor_AddIntensityNode
//   23 AGBattleConductor_SetCurrentIntensityNode
//   24 AGBattleConductor_GetIntensityNode

#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/npc/BattleConductor.h"

namespace zyn::nodes {

/// Any activation: each written input sets its intensity tuning (0 the threshold, 1 the kill
/// intensity, 2 the kill radius, kept squared, 3 the scale of scaled additions, 4 the decay a
/// second); fires once when any was written.
class AGBattleConductor_SetIntensityNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  static constexpr uint32_t kThreshold = 0, kKillIntensity = 1, kKillRadius = 2, kScale = 3, kDecay = 4;
  AGBattleConductor_SetIntensityNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 1) {
    BindUnsignedInput(kThreshold, &threshold_, Read<uint32_t>(data, 0));
    BindUnsignedInput(kKillIntensity, &killIntensity_, Read<uint32_t>(data, 4));
    BindFloatInput(kKillRadius, &killRadius_, Read<float>(data, 8));
    BindFloatInput(kScale, &scale_, Read<float>(data, 12));
    BindFloatInput(kDecay, &decay_, Read<float>(data, 16));
  }
  void Activate(uint32_t, uintptr_t) override {
    ConductorIntensitySettings& settings = BattleConductor::Get().intensitySettings;
    if (Written(*this, kThreshold)) settings.threshold = static_cast<int32_t>(threshold_);
    if (Written(*this, kKillIntensity)) settings.killIntensity = static_cast<int32_t>(killIntensity_);
    if (Written(*this, kKillRadius)) settings.killRadiusSquared = killRadius_ * killRadius_;
    if (Written(*this, kScale)) settings.scale = scale_;
    if (Written(*this, kDecay)) settings.decay = decay_;
    constexpr uint32_t kTuningInputs = (1u << 5) - 1;
    if ((writtenInputs & kTuningInputs) != 0) Signal(*this, 0);
  }

 private:
  uint32_t threshold_ = 0;
  uint32_t killIntensity_ = 0;
  float killRadius_ = 0.0f;
  float scale_ = 0.0f;
  float decay_ = 0.0f;
};

/// Input 0 adds the amount (input 2) to the intensity of the player input 1 names; nothing for
/// an amount of 0 or an instance without an entry; fires.
class AGBattleConductor_AddIntensityNode final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGBattleConductor_AddIntensityNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 3, 1, Read<uint32_t>(data, 0)) {
    BindIntInput(2, &amount_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0) || amount_ == 0) return;
    BattleConductor::Get().AddIntensity(Commanded(reason), amount_);
    Signal(*this, 0);
  }

 private:
  int32_t amount_ = 0;
};

/// Input 0 moves every player's intensity so that the average is input 1's value; fires.
class AGBattleConductor_SetCurrentIntensityNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGBattleConductor_SetCurrentIntensityNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindIntInput(1, &value_, Read<int32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    BattleConductor::Get().SetCurrentIntensity(value_);
    Signal(*this, 0);
  }

 private:
  int32_t value_ = 0;
};

/// Input 0 sends the intensity of the player input 1 names on output 0 (only for a player
/// character) and the fight's average intensity on output 1.
class AGBattleConductor_GetIntensityNode final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGBattleConductor_GetIntensityNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 2, 2, Read<uint32_t>(data, 0)) {}
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const BattleConductor& conductor = BattleConductor::Get();
    const Instance* player = Commanded(reason);
    if (player != nullptr && (player->flags & Instance::kPlayerFlag) != 0)
      SendInt(*this, 0, conductor.Intensity(IntensityKey(*player)));
    SendInt(*this, 1, conductor.GetAverageIntensity());
  }
};

namespace {

const int32_t kBattleIntensityRegistered[] = {
    Add<AGBattleConductor_SetIntensityNode>(21),
    Add<AGBattleConductor_AddIntensityNode>(22),
    Add<AGBattleConductor_SetCurrentIntensityNode>(23),
    Add<AGBattleConductor_GetIntensityNode>(24),
};

}  // namespace

}  // namespace zyn::nodes
