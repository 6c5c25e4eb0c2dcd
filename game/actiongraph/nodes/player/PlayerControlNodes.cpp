// Nodes that read and steer a player's aim, body and life from level logic: what her reticle
// rests on, where her physical double stands against its anchor, her instinct mode and her
// respawn.
//
//   72 AGGetTargetUnderReticle   359 AGPlayerGetProxyInfoNode
//   361 AGPlayerInstinctModeNode 355 AGPlayerRespawnNode

#include <cmath>

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/respawn/RespawnManager.h"

namespace zyn::nodes {

/// What a player's aim rests on: the instance (its intro id and part) or a signal that it rests
/// on none, then the point she aims at.
class AGGetTargetUnderReticle final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  enum Output : uint32_t { kTarget = 0, kPart = 1, kNone = 2, kPoint = 3 };

  AGGetTargetUnderReticle(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 4) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const Player* player = SignalledPlayer(*this, player_, reason);
    if (player == nullptr || player->combat == nullptr) return;
    const AimTarget& aim = player->combat->aimTarget;
    // The aimed instance with the group it was hit in; while that handle is stale, the aimed
    // part's owner with the part's index.
    const Instance* target = GetInstance(aim.aimedInstance);
    int32_t part = aim.aimedGroup;
    if (target == nullptr) {
      target = GetInstance(aim.aimedPart);
      part = aim.aimedPartIndex;
    }
    if (target != nullptr) {
      SendUnsigned(*this, kTarget, target->uniqueId);
      SendInt(*this, kPart, part);
    } else {
      Signal(*this, kNone);
    }
    SendVector(*this, kPoint, aim.aimPoint);
  }

 private:
  AGInstanceRef player_;
};

/// Where a player's physical double is: the point it is driven toward, its anchor, and the
/// offset between them with its length, each sent only where it is listened to; a signal
/// when she has no active double.
class AGPlayerGetProxyInfoNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Output : uint32_t { kPoint = 0, kAnchor = 1, kDistance = 2, kOffset = 3, kNoProxy = 4 };

  AGPlayerGetProxyInfoNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 5) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Instance* instance = Resolve(*this, player_);
    if (instance == nullptr || (instance->flags & Instance::kPlayerFlag) == 0) return;
    const ProxyComponent* proxy = FindProxyComponent(instance);
    if (proxy == nullptr || (proxy->flags & ProxyComponent::kCollisionOn) == 0) {
      Signal(*this, kNoProxy);
      return;
    }
    const Vector3 anchor = proxy->GetAnchorPosition((proxy->flags & ProxyComponent::kPlaceAtMarker) != 0);
    const Vector3 point = proxy->GetOffsetPoint();
    const Vector3 offset = Minus(point, anchor);
    if (Connected(*this, kPoint)) SendVector(*this, kPoint, point);
    if (Connected(*this, kAnchor)) SendVector(*this, kAnchor, anchor);
    if (Connected(*this, kDistance))
      SendFloat(*this, kDistance, std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z));
    if (Connected(*this, kOffset)) SendVector(*this, kOffset, offset);
  }

 private:
  AGInstanceRef player_;
};

/// Turns a local player's instinct mode on or off.
class AGPlayerInstinctModeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  enum Input : uint32_t { kOn = 0, kOff = 1, kPlayer = 2 };

  AGPlayerInstinctModeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 0) {
    BindSignalInput(kOn);
    BindSignalInput(kOff);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    Player* player = PlayerOf(Resolve(*this, player_));
    if (player == nullptr) return;
    // Only a local player's mode changes.
    if (Written(*this, kOn)) player->SetPadShockEnabled(1);
    else if (Written(*this, kOff)) player->SetPadShockEnabled(0);
  }

 private:
  AGInstanceRef player_;
};

/// Asks the respawn manager to bring a local player back where she stands, and signals once
/// the respawn has happened. One request at a time.
class AGPlayerRespawnNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  enum Input : uint32_t { kRespawn = 0, kPlayer = 1, kParameter = 2 };

  AGPlayerRespawnNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1), option_(Read<int32_t>(data, 20)) {
    BindSignalInput(kRespawn);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 8));
    BindUnsignedInput(kParameter, &parameter_, Read<uint32_t>(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    RespawnManager& respawns = GetRespawnManager();
    if (reason == kActivateUpdate) {
      if (request_ != RespawnManager::kNoRequest && respawns.IsPending(request_)) return;
      request_ = RespawnManager::kNoRequest;
      Signal(*this, 0);
      StopUpdates();
      return;
    }
    if (reason != kActivateInputWritten || !Written(*this, kRespawn) || request_ != RespawnManager::kNoRequest) return;
    Instance* instance = Resolve(*this, player_);
    const Player* player = PlayerOf(instance);
    if (player == nullptr || player->controlKind != Player::kControlLocal) return;
    request_ = respawns.SubmitRequest(*instance, instance->position, instance->rotation, 0.0f, parameter_, option_);
    // A request the manager did not take has nothing to wait for.
    if (request_ != RespawnManager::kNoRequest) StartUpdates();
  }

 private:
  int32_t option_;
  AGInstanceRef player_;
  uint32_t parameter_ = 0;
  uint32_t request_ = RespawnManager::kNoRequest;
};

namespace {

const int32_t kPlayerControlRegistered[] = {
    Add<AGGetTargetUnderReticle>(72),
    Add<AGPlayerGetProxyInfoNode>(359),
    Add<AGPlayerInstinctModeNode>(361),
    Add<AGPlayerRespawnNode>(355),
};

}  // namespace

}  // namespace zyn::nodes
