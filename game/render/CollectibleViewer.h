#pragma once
// The collectible viewer: the single view in which the game shows one collectible up close
// and turns it. The dynamic light rig (screen/DynamicLightRig.h) is the viewer in force;
// tests put their own in the slot.
//
//   zyn::CollectibleViewer& viewer = zyn::GetCollectibleViewer();
//   viewer.Show(figurine);  viewer.SetRotation(yaw, pitch);  ...  viewer.Hide(figurine);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class CollectibleViewer {
 public:
  virtual ~CollectibleViewer() = default;
  /// Makes the instance the viewer's subject: its rotation back to 0, its drawable shown.
  virtual void Show(Instance& subject) = 0;
  /// Stops showing the instance.
  virtual void Hide(Instance& subject) = 0;
  /// Turns the subject to the yaw and pitch (radians).
  virtual void SetRotation(float yaw, float pitch) = 0;
  /// The viewer camera's two vectors.
  virtual void GetCameraVectors(Vector3* first, Vector3* second) = 0;
};

/// The viewer in force (the dynamic light rig, made on the first request).
ServiceSlot<CollectibleViewer>& CollectibleViewerSlot();
/// CollectibleViewerSlot().Get(); never null.
CollectibleViewer& GetCollectibleViewer();

}  // namespace zyn
