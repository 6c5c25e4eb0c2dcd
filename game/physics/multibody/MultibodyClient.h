#pragma once
// The multibody client: it embeds the physics world, sizes and tunes it for the game, runs
// each step as five phases (prepare, start collision, contacts, solve, second half), makes
// bodies and fixed shapes from the collision primitives of object data and keeps instances
// and bodies in step. The game's client (VN9MultibodyClient) derives from it.
//
// Step timing: phase 0 decides the step's length from the frame's dt and from how long the
// last second half took, read through a microsecond clock that tests may replace. One or two
// long frames run as 1.1764706 frames; from the third on, each step runs as two half steps
// until 20 frames' worth of short frames have passed.

#include <cstdint>

#include "engine/collision/CollisionWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

/// Microseconds from a monotonic clock.
using MicrosecondClock = uint64_t (*)();
/// Where the debug listing and the on-screen message go (the debug print and debug text).
using DebugPrintHook = void (*)(const char* line);
using DebugTextHook = void (*)(float x, float y, const char* text);

class MultibodyClient : public MultibodySystem {
 public:
  /// The world's capacities for the game.
  static constexpr PhysicsWorldSettings kGameWorld{600, 1900, 100, 300, 1200, 15};
  static constexpr uint32_t kMessageBytes = 512;
  /// A message shows for this many DrawMessage calls less one.
  static constexpr int32_t kMessageCycle = 300;
  static constexpr uint16_t kPhaseCount = 5;
  /// Longest frame simulated whole, and the frames a split step waits for before it ends.
  static constexpr float kLongFrame = 1.1764706f;
  static constexpr float kSplitRecoveryFrames = 20.0f;
  static constexpr int32_t kLongFramesBeforeSplit = 2;
  /// The solver never sees more than this per step.
  static constexpr float kLongestStep = 2.0f;
  /// Frames per microsecond (the 30 Hz game clock).
  static constexpr float kFramesPerMicrosecond = 0.00003f;
  static constexpr float kSecondHalfWeight = 0.9f;

  /// Phase-0 timing, one set for the program.
  struct StepTiming {
    bool splitStep = false;
    int32_t slowFrames = 0;
    float normalTime = 0.0f;
    bool normalTimeSet = false;
    uint64_t stepStartTime = 0;
    uint64_t lastSecondHalfTime = 0;
    uint64_t lastStepTime = 0;
    uint32_t splitStepCount = 0;
    uint32_t halvedSteps = 0;  ///< steps that ran as two halves
  };

  MultibodyClient();
  ~MultibodyClient() override;

