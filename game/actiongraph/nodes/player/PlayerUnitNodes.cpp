// The node that tells level logic about a player's world unit: whether she enters or leaves a
// unit (and was in it when the graph started), or which unit she is in now.
//
//   360 Player_UnitChecksNode
//
// Entering is the players' unit check's "evPlayerEnteredNewUnit", sent while her stream
// record still holds the unit she came from as its previous one.

#include <memory>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"

namespace zyn::nodes {

class Player_UnitChecksNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  enum Mode : uint32_t { kEnterAndLeave = 0, kCurrentUnit = 1 };
  enum EnterOutput : uint32_t { kEntered = 0, kLeft = 1, kInsideAtStart = 2 };

  Player_UnitChecksNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, PortsOf(Read<uint32_t>(data, 0), 2), PortsOf(Read<uint32_t>(data, 0), 3)),
        mode_(Read<uint32_t>(data, 0)) {
    if (mode_ == kEnterAndLeave) {
      BindUnsignedInput(0, &player_.introId, Read<uint32_t>(data, 4));
      BindUnsignedInput(1, &unit_, Read<uint32_t>(data, 8));
    } else if (mode_ == kCurrentUnit) {
      BindSignalInput(0);
      BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 4));
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (mode_ == kEnterAndLeave) WatchUnit(reason);
    else if (mode_ == kCurrentUnit) ReadUnit(reason);
  }

  void Heard(const Msg& message) {
    const Instance* instance = FindInstanceByIntroID(message.instanceId);
    if (instance == nullptr || (instance->flags & Instance::kPlayerFlag) == 0) return;
    const StreamComponent* stream = GetStreamComponent(instance);
    if (stream == nullptr) return;
    if (stream->previousUnitId == unit_) Signal(*this, kLeft);
    if (stream->currentUnitId == unit_) Signal(*this, kEntered);
  }

 private:
  using Listener = MessageListener<Player_UnitChecksNode>;
  static constexpr const char* kEnteredNewUnitEvent = "evPlayerEnteredNewUnit";

  /// Ports of the two modes (`enterPorts` for mode 0, one for mode 1); none for any other mode.
  static uint32_t PortsOf(uint32_t mode, uint32_t enterPorts) {
    return mode == kEnterAndLeave ? enterPorts : mode == kCurrentUnit ? 1 : 0;
  }
  static const StreamComponent* StreamOf(const Instance* instance) {
    return instance != nullptr ? GetStreamComponent(instance) : nullptr;
  }

  void WatchUnit(uint32_t reason) {
    const bool retarget = reason == kActivateInputWritten && Written(*this, 0);
    if (retarget) player_.cached = {0, 0};
    if (reason == kActivateStart) {
      const StreamComponent* stream = StreamOf(Resolve(*this, player_));
      if (stream != nullptr && stream->currentUnitId == unit_) StartUpdates();
    }
    if (reason == kActivateStart || retarget) {
      listener_.reset();
      listener_ = std::make_unique<Listener>(kEnteredNewUnitEvent, GetInstanceIdOrOwner(player_.introId, true), *this,
                                             &Player_UnitChecksNode::Heard);
    }
    if (reason == kActivateUpdate) {
      Signal(*this, kInsideAtStart);
      StopUpdates();
    }
  }

  void ReadUnit(uint32_t reason) {
    if (Written(*this, 1)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    if (const StreamComponent* stream = StreamOf(Resolve(*this, player_))) SendUnsigned(*this, 0, stream->currentUnitId);
  }

  uint32_t mode_;
  AGInstanceRef player_;
  uint32_t unit_ = 0;
  std::unique_ptr<Listener> listener_;
};

namespace {

const int32_t kPlayerUnitRegistered[] = {Add<Player_UnitChecksNode>(360)};

}  // namespace

}  // namespace zyn::nodes
