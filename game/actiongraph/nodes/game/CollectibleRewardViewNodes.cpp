// Nodes that present a collectible reward in the world: one lets the player turn a collectible
// object in front of her camera with the two analog values of her HUD input, the other gives
// the HUD the point of an object's hidden-area segment as the camera would see it faced.
//
//   386 RewardsCollectibleViewControllerNode   387 RewardsCollectibleHiddenAreaPosNode

#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/core/events/EventWorld.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/instance/PhysicsNodeSupport.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "game/ui/hud/HudCollectibleViewer.h"

namespace zyn::nodes {
namespace reward_view {

/// The camera component a player instance has; none is made for her here.
inline CameraComponent* CameraOfPlayer(const Instance* player) {
  return player != nullptr ? CameraComponentArray::Get().FindOrCreate(player->handle, false) : nullptr;
}

/// The camera's axis of a row of its camera-to-world transform, as a direction.
inline Vector3 CameraAxis(const CameraComponent& camera, int row) {
  const Matrix& transform = camera.OutputState().transform;
  return {transform.m[row][0], transform.m[row][1], transform.m[row][2], 0.0f};
}

inline Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

}  // namespace reward_view

/// Turns a collectible object (and a second one, when connected) by torques about the player's
/// camera axes while it is started: the first analog value of her HUD input about the camera's
/// y axis (negated), the second about its x axis, each times its turn rate.
class RewardsCollectibleViewControllerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  enum Input : uint32_t { kStart = 0, kStop = 1, kFirstRate = 2, kSecondRate = 3, kObject = 4, kSecondObject = 5, kPlayer = 6 };
  enum Output : uint32_t { kStarted = 0, kStopped = 1 };
  /// Rows of the camera-to-world transform: the camera's y axis turns the object by the first
  /// value (its yaw on the screen), its x axis by the second (its pitch).
  static constexpr int kFirstCameraAxis = 1;
  static constexpr int kSecondCameraAxis = 0;

  RewardsCollectibleViewControllerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 2) {
    BindSignalInput(kStart);
    BindSignalInput(kStop);
    BindFloatInput(kFirstRate, &firstRate_, Read<float>(data, 0));
    BindFloatInput(kSecondRate, &secondRate_, Read<float>(data, 4));
    BindUnsignedInput(kObject, &object_.introId, Read<uint32_t>(data, 8));
    BindUnsignedInput(kSecondObject, &second_.introId, Read<uint32_t>(data, 12));
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 16));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kObject)) object_.cached = {0, 0};
    if (Written(*this, kSecondObject)) second_.cached = {0, 0};
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    Instance* object = Resolve(*this, object_);
    Instance* second = inputs[kSecondObject].IsConnected() ? Resolve(*this, second_) : nullptr;
    Instance* player = Resolve(*this, player_);
    if (reason == kActivateInputWritten) {
      if (Written(*this, kStart) && BodyOf(object) != nullptr && FindPhysicsJointComponent(object) != nullptr &&
          reward_view::CameraOfPlayer(player) != nullptr) {
        StartUpdates();
        Signal(*this, kStarted);
      }
      if (Written(*this, kStop)) {
        object_.cached = second_.cached = {0, 0};
        StopUpdates();
        Signal(*this, kStopped);
      }
    }
    if (reason == kActivateUpdate) Turn(object, second, player);
  }

 private:
  void Turn(Instance* object, Instance* second, Instance* player) {
    const CameraComponent* camera = reward_view::CameraOfPlayer(player);
    if (camera == nullptr || object == nullptr) {
      StopUpdates();
      return;
    }
    const HudInputRecord input = GetHudCollectibleViewer().GetHudInputRecord(IntroIdOfInstance(player));
    const float first = input.active[0] ? input.values[0] : 0.0f;
    const float secondValue = input.active[1] ? input.values[1] : 0.0f;
    if (first == 0.0f && secondValue == 0.0f) return;
    if (PhysicsBody* body = BodyOf(object))
      body->AddTorque(reward_view::Scaled(reward_view::CameraAxis(*camera, kFirstCameraAxis), -first * firstRate_));
    Instance* turned = second != nullptr && second != player ? second : object;
    if (PhysicsBody* body = BodyOf(turned))
      body->AddTorque(reward_view::Scaled(reward_view::CameraAxis(*camera, kSecondCameraAxis), secondValue * secondRate_));
  }

  float firstRate_ = 0.0f;
  float secondRate_ = 0.0f;
  AGInstanceRef object_;
  AGInstanceRef second_;
  AGInstanceRef player_;
};

/// Sends where an instance's hidden-area segment (model segment 70) lies once the instance is
/// turned by the main camera's yaw and negated pitch: the segment's place in the instance's own
/// frame, carried through that turned frame.
class RewardsCollectibleHiddenAreaPosNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  static constexpr int16_t kHiddenAreaSegment = 70;
  /// The key of the main view's camera.
  static constexpr uint32_t kMainView = 0;

  RewardsCollectibleHiddenAreaPosNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &instance_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) instance_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, instance_);
    const CameraComponent* camera = CameraComponentArray::Get().Find(kMainView);
    Matrix segment;
    if (instance == nullptr || camera == nullptr || !FindInstanceSegmentMatrix(instance, kSegmentModel, kHiddenAreaSegment, segment))
      return;
    Matrix world;
    instance->GetWorldMatrix(world);
    Matrix toLocal;
    MatrixOrthoInverse(&toLocal, world);
    const Vector3 local = TransformPoint({segment.m[3][0], segment.m[3][1], segment.m[3][2], 0.0f}, toLocal);
    Euler angles;
    camera->OutputState().GetEulerAngles(&angles);
    const Euler turn = {-angles.x, 0.0f, angles.z, kEulerOrderDefault};
    Matrix rotation;
    rotation.FromEuler(turn);
    Matrix frame;
    MatrixMultiply(&frame, world, rotation);  // the turn first, then the instance's place
    SendVector(*this, 0, TransformPoint(local, frame));
  }

 private:
  AGInstanceRef instance_;
};

namespace {

const int32_t kCollectibleRewardViewsRegistered[] = {
    Add<RewardsCollectibleViewControllerNode>(386),
    Add<RewardsCollectibleHiddenAreaPosNode>(387),
};

}  // namespace

}  // namespace zyn::nodes
