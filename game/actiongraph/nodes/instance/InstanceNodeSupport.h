#pragma once
// What the instance node families share: the composite rule (a composite object stands for
// its first section), an instance's frame, Euler rotations normalised through a matrix into
// the rotating-axes order, the small vector arithmetic of ports, and the listener that calls
// back into its node.
//
//   Instance* door = zyn::nodes::Resolve(*this, ref_);
//   if (!zyn::nodes::UseFirstSection(&door)) return;   // a composite without a live section
//   zyn::Matrix frame = zyn::nodes::FrameOf(*door);

#include "engine/core/events/EventListener.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn {
class UberObjectSection;
}  // namespace zyn

namespace zyn::nodes {

/// Object id of uber objects (composites and their sections).
inline constexpr uint32_t kUberObjectId = 2;
/// Degrees to radians and back, as the graphs convert them.
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.295776f;

/// True when the instance is a composite object that owns its composite data.
bool IsCompositeOwner(const Instance& instance);
/// The composite rule: a composite owner is replaced by its section 0 instance. False (the
/// activation ends) for a composite without sections or whose section 0 is gone.
bool UseFirstSection(Instance** instance);
/// The instance's object section: its own, or the first section of the composite it heads;
/// null when it has none.
UberObjectSection* GetInstanceObjectSection(Instance* instance);
/// The instance's root matrix: its transform's, or one built from its rotation and position.
Matrix FrameOf(Instance& instance);
/// Angles normalised through their rotation matrix into order-21 angles.
Euler NormalizedEuler(const float* angles);
/// A vector of three floats of a port or data record (fourth 0).
inline Vector3 VectorOf(const float* v) { return {v[0], v[1], v[2], 0.0f}; }
inline Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
inline Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
inline Vector3 Times(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s, 0.0f}; }
/// Row r of a matrix as a vector.
inline Vector3 Row(const Matrix& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2], 0.0f}; }
/// Sends x, y, z with the kind (vector or position).
inline void SendVector(ActionGraphNode& node, uint32_t output, const Vector3& v, uint32_t kind = AGValue::kVector) {
  const float words[3] = {v.x, v.y, v.z};
  node.FireOutput(output, words, kind);
}

/// A listener that calls a member of its node when its event arrives.
template <class Node>
class NodeEventListener final : public EventListener {
 public:
  NodeEventListener(const char* event, uint32_t instanceId, Node& node, void (Node::*handler)())
      : EventListener(event, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
        node_(node),
        handler_(handler) {}
  void HandleEvent(EventId, Msg*) override { (node_.*handler_)(); }

 private:
  Node& node_;
  void (Node::*handler_)();
};

/// A listener that fires one signal output of its node when its event arrives.
class OutputListener final : public EventListener {
 public:
  OutputListener(const char* event, uint32_t instanceId, ActionGraphNode& node, uint32_t output)
      : EventListener(event, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
        node_(node),
        output_(output) {}
  void HandleEvent(EventId, Msg*) override { Signal(node_, output_); }

 private:
  ActionGraphNode& node_;
  uint32_t output_;
};

}  // namespace zyn::nodes
