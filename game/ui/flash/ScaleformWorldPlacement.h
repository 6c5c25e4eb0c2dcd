#pragma once
// Where a movie placed in the world stands each frame: on an instance (its world matrix or one
// of its markers), on the camera, or in local space, with three offsets, optional facing of the
// camera, distance scaling, position smoothing and the distance fade; a follow-object movie is
// placed the same way and shown at its point on the player's screen.
//
//   ScaleformPlacementRequest request;  request.instanceId = lantern->introUniqueId;
//   instance->SetWorldPlacement(request);            // 3D unless it follows the object
//   // each frame, inside the instance's update:
//   placement.Place(camera, record, frameScale, distanceScaling, dt, &frame);
//
// Main thread only.

#include <cstdint>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/SpringDamper.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

struct ScaleformMovieDesc;

/// The camera a placed movie is seen through.
struct FlashCameraMatrices {
  Matrix camera;      ///< the camera's world matrix (row 3 its position)
  Matrix view;        ///< world to view
  Matrix projection;  ///< view to clip
};

/// The world view the placed movies read: the render device's current camera and the player's
/// screen. Until the shell installs the device's, there is no camera and nothing is on screen.
class FlashWorldView {
 public:
  virtual ~FlashWorldView() = default;
  /// False when no camera renders (the placement then uses identities).
  virtual bool CameraMatrices(FlashCameraMatrices* out) = 0;
  /// A world point in the player's HUD frame (512 x 448 units centred on the screen); false
  /// when it lies behind the camera or off the screen.
  virtual bool ProjectToPlayerScreen(const Vector3& world, float* x, float* y) = 0;
};
ServiceSlot<FlashWorldView>& FlashWorldViewSlot();

/// What a creator asks of a placed movie.
struct ScaleformPlacementRequest {
  static constexpr int kAttachment = 0, kLocal = 1, kBillboard = 2;
  uint32_t instanceId = 0;             ///< intro id of the instance it stands on
  bool hasAttachment = false;          ///< stands on the instance's marker below instead
  MarkerRef attachment{};
  Vector3 positions[3] = {};           ///< translations of the three offsets
  Matrix rotations[3] = {};            ///< rotations of the three offsets (identity when unset)
  bool billboard = false, billboardOnce = false, cameraAttached = false, followObject = false, localSpace = false;

  ScaleformPlacementRequest();
};

/// One frame's placement.
struct ScaleformPlacedFrame {
  Matrix world;              ///< the movie's world matrix, its scale included
  float cameraDistance = 0;  ///< from the camera, in x and y
  float alpha = 100;         ///< the distance fade's "_root._alpha" (100 without it)
};

class ScaleformWorldPlacement {
 public:
  /// Twips to world units.
  static constexpr float kWorldUnitsPerTwip = 0.05f;

  /// Takes a request; false (placement cleared) when it stands on an instance that is not there.
  bool Set(const ScaleformPlacementRequest& request);
  void Clear() { active_ = false; }
  bool IsActive() const { return active_; }
  bool FollowsObject() const { return active_ && followObject_; }

  /// The frame's placement seen through the camera (null: none), after dt seconds.
  void Place(const FlashCameraMatrices* camera, const ScaleformMovieDesc& record, const float (&frameScale)[4],
             bool distanceScaling, float dt, ScaleformPlacedFrame* out);
  /// The scale of a camera distance between the record's near and far scales.
  static float DistanceScale(const ScaleformMovieDesc& record, float distance);
  /// "_root._alpha" of a camera distance: 0 before fade-near, 100 beyond fade-far.
  static float DistanceAlpha(const ScaleformMovieDesc& record, float distance);

 private:
  void BaseMatrix(const FlashCameraMatrices* camera, Matrix* out) const;
  void FaceCamera(const FlashCameraMatrices* camera, Matrix* placed);
  void Smooth(Matrix* placed, float dt);

  bool active_ = false;
  InstanceHandle attached_{};
  bool hasAttachment_ = false;
  MarkerRef attachment_{};
  Matrix offsets_[3];
  bool billboard_ = false, billboardOnce_ = false, cameraAttached_ = false, followObject_ = false, localSpace_ = false;
  bool faced_ = false;
  Matrix facing_;
  bool restartSmoothing_ = true;
  SpringDamper smoothed_[3] = {};
};

}  // namespace zyn
