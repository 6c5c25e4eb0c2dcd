#pragma once
// The drawable that simulates one hair object on the GPU: made while the frame is built (it
// takes the frame's time, the wind at the root, the owner's collision capsules and the
// world's reset requests), it detects
// resets, splits a long frame into two sub-steps, skips an object already simulated this
// millisecond, uploads the simulation block and runs the five simulation programs when drawn.
//
//   auto* compute = new (device->AllocFrame(sizeof(zyn::PCDX11HairComputeDrawable), 0))
//       zyn::PCDX11HairComputeDrawable(device, object, world, first, modelInstance);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/dx11/hair/HairSimulationConstants.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class PCDX11RenderDevice;
class RenderModelInstance;
struct PCDX11HairObject;

class PCDX11HairComputeDrawable final : public IRenderDrawable {
 public:
  /// Thread groups: 64 threads, 16 vertices a strand, so four strands a group per vertex
  /// and 64 strands a group per strand.
  static constexpr uint32_t kStrandsPerVertexGroup = 4;
  static constexpr uint32_t kStrandsPerStrandGroup = 64;
  static constexpr uint32_t kFastLocalRepeats = 3;
  static constexpr uint32_t kAccessSlots = 8;
  static constexpr uint32_t kResourceSlots = 5;
  static constexpr uint32_t kSceneSlot = 8;
  static constexpr uint32_t kSimulationSlot = 9;
  /// A root speed change (units per second) that resets the hair during a cinematic.
  static constexpr float kCinematicJump = 1200.0f;

  /// `owner` is the model instance that draws the hair (null: the world knows none of it).
  PCDX11HairComputeDrawable(PCDX11RenderDevice* device, PCDX11HairObject* object, const Matrix& world, bool first,
                            const RenderModelInstance* owner);
  ~PCDX11HairComputeDrawable() = default;

  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  /// What the last draw found.
  bool ResetsSimulation() const { return reset_; }
  bool WasAlreadySimulated() const { return alreadySimulated_; }
  HairSubSteps GetSubSteps() const { return subSteps_; }
  /// The object number and block of the last draw.
  uint32_t GetObjectNumber() const { return objectNumber_; }
  const HairSimulationResult& GetResult() const { return result_; }

 private:
  void Dispatch(uint32_t program, uint32_t groups) const;
  /// One sub-step's passes (and the reset's five more).
  void RunSubStep(HairSimulationBlock* block) const;
  void BindInputs() const;
  /// The frame's share of the object's state: reset detection, step, timing and wind.
  void TakeFrame();

  PCDX11RenderDevice* device_;
  PCDX11HairObject* object_;
  Matrix world_;
  bool first_;
  float frameSeconds_;
  uint32_t gameMilliseconds_;
  Vector3 wind_;
  bool sceneReset_;
  bool cinematic_;
  bool cinematicReset_;
  HairCapsule capsules_[kMaxHairCapsules] = {};
  uint32_t capsuleCount_ = 0;
  bool reset_ = false;
  bool alreadySimulated_ = false;
  HairSubSteps subSteps_{1, 0.0f};
  uint32_t objectNumber_ = 0;
  HairSimulationResult result_{};
};

}  // namespace zyn
