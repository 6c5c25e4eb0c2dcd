// Nodes that send fixed camera, shake, spline and cinematic resource ids at start, and a
// player's cinematic id.
//
//   28 Camera_ResourceID    487 Shake_ResourceID    30 CameraSplineNode    40 Cine_ResourceID
//   39 AGCine_PlayerCineID

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/player/Player.h"

namespace zyn::nodes {

/// Sends the 32-bit id of its data at start (camera data or shake ids alike).
class Camera_ResourceID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  Camera_ResourceID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 1), id_(Read<int32_t>(data, 0)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) SendInt(*this, 0, id_);
  }

 private:
  int32_t id_;
};

namespace {

/// An id packed from two signed 16-bit halves of its data: the high half's word, then the low
/// half's, widened as signed (a negative low half fills the high bits).
int32_t PackedResourceId(int16_t high, int16_t low) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 |
                              static_cast<uint32_t>(static_cast<int32_t>(low)));
}

}  // namespace

/// Sends the spline id of its data at start: (data +0 << 16) | data +4.
class CameraSplineNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 6;

  CameraSplineNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 1), id_(PackedResourceId(Read<int16_t>(data, 0), Read<int16_t>(data, 4))) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) SendInt(*this, 0, id_);
  }

 private:
  int32_t id_;
};

/// Sends the cinematic id of its data at start, before the nodes it feeds start: (data +4
/// << 16) | data +0.
class Cine_ResourceID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 6;

  Cine_ResourceID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 1), id_(PackedResourceId(Read<int16_t>(data, 4), Read<int16_t>(data, 0))) {
    stateFlags |= kStartFirst;
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) SendInt(*this, 0, id_);
  }

 private:
  int32_t id_;
};

/// Selects a player's cinematic actor by key and sends its id.
class AGCine_PlayerCineID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGCine_PlayerCineID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &key_, Read<uint32_t>(data, 4));
    BindSignalInput(2);
    BindSignalInput(3);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    Player* player = Player::Of(Resolve(*this, ref_));
    if (player == nullptr) return;
    if (Written(*this, 3)) {
      if (!player->AssignCineActor(static_cast<int32_t>(key_))) return;
    } else if (!Written(*this, 2)) {
      return;
    }
    SendInt(*this, 1, player->cineActor.actorId);
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
  uint32_t key_ = 0;
};

namespace {

const int32_t kCameraIdsRegistered[] = {
    Add<Camera_ResourceID>(28),
    Add<Camera_ResourceID>(487),
    Add<CameraSplineNode>(30),
    Add<Cine_ResourceID>(40),
    Add<AGCine_PlayerCineID>(39),
};

}  // namespace

}  // namespace zyn::nodes
