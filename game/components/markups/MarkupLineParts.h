#pragma once
// What a dynamic markup line asks of the physics, drawing and effects code it does not own:
// the owner's collision primitive positions, the joint that holds the owner and the attached
// object together, the drawable at the line's end, the two loose rope pieces of a broken line
// and the effect where it breaks. The least parts make none of them (no joint, no drawable,
// no rope pieces, no effect) and place a primitive at the owner's position.
//
//   zyn::MarkupLineParts& parts = zyn::GetMarkupLineParts();
//   void* joint = parts.CreateJoint(request);   // null: the line holds nothing together

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsJoint;

/// A joint between the owner's body and the attached object's (or the owner's alone).
struct MarkupJointRequest {
  Instance* owner;
  Instance* attached;  ///< null: the owner's body alone
  Vector3 point;       ///< the start of the line
  float limits[6];
  uint32_t word;
  uint8_t byte;
  uint32_t jointFlags;  ///< 0x1 and 0x1000
  /// Called when the physics removes the joint (not when it is freed on purpose).
  void (*broken)(void* user, PhysicsJoint* joint);
  void* user;  ///< the component the break notice clears
};

/// One loose rope piece from `from` to `to`.
struct MarkupRopeRequest {
  Instance* owner;
  const void* parameters;  ///< the data's rope parameters
  Vector3 from;
  Vector3 to;
  float length;
  float stiffness;
};

class MarkupLineParts {
 public:
  virtual ~MarkupLineParts() = default;
  /// The world position of the owner's collision primitive `index`.
  virtual Vector3 PrimitivePosition(Instance& owner, int32_t index) = 0;
  /// A joint, or null when none could be made.
  virtual void* CreateJoint(const MarkupJointRequest& request) = 0;
  virtual void FreeJoint(void* joint) = 0;
  /// A drawable of the asset on the owner, or null.
  virtual void* CreateDrawable(Instance& owner, uint32_t asset) = 0;
  virtual void PlaceDrawable(void* drawable, const Matrix& world) = 0;
  virtual void ReleaseDrawable(void* drawable) = 0;
  /// A rope simulation with its hidden drawable bound to it, or null.
  virtual void* CreateRope(const MarkupRopeRequest& request) = 0;
  /// Pins the rope's last point (null: no pin), steps it by `frames` and shows its drawable.
  virtual void StepRope(void* rope, const Vector3* pin, float frames) = 0;
  virtual void DestroyRope(void* rope) = 0;
  virtual void StartEffect(Instance& owner, uint32_t effect, const Vector3& at) = 0;
};

class LeastMarkupLineParts final : public MarkupLineParts {
 public:
  Vector3 PrimitivePosition(Instance& owner, int32_t index) override;
  void* CreateJoint(const MarkupJointRequest&) override { return nullptr; }
  void FreeJoint(void*) override {}
  void* CreateDrawable(Instance&, uint32_t) override { return nullptr; }
  void PlaceDrawable(void*, const Matrix&) override {}
  void ReleaseDrawable(void*) override {}
  void* CreateRope(const MarkupRopeRequest&) override { return nullptr; }
  void StepRope(void*, const Vector3*, float) override {}
  void DestroyRope(void*) override {}
  void StartEffect(Instance&, uint32_t, const Vector3&) override {}
};

ServiceSlot<MarkupLineParts>& MarkupLinePartsSlot();
inline MarkupLineParts& GetMarkupLineParts() { return MarkupLinePartsSlot().Get(); }

}  // namespace zyn
