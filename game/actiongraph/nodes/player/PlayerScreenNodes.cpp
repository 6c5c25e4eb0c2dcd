// Player screen nodes: where a point or a marker lies on a player's screen, and whether an
// instance can be seen from her camera.
//
//   130 GetTargetScreenPos   189 InstanceMarkerPos   143 AGInstanceIsVisible
//
// Screen places are in the HUD's 512 x 448 frame, the origin top left; the player's
// indicator projection (Player::ProjectToIndicator) gives them relative to its centre.

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/player/Player.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/render/GameRender.h"

namespace zyn::nodes {

namespace screen {

constexpr float kWidth = 512.0f;
constexpr float kHeight = 448.0f;
constexpr float kHalfWidth = 256.0f;
constexpr float kHalfHeight = 224.0f;

// The player of a player character, or null for any other instance.
const Player* PlayerOf(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 ? Player::Of(instance) : nullptr;
}

}  // namespace screen

/// A world point on a player's screen: in front of her camera, on screen, and its place
/// (with "keep inside", a point off screen is held at the border and moved in by the margins).
class GetTargetScreenPos final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 37;
  GetTargetScreenPos(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 9, 4) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
    BindVectorInput(2, point_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
    BindBoolInput(3, &keepInside_, Flag(data, 16));
    for (uint32_t i = 0; i < 4; ++i) BindFloatInput(4 + i, &margins_[i], Read<float>(data, 20 + 4 * i));
    BindBoolInput(8, &normalised_, Flag(data, 36));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Player* player = screen::PlayerOf(Resolve(*this, player_));
    if (player == nullptr) return;
    bool inFront = false;
    bool onScreen = false;
    const Vector3 offset = player->ProjectToIndicator(VectorOf(point_), &inFront, &onScreen, keepInside_ != 0);
    float x = offset.x + screen::kHalfWidth;
    float y = offset.y + screen::kHalfHeight;
    if (keepInside_ != 0 && !onScreen) {
      if (x <= 0.0f) x += margins_[kLeft];
      if (x >= screen::kWidth) x -= margins_[kRight];
      if (y <= 0.0f) y += margins_[kTop];
      if (y >= screen::kHeight) y -= margins_[kBottom];
    }
    if (normalised_ != 0) {
      x /= screen::kWidth;
      y /= screen::kHeight;
    }
    SendBool(*this, 0, inFront);
    SendBool(*this, 1, onScreen);
    SendFloat(*this, 2, x);
    SendFloat(*this, 3, y);
  }

 private:
  enum Margin : uint32_t { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };
  AGInstanceRef player_;
  float point_[3] = {};
  uint8_t keepInside_ = 0;
  float margins_[4] = {};
  uint8_t normalised_ = 0;
};

/// A marker's world position and its place on a player's screen, from 0 to 1 each way.
class InstanceMarkerPos final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  InstanceMarkerPos(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 3), marker_(Read<MarkerRef>(data, 8)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &owner_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &player_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Player* player = screen::PlayerOf(Resolve(*this, player_));
    Instance* owner = Resolve(*this, owner_);
    if (player == nullptr || owner == nullptr) return;
    owner = SingleSection(owner);
    Matrix marker;
    GetMarkerMatrix(owner, marker_, &marker, false);
    const Vector3 position = Row(marker, 3);
    SendVector(*this, 0, position, AGValue::kPosition);
    const Vector3 offset = player->ProjectToIndicator(position, nullptr, nullptr, false);
    SendFloat(*this, 1, (offset.x + screen::kHalfWidth) / screen::kWidth);
    SendFloat(*this, 2, (offset.y + screen::kHalfHeight) / screen::kHeight);
  }

 private:
  // A composite of exactly one live section stands for that section.
  static Instance* SingleSection(Instance* owner) {
    if (!IsCompositeOwner(*owner)) return owner;
    const UberObjectComposite* composite = UberObjectComposite::FromInstance(owner);
    Instance* section = composite != nullptr ? composite->GetSectionInstance(0) : nullptr;
    const bool single = section != nullptr && composite->GetSectionInstance(1) == nullptr;
    return single ? section : owner;
  }

  AGInstanceRef owner_;
  AGInstanceRef player_;
  MarkerRef marker_;
};

/// Whether a target can be seen by a player: in her view, and no collision of the mode's
/// mask between her camera and the target.
class AGInstanceIsVisible final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  /// The sight ray's collision masks by mode.
  static constexpr uint32_t kModeMasks[] = {0x00000003, 0x05241883, 0x01241083, 0x34245881, 0x002418C7,
                                            0x00000047, 0x052418C7, 0x442411C3, 0x002618C7};
  static constexpr uint32_t kModeCount = sizeof(kModeMasks) / sizeof(kModeMasks[0]);
  /// The radius the target point is tested in the view with.
  static constexpr float kViewRadius = 1.0f;

  AGInstanceIsVisible(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2), mode_(Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &target_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(2, &viewer_.introId, Read<uint32_t>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // A mode without a mask has no ray to cast: no answer.
    if (reason != kActivateInputWritten || !Written(*this, 0) || mode_ >= kModeCount) return;
    Instance* viewer = Resolve(*this, viewer_);
    const Player* player = screen::PlayerOf(viewer);
    const Instance* target = Resolve(*this, target_);
    if (player == nullptr || target == nullptr) return;
    const Vector3 point = target->position;
    PlayerCameraView camera;
    if (!GetGameRender().IsPointInView(player->viewIndex, point, kViewRadius) ||
        !GetPlayerCameraService().GetView(*viewer, &camera)) {
      SendBool(*this, 0, false);
      return;
    }
    SimpleRayHit hit;
    const bool blocked = RayCastGameWorld(kModeMasks[mode_], point, Row(camera.world, 3), &hit, viewer);
    SendBool(*this, 0, !blocked);
  }

 private:
  uint32_t mode_;
  AGInstanceRef target_;
  AGInstanceRef viewer_;
};

namespace {

const int32_t kPlayerScreenRegistered[] = {
    Add<GetTargetScreenPos>(130),
    Add<InstanceMarkerPos>(189),
    Add<AGInstanceIsVisible>(143),
};

}  // namespace

}  // namespace zyn::nodes