  int32_t LogMessageV(const char* format, va_list arguments) override;
  int32_t LogMessage(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void DrawMessage() override;
  void DebugDump() override;
  void Initialise() override;
  void OnInitialised() override {}
  void Step(float dt) override;
  void Shutdown() override;
  void ResetGravity() override;
  float ComputeContactImpulse(const ContactPoint& contact) override;
  float ComputeLinearContactImpulse(const ContactPoint& contact) override;
  void PlaceBodyAtBone(PhysicsBody* body, const MassProperties& mass, Instance& instance, uint32_t bone) override;
  void PlaceBodyAtInstance(PhysicsBody* body, const MassProperties& mass, Instance& instance) override;
  void DestroyBody(PhysicsBody* body) override;
  void RemoveInstance(Instance& instance) override;
  void RemoveInstanceShape(Instance& instance, const CollisionPrimRef* primitive) override;
  void RemoveInstances(Instance* const* instances, uint32_t count) override;
  void UpdateInstanceFromBody(Instance& instance, const PhysicsBody* body) override;
  void PlaceBodyAtInstanceCentre(PhysicsBody* body, Instance& instance) override;
  void MoveAttachments(Instance& instance, const Matrix& change) override;
  void SyncInstanceToBody(Instance& instance) override;
  void SyncAllInstancesToBodies() override;
  void CreateStaticShapes(Instance& instance, uint32_t setIndex, const float* surface, bool physicsOnly) override;
  bool CreateBody(Instance& instance, uint32_t setIndex, const BodyParams* params, Matrix* outMatrix,
                  float massOverride) override;
  PhysicsBody* CreateBoneBody(Instance& instance, uint32_t setIndex, uint32_t bone, const BodyParams* params,
                              Matrix* outMatrix) override;
  void AddPrimitiveMass(const CollisionPrimRef& primitive, MassProperties* mass) override;
  void ComputeBoneMass(const CollisionSet& set, uint32_t bone, MassProperties* mass) override;
  void ComputeSetMass(const CollisionSet& set, MassProperties* mass) override;
  PhysicsShape* CreateShape(const CollisionPrimRef& primitive, const Vector3& offset, const BodyParams& params,
                            Instance& instance) override;
  void AddBoneShapes(PhysicsBody* body, const CollisionSet& set, uint32_t bone, const Vector3& offset,
                     const BodyParams& params, Instance& instance) override;
  void AddShapes(PhysicsBody* body, const CollisionSet& set, const Vector3& offset, const BodyParams& params,
                 Instance& instance) override;
  void ApplyBodyParams(PhysicsBody* body, const BodyParams& params) override;
  void RefreshBodyParams(PhysicsBody* body, const BodyParams& params) override;
  uintptr_t SendPhysicsPush(uint32_t word, Instance* target, Instance* source, const Vector3* point,
                            const Vector3& impulse, const Vector3& force, const Vector3& torque) override;
  void ApplyExplosionToShape(const ExplosionDesc& explosion, PhysicsShape* shape) override;
  void ApplyExplosionToInstance(const ExplosionDesc& explosion, Instance* instance) override;
  void ApplyExplosion(const ExplosionDesc& explosion) override;
  void ApplyWind() override;

  void BeginFrame() override;
  void AdvanceStepPhase(float dt) override;
  void AdvanceStepPhases(float dt, uint16_t n) override;
  void FinishStep() override;
  void ContactStep() override;
  void CollisionLayerStep() override;
  void UpdateStaticShapes(Instance& instance) override;
  PhysicsWorld* World() override { return world_.IsInitialised() ? &world_ : nullptr; }

  /// The phase that runs next (5: all have run).
  uint16_t StepPhase() const { return stepPhase_; }
  /// The current step's length in frames.
  float StepDt() const { return stepDt_; }
  const StepTiming& Timing() const { return timing_; }
  int32_t MessageTicks() const { return messageTicks_; }
  const char* Message() const { return message_; }
  uint32_t FrameStamp() const { return frameStamp_; }
  /// Replaces the microsecond clock (null: the platform's monotonic clock).
  void SetClock(MicrosecondClock clock);
  /// Where DebugDump's lines go (null: nowhere, as the debug print does).
  void SetDebugPrint(DebugPrintHook hook) { debugPrint_ = hook; }
  /// What DrawMessage draws with (null: nothing is drawn; the counter still runs).
  void SetDebugText(DebugTextHook hook) { debugText_ = hook; }

  /// The filters of an explosion's two line-of-sight casts (Initialise installs
  /// ExplosionSightStaticFilter and IsNotPlayerOwned; null accepts).
  StaticRayFilter losFilterA = nullptr;
  DynamicRayFilter losFilterB = nullptr;

 protected:
  PhysicsWorld world_;

 private:
  float PrepareStep(float dt);
  void RunPhase(uint16_t phase, float dt);
  PhysicsBody* AllocNamedBody(Instance& instance);
  void MoveInstanceAndChildren(Instance& instance, const Matrix& change, bool alreadyPlaced);
  void PrintLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

  /// This client made the physics sound manager (and frees it).
  bool ownsSounds_ = false;
  int32_t messageTicks_ = 0;
  char message_[kMessageBytes] = {};
  uint32_t frameStamp_ = 0;
  uint16_t stepPhase_ = 0;
  float stepDt_ = 0.0f;
  StepTiming timing_;
  MicrosecondClock clock_;
  DebugPrintHook debugPrint_ = nullptr;
  DebugTextHook debugText_ = nullptr;
};

}  // namespace zyn
