// Nodes that show what the world draws: a terrain group of a loaded unit shown or hidden, and
// a debug arrow between two points.
//
//   286 IMFTerrainGroup    47 DebugDrawVector

#include "engine/instance/drawing/DebugPrimitiveSink.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/terrain/TerrainGroups.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

/// Hides or shows a terrain group of a loaded stream unit.
class IMFTerrainGroup final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 6;

  IMFTerrainGroup(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), unitId_(Read<uint16_t>(data, 2)), group_(Read<uint16_t>(data, 4)) {
    BindBoolInput(0, &hidden_, Flag(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    StreamUnit* unit = FindStreamUnit(unitId_);
    if (unit == nullptr) return;
    TerrainGroups& groups = GetTerrainGroups();
    void* group = groups.Find(*unit, group_);
    if (group == nullptr) return;
    groups.SetVisible(group, hidden_ == 0);
    Signal(*this, 0);
  }

 private:
  int32_t unitId_;
  int32_t group_;
  uint8_t hidden_ = 0;
};

/// Shows and hides a debug arrow between two points in the colour of its data.
class DebugDrawVector final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 36;

  DebugDrawVector(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 0), colour_(Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindVectorInput(2, from_, Read<float>(data, 12), Read<float>(data, 16), Read<float>(data, 20));
    BindVectorInput(3, to_, Read<float>(data, 24), Read<float>(data, 28), Read<float>(data, 32));
  }
  ~DebugDrawVector() override { ReleaseArrow(); }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) {
      ReleaseArrow();
      arrow_ = GetDebugPrimitiveSink().SubmitArrow(VectorOf(from_), VectorOf(to_), colour_);
    } else if (Written(*this, 1)) {
      ReleaseArrow();
    }
  }

 private:
  void ReleaseArrow() {
    if (arrow_ != nullptr) GetDebugPrimitiveSink().Release(arrow_);
    arrow_ = nullptr;
  }

  uint32_t colour_;
  float from_[3] = {};
  float to_[3] = {};
  const void* arrow_ = nullptr;
};

namespace {

const int32_t kDebugDrawRegistered[] = {
    Add<IMFTerrainGroup>(286),
    Add<DebugDrawVector>(47),
};

}  // namespace

}  // namespace zyn::nodes
