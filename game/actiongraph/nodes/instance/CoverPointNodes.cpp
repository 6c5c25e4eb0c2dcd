// Cover point nodes: a unit's cover point switched, placed and asked where it is; its status
// (usable or available) and NPC occupant; and the index a node holds for it. The index comes
// from input 6 (status node: input 1) when a source is connected to it, else from the data.
//
//   408 AGCoverPointNode   409 AGCoverPointStatusNode   410 AG_Coverpoint_Get_Index

#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/npc/UnitNpcPoints.h"

namespace zyn::nodes {

namespace {

// The loaded unit when `index` is below its cover count, else null.
StreamUnit* FindCoverUnit(uint16_t unitId, uint32_t index) {
  StreamUnit* unit = FindStreamUnit(unitId);
  return unit != nullptr && index < GetUnitNpcPoints().CoverCount(*unit) ? unit : nullptr;
}

}  // namespace

/// Enables, disables, moves and turns a cover point, and reports where it is.
class AGCoverPointNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 48;
  static constexpr uint32_t kIndexInput = 6;

  AGCoverPointNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 2), unitId_(Read<uint16_t>(data, 44)), dataIndex_(Read<uint16_t>(data, 46)) {
    BindBoolInput(0, &state_, Flag(data, 0));
    BindSignalInput(1);
    BindSignalInput(2);
    BindSignalInput(3);
    BindPositionInput(4, position_, Read<float>(data, 16), Read<float>(data, 20), Read<float>(data, 24));
    BindVectorInput(5, rotation_, Read<float>(data, 28), Read<float>(data, 32), Read<float>(data, 36));
    BindUnsignedInput(kIndexInput, &index_, Read<uint32_t>(data, 40));
  }

  void Activate(uint32_t, uintptr_t) override {
    if ((writtenInputs & 0x3Fu) == 0) return;
    const uint32_t index = inputs[kIndexInput].IsConnected() ? index_ : dataIndex_;
    StreamUnit* unit = FindCoverUnit(unitId_, index);
    if (unit == nullptr) return;
    UnitNpcPoints& points = GetUnitNpcPoints();
    if ((writtenInputs & 0x7u) != 0) {
      if (Written(*this, 1)) state_ = 1;
      else if (Written(*this, 2)) state_ = 0;
      points.SetCoverEnabled(*unit, index, state_ != 0);
      Signal(*this, 0);
    } else if (Written(*this, 3)) {
      SendVector(*this, 1, points.ResolvedCoverMatrix(*unit, index).GetTranslation());
    } else if (Written(*this, 4)) {
      Matrix matrix = points.CoverMatrix(*unit, index);
      matrix.SetTranslation(VectorOf(position_));
      points.SetCoverMatrix(*unit, index, matrix);
    } else if (Written(*this, 5)) {
      Matrix matrix;
      matrix.FromEuler(Euler{rotation_[0], rotation_[1], rotation_[2], kEulerOrderDefault});
      matrix.SetTranslation(points.ResolvedCoverMatrix(*unit, index).GetTranslation());
      points.SetCoverMatrix(*unit, index, matrix);
    }
  }

 private:
  uint16_t unitId_;
  uint16_t dataIndex_;
  uint8_t state_ = 0;
  float position_[3] = {};
  float rotation_[3] = {};
  uint32_t index_ = 0;
};

/// Asks whether a cover point is usable (kind 0) or available (kind 1), and who is in it.
class AGCoverPointStatusNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  static constexpr uint32_t kIndexInput = 1;
  static constexpr uint8_t kAvailable = 1;

  AGCoverPointStatusNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 4),
        unitId_(Read<uint16_t>(data, 4)),
        dataIndex_(Read<uint16_t>(data, 6)),
        available_(data[8] == kAvailable) {
    BindSignalInput(0);
    BindUnsignedInput(kIndexInput, &index_, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const uint32_t index = inputs[kIndexInput].IsConnected() ? index_ : dataIndex_;
    StreamUnit* unit = FindCoverUnit(unitId_, index);
    if (unit == nullptr) return;
    UnitNpcPoints& points = GetUnitNpcPoints();
    const bool status = available_ ? points.IsCoverAvailable(*unit, index) : points.IsCoverUsable(*unit, index);
    Signal(*this, status ? 0 : 1);
    SendBool(*this, 2, status);
    if (const Instance* occupant = points.CoverNpcOccupant(*unit, index)) SendUnsigned(*this, 3, occupant->uniqueId);
  }

 private:
  uint16_t unitId_;
  uint16_t dataIndex_;
  bool available_;
  uint32_t index_ = 0;
};

/// Holds a cover point's index, taken once its unit is loaded, and sends it.
class AG_Coverpoint_Get_Index final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 6;
  // What the node holds before its unit has ever been loaded: no cover point.
  static constexpr uint32_t kNoCoverPoint = 0xFFFFFFFFu;

  AG_Coverpoint_Get_Index(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1),
        atStart_(Flag(data, 1)),
        unitId_(Read<uint16_t>(data, 2)),
        dataIndex_(Read<uint16_t>(data, 4)) {
    BindSignalInput(0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool get = (reason == kActivateInputWritten && Written(*this, 0)) || (reason == kActivateStart && atStart_);
    if (!get) return;
    if (FindStreamUnit(unitId_) != nullptr) held_ = dataIndex_;
    SendUnsigned(*this, 0, held_);
  }

 private:
  bool atStart_;
  uint16_t unitId_;
  uint16_t dataIndex_;
  uint32_t held_ = kNoCoverPoint;
};

namespace {

const int32_t kCoverPointRegistered[] = {
    Add<AGCoverPointNode>(408),
    Add<AGCoverPointStatusNode>(409),
    Add<AG_Coverpoint_Get_Index>(410),
};

}  // namespace

}  // namespace zyn::nodes
