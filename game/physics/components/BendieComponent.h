#pragma once
// A bendable prop (plants and the like): every bendable bone carries a small damped
// two-dimensional spring driven by the wind, the model's own motion and bodies pushing through
// the prop's touch sphere. The springs' state goes to the mesh's shader as per-bone bend
// parameters; nothing of the skeleton moves. A strong sway plays a sound and bends past the
// bones' thresholds fire fragment events; the prop sleeps when not drawn or far from the player.
//
//   zyn::BendieComponent* plant = zyn::CreateBendieComponent(bush, def);
//   contact handler:  plant->Push(toucherPosition, toucherVelocity, 1.0f, 1);
//   each frame:       plant->Update(&playerPosition, frameTime);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/physics/components/BendieDefs.h"
#include "game/physics/components/BendieParts.h"

namespace zyn {

class Instance;
class PhysicsShape;
struct ShapeUserRecord;

/// Two lanes of a spring's state.
struct BendPair {
  float x = 0.0f;
  float y = 0.0f;
};

struct BendieBoneState {
  int32_t bone = -1;
  BendieBox primitive{};
  BendPair inverseSize;
  Vector3 rootPoint{};
  Quaternion frame{0.0f, 0.0f, 0.0f, 1.0f};
  BendPair bend;  ///< each within [-1, 1], together within the unit disc
  BendPair force;
  BendPair velocity;
  BendPair acceleration;
  BendPair shear;
  BendPair offset;
  Vector3 ones[2] = {{1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
  Vector3 boundsMin{9999.0f, 9999.0f, 9999.0f, 0.0f};
  Vector3 boundsMax{-9999.0f, -9999.0f, -9999.0f, 0.0f};
  float gustScale = 0.0f;
  float gustPhase = 0.0f;
};

/// The fragment events of bones bent past their shake and touch thresholds.
inline constexpr uint32_t kBendieShakeEvent = 13;
inline constexpr uint32_t kBendieTouchEvent = 14;

class BendieComponent final : public ISavableComponent {
 public:
  BendieComponent() = default;
  ~BendieComponent() override;

  /// Bones from the definition, the touch sphere in the world, the shader parameters; a
  /// component without a shape or with a bone the mesh has no primitive for is broken (inert).
  void Init(Instance* ownerInstance, const BendieDef* def);
  /// One frame of dt frames; player is the one player's position, or null.
  void Update(const Vector3* player, float dt);
  /// A body pushes through the touch sphere (from contact handling: writes only this prop).
  void Push(const Vector3& toucher, const Vector3& velocity, float scale, uint8_t touchedValue);

  uint32_t BoneCount() const { return definition != nullptr ? definition->boneCount : 0; }
  const BendieBoneState& Bone(uint32_t i) const { return bones_[i]; }
  BendieBoneState& Bone(uint32_t i) { return bones_[i]; }
  const Vector3* ShaderParams() const { return shaderParams_; }
  uint32_t ShaderParamCount() const { return shaderParamCount_; }
  PhysicsShape* TouchShape() const { return touchShape_; }
  /// The touch sphere's centre in the world.
  Vector3 TouchCentre() const;

  Instance* owner = nullptr;
  Vector3 wind{};
  const BendieDef* definition = nullptr;
  uint8_t broken = 0;
  uint8_t touched = 0;
  uint8_t sleeping = 0;

 private:
  void ApplyWind(float dt);
  void StepBone(BendieBoneState& state, const BendieBoneDef& def, float h);
  void WriteOutput(BendieBoneState& state, const BendieBoneDef& def);
  void UpdateSounds();
  void SetCollisionFlags(uint8_t flags);

  BendieBoneState* bones_ = nullptr;
  Vector3* shaderParams_ = nullptr;
  uint32_t shaderParamCount_ = 0;
  PhysicsShape* touchShape_ = nullptr;
  ShapeUserRecord* touchUser_ = nullptr;
  bool swayPlaying_ = false;
};

}  // namespace zyn
