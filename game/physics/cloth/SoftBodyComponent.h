#pragma once
// Secondary motion of chains of skeleton bones: after animation has posed the skeleton, each
// configured link (bone A swinging about its parent, carrying bone B at its end) is a damped
// angular spring pushed by the motion of bone B's previous position and a constant droop,
// limited in angle and angular speed; the result is written into the world matrices.
//
//   zyn::SoftBodyComponent tail(&owner);
//   tail.Build(def);          // once the skeleton exists (the definition checked at load)
//   each frame: tail.Step(frameTime);
//   after a cut: tail.SnapToPose();

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

struct SoftBodyLinkDef {
  int16_t boneA;  ///< the swinging bone
  int16_t boneB;  ///< the bone carried at the end of the link
  float inertiaFactor;
  float omega;  ///< spring frequency
  float zeta;   ///< damping ratio
  float droop;
  float baseCoupling;
  float maxAngularSpeed;  ///< per axis
  float maxAngle;         ///< radians
};
static_assert(sizeof(SoftBodyLinkDef) == 32);
static_assert(offsetof(SoftBodyLinkDef, inertiaFactor) == 4 && offsetof(SoftBodyLinkDef, maxAngle) == 28);

struct SoftBodySetDef {
  int32_t groupCount;
  Ptr32<const int32_t> groups;
};
static_assert(sizeof(SoftBodySetDef) == 8);

struct SoftBodyGroupDef {
  int32_t linkCount;
  Ptr32<const SoftBodyLinkDef> links;
};
static_assert(sizeof(SoftBodyGroupDef) == 8);

// The word at 8, unread by the springs, holds the set count so set indexes can be checked.
struct SoftBodyDef {
  int32_t defaultActiveSet;
  Ptr32<const SoftBodySetDef> sets;
  int32_t setCount;
  Ptr32<const SoftBodyGroupDef> groups;
  int32_t groupCount;
  uint8_t pad20[4];
  int32_t scratchSize;
};
static_assert(sizeof(SoftBodyDef) == 28);
static_assert(offsetof(SoftBodyDef, sets) == 4 && offsetof(SoftBodyDef, groups) == 12);
static_assert(offsetof(SoftBodyDef, groupCount) == 16 && offsetof(SoftBodyDef, scratchSize) == 24);

/// Most groups, links per group and scratch bytes a definition may ask for.
inline constexpr int32_t kMaxSoftBodyGroups = 64;
inline constexpr int32_t kMaxSoftBodyLinks = 64;
inline constexpr int32_t kMaxSoftBodyScratch = 64 * 1024;

/// True when the sets' group indices, the counts and the default set are usable and every link's
/// values are finite; bones are checked against the skeleton at Build. Else false with *why.
bool ValidateSoftBodyDef(const SoftBodyDef& def, const char** why);

/// What the springs need of the owner's skeleton and drawable.
class SoftBodyParts {
 public:
  virtual ~SoftBodyParts() = default;
  /// The skeleton's rest matrices, parents and current world matrices (count of each); false
  /// without a skeleton.
  virtual bool Skeleton(Instance& owner, const Matrix** rest, const int32_t** parents, Matrix** world,
                        uint32_t* count) = 0;
  /// The drawable's matrices changed.
  virtual void MarkDrawableRefresh(Instance& owner) = 0;
};

class LeastSoftBodyParts final : public SoftBodyParts {
 public:
  bool Skeleton(Instance&, const Matrix**, const int32_t**, Matrix**, uint32_t*) override { return false; }
  void MarkDrawableRefresh(Instance&) override {}
};

ServiceSlot<SoftBodyParts>& SoftBodyPartsSlot();

struct SoftBodyLinkState {
  Matrix localB;  ///< bone B relative to bone A at rest
  Vector3 lastEndPosition;
  Quaternion restOrientation;
  Quaternion orientation;
  Quaternion previousOrientation;
  Vector3 angularVelocity;
  float inverseInertia;
  const SoftBodyLinkDef* def;
};

struct SoftBodyGroupState {
  SoftBodyLinkState* links = nullptr;
  int32_t linkCount = 0;
};

class SoftBodyComponent final : public ISavableComponent {
 public:
  explicit SoftBodyComponent(Instance* ownerInstance) : owner(ownerInstance) {}
  ~SoftBodyComponent() override;
  SoftBodyComponent(const SoftBodyComponent&) = delete;
  SoftBodyComponent& operator=(const SoftBodyComponent&) = delete;

  /// Links from the definition at the skeleton's rest pose; false (not built) when a link's
  /// bones are outside the skeleton or bone A has no parent.
  bool Build(const SoftBodyDef* def);
  /// Every link of the active set back at rest, following bone B's current position.
  void SnapToPose();
  /// One frame of frameTime frame units.
  void Step(float frameTime);

  Instance* owner;
  SoftBodyGroupState* groups = nullptr;
  int32_t groupCount = 0;
  uint8_t* scratch = nullptr;
  int32_t scratchSize = 0;
  int32_t activeSet = -1;
  uint8_t built = 0;

 private:
  const SoftBodyDef* def_ = nullptr;
};

}  // namespace zyn
