#pragma once
// What the ledge stick frame, the camera variables and her camera frame read of the player's
// camera: the view axis, matrix and heading of the camera state kept for her camera key, and
// whether her camera component shows a cinematic camera. The camera installs the real reads;
// the least reads answer the default camera state (looking along +y) and no cinematic camera.
//
//   zyn::Vector3 view;
//   if (zyn::GetPlayerCameraFrames().ViewAxis(*owner, &view)) away = zyn::Dot3(view, forward) < limit;

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerCameraFrames {
 public:
  virtual ~PlayerCameraFrames() = default;
  /// The view axis (third row of the first basis matrix) of the camera state kept for her
  /// camera key; false when she yields no camera component.
  virtual bool ViewAxis(Instance& player, Vector3* out) = 0;
  /// Her camera component's cinematic-camera byte; false without a component.
  virtual bool IsCinematicCamera(Instance& player) = 0;
  /// The camera-to-world matrix and the heading (radians) of the camera state kept for her
  /// camera key (the array made when missing, its default state for a key it lacks).
  virtual void StoredSettings(Instance& player, Matrix* frame, float* heading) = 0;
};

class LeastPlayerCameraFrames final : public PlayerCameraFrames {
 public:
  /// The default camera state's view axis.
  static constexpr Vector3 kDefaultViewAxis = {0.0f, 1.0f, 0.0f, 0.0f};
  bool ViewAxis(Instance&, Vector3* out) override {
    *out = kDefaultViewAxis;
    return true;
  }
  bool IsCinematicCamera(Instance&) override { return false; }
  /// The default camera state: its view axis along +y, heading 0.
  void StoredSettings(Instance&, Matrix* frame, float* heading) override {
    *frame = {{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
    *heading = 0.0f;
  }
};

ServiceSlot<PlayerCameraFrames>& PlayerCameraFramesSlot();
inline PlayerCameraFrames& GetPlayerCameraFrames() { return PlayerCameraFramesSlot().Get(); }

}  // namespace zyn
