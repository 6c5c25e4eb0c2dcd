// The node through which level logic sends the NPCs of a spawn group out of the world: walking
// to the exit points it lists, or removed at once.
//
//   9 AGBattleConductor_DespawnNPCs

#include <cstring>

#include "engine/core/Ptr32.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/npc/BattleConductor.h"

namespace zyn::nodes {

/// in0 despawns the spawn group of in1 (negative: every group): with the +16 flag at once,
/// else each NPC walks to the first of the listed exit points (+8 count, +12 the list of
/// 8-byte entries {16-bit unit id, 16 bits unread, 32-bit point index}) that serves it. out0
/// sends how many NPCs were despawned.
class AGBattleConductor_DespawnNPCs final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 17;
  /// An exit point entry of the list as the graph data holds it.
  struct ExitEntry {
    int16_t unitId = 0;
    uint16_t unread = 0;
    int32_t index = 0;
  };
  static_assert(sizeof(ExitEntry) == 8);
  /// The conductor takes at most this many points; a longer list is read as none.
  static constexpr uint32_t kMostPoints = 64;

  AGBattleConductor_DespawnNPCs(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), atOnce_(Flag(data, 16)) {
    BindSignalInput(0);
    BindIntInput(1, &group_, Read<int32_t>(data, 4));
    const uint32_t count = Read<uint32_t>(data, 8);
    const auto* entries = Ptr32<const ExitEntry>::FromWord(Read<uint32_t>(data, 12)).Get();
    if (count == 0 || count > kMostPoints || entries == nullptr || !TailFits(graph, entries, uint64_t{sizeof(ExitEntry)} * count))
      return;
    for (uint32_t i = 0; i < count; ++i) {
      ExitEntry entry;
      memcpy(&entry, &entries[i], sizeof entry);  // the list lies at any alignment in the data
      // An index the conductor's 16-bit pairs cannot carry names no point.
      const bool fits = entry.index >= 0 && entry.index <= INT16_MAX;
      points_[i][0] = entry.unitId;
      points_[i][1] = fits ? static_cast<int16_t>(entry.index) : int16_t{-1};
    }
    pointCount_ = static_cast<int32_t>(count);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    BattleConductor& conductor = BattleConductor::Get();
    const uint32_t handled = atOnce_ ? conductor.DespawnGroup(group_) : conductor.DespawnNpcs(group_, pointCount_, points_);
    SendInt(*this, 0, static_cast<int32_t>(handled));
  }

 private:
  int32_t group_ = 0;
  bool atOnce_ = false;
  int32_t pointCount_ = 0;
  int16_t points_[kMostPoints][2] = {};
};

namespace {

const int32_t kConductorDespawnRegistered = Add<AGBattleConductor_DespawnNPCs>(9);

}  // namespace

}  // namespace zyn::nodes
