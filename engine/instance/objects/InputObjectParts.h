#pragma once
// What the input-driven object family (24) reads and drives above the instance layer: the
// controller's sticks and newly pressed buttons, the heading of camera 0, the animated
// component (events, its request callback, its advance, named values, hosted graphs and the
// graph objects a request names) and the transform's matrix. Until their owners install
// theirs, the sticks rest, no button is pressed and nothing is driven.
//
//   zyn::ScopedService<zyn::InputObjectParts> use(zyn::InputObjectPartsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Matrix;

class InputObjectParts {
 public:
  virtual ~InputObjectParts() = default;
  /// A controller axis (0, 1 the left stick; 3, 2 the right).
  virtual float Axis(uint32_t axis) = 0;
  /// True when the button went down this frame.
  virtual bool ButtonPressed(uint32_t button) = 0;
  /// The heading of camera 0 (its camera array made when missing).
  virtual float CameraHeading() = 0;
  /// Sends an animation event (no arguments) to the instance's animated component.
  virtual void SendAnimEvent(Instance& instance, uint32_t eventId) = 0;
  /// Advances the instance's animated component by the time scale.
  virtual void AdvanceAnimation(Instance& instance, float timeScale) = 0;
  /// Installs the family's request callback on the instance's animated component.
  virtual void InstallAnimRequest(Instance& instance) = 0;
  /// Tells the two graph objects a request's data names.
  virtual void NotifyRequestObjects(const void* requestData) = 0;
  /// Sets the animated component's named values of the anim target.
  virtual void SetAnimTarget(Instance& instance, const Vector3& position, const Quaternion& rotation, float time,
                             bool wait) = 0;
  /// The animated component's hosted graph of an index, or null.
  virtual void* HostedGraph(void* component, uint32_t index) = 0;
  /// The instance's transform matrix; false without one.
  virtual bool TransformMatrix(Instance& instance, Matrix& out) = 0;
};

/// The parts in force.
ServiceSlot<InputObjectParts>& InputObjectPartsSlot();

}  // namespace zyn
