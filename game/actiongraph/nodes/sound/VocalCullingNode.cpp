// The vocal culling node: level logic's switches over which barks may play: a team's cull
// priority (kind 0), a team's bark switch (1), the priority limit over every bark group (2)
// and one bark group's switch (3).
//
//   397 AGSoundVocalCullingNode

#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/BarkGroups.h"

namespace zyn::nodes {

/// Input 0 sets, input 1 clears (and wins); output 0 when something was set.
class AGSoundVocalCullingNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 14;

  AGSoundVocalCullingNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<uint32_t>(data, 0)), 1),
        kind_(Read<uint32_t>(data, 0)),
        group_(Read<int16_t>(data, 12)) {
    BindSignalInput(0);
    BindSignalInput(1);
    if (kind_ >= kGroupSwitch) return;
    BindUnsignedInput(2, &value_, Read<uint32_t>(data, 4));
    if (kind_ == kTeamCullPriority) BindUnsignedInput(3, &team_, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const bool clear = Written(*this, 1);
    if (!clear && !Written(*this, 0)) return;
    if (Apply(clear)) Signal(*this, 0);
  }

 private:
  static constexpr uint32_t kTeamCullPriority = 0;
  static constexpr uint32_t kTeamSwitch = 1;
  static constexpr uint32_t kPriorityLimit = 2;
  static constexpr uint32_t kGroupSwitch = 3;

  static uint32_t InputsOf(uint32_t kind) { return kind == kTeamCullPriority ? 4 : kind < kGroupSwitch ? 3 : 2; }

  // False when the team or the group is not there (or the kind is unknown).
  bool Apply(bool clear) {
    BarkSystem& barks = GetBarkSystem();
    switch (kind_) {
      case kTeamCullPriority:
        if (team_ >= kBarkTeams) return false;
        barks.teamCullPriority[team_] = clear ? kNoBarkPriority : value_;
        return true;
      case kTeamSwitch:
        // value_ names the team here; setting the switch silences it.
        if (value_ >= kBarkTeams) return false;
        barks.teamEnabled[value_] = clear;
        return true;
      case kPriorityLimit:
        GetBarkGroupRegistry().priorityLimit = clear ? kNoBarkPriorityLimit : value_;
        return true;
      case kGroupSwitch: {
        BarkGroupState* group = group_ == kNoBarkGroupIndex ? nullptr : GetBarkGroupRegistry().Group(static_cast<uint16_t>(group_));
        if (group == nullptr) return false;
        group->enabled = !clear;
        return true;
      }
      default:
        return false;
    }
  }

  uint32_t kind_;
  int16_t group_;
  uint32_t value_ = 0;
  uint32_t team_ = 0;
};

namespace {

const int32_t kVocalCullingRegistered = Add<AGSoundVocalCullingNode>(397);

}  // namespace

}  // namespace zyn::nodes
