#pragma once
// The two-wheeled vehicle: its drive state machine (idle, reverse, stopped, driving states,
// donut and slide), the engine speed with its torque curve and gears, its speed measures, the
// grip overrides of slides and donuts, the donut anchor and the timed blend between tuning
// records when the surface under it changes.
//
//   zyn::Bike bike(instance, world, tuning, chassis, {0, 0, 1}, {0, -1, 0});
//   bike.RunStateMachine(accelerate, brake, handbrake, steering, frameTime);
//   float force = bike.ComputeDriveForce(upshiftRequested);
//   bike.BlendToTuning(muddy, 2.0f);   ...   bike.UpdateTuningBlend(frameTime);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/components/vehicles/GameVehicle.h"
#include "game/physics/families/vehicles/VehicleRecords.h"

namespace zyn {

/// What a wheel's contact joint is set up and updated with: the force point, the wheel's
/// forward and side axes with their grips, the up axis, the spring's compression (negative
/// when compressed), spring and damper.
struct WheelContact {
  Vector3 point;
  Vector3 forward;
  Vector3 side;
  float longitudinal;
  float lateral;
  Vector3 up;
  float compression;
  float spring;
  float damper;
};

/// The rider's controls for one step.
struct BikeInputs {
  float steer = 0.0f;       ///< -1 to 1
  float throttle = 0.0f;    ///< scales the drive force outside states 2 and 4
  float accelerate = 0.0f;  ///< non-zero: pressed
  bool brake = false;
  bool handbrake = false;
  bool upshift = false;
};

class Bike final : public GameVehicle {
 public:
  /// States beyond the base's.
  static constexpr int32_t kReverse = 2;
  static constexpr int32_t kDonut = 10;
  static constexpr int32_t kSlide = 11;
  /// Bits of `flags`.
  static constexpr uint32_t kDownshifted = 0x4;
  static constexpr uint32_t kGearChanged = 0x40;
  static constexpr uint32_t kBlending = 0x80;
  static constexpr uint32_t kDonutFlag = 0x10000;
  static constexpr uint32_t kSlideFlag = 0x20000;
  static constexpr uint32_t kDonutAnchored = 0x40000;
  static constexpr uint32_t kWobbling = 0x80000;
  static constexpr uint32_t kWobbleRequested = 0x100000;
  static constexpr uint32_t kWobbleSide = 0x200000;
  static constexpr uint32_t kLaunchBoost = 0x400000;
  static constexpr uint32_t kRevving = 0x800000;
  static constexpr uint32_t kAirborne = 0x1000000;
  static constexpr uint32_t kSkidding = 0x2000000;
  static constexpr uint32_t kFlag26 = 0x4000000;
  static constexpr uint32_t kSteepGround = 0x8000000;
  static constexpr uint32_t kFrontLift = 0x10000000;
  /// The donut anchor's sphere.
  static constexpr float kDonutAnchorRadius = 5.0f;

  /// Engine speed at idle, the tuning's shift mode; no idle variant, no brake hold.
  Bike(Instance* owner, PhysicsWorld* world, const VehicleTuning* tuning, PhysicsBody* chassis, const Vector3& up,
       const Vector3& forward);
  /// Frees the lean joint and the donut anchor as well.
  ~Bike() override;

  void MountDriver(Instance* driver) override;
  void DismountDriver() override;
  void Reset() override;
  /// The launch state value is above the tuning's threshold and the bike is ready to go.
  bool IsReady() const override;
  /// While airborne the record's value at byte 8 adds to the jump start height.
  void OnContactValue(const void* record) override;
  float GetLongitudinalGrip(const WheelDefinition& wheel) const override;
  float GetLateralGrip(const WheelDefinition& wheel) const override;
  float SpeedA() override { return forwardSpeed; }
  float SteeringAngle() override { return steeringAngle; }
  /// One step with the controls last given (none without a rider), the frame's time.
  void Update() override;
  /// The controls the next updates use.
  void SetInputs(const BikeInputs& next) { inputs = next; }
  /// Advances the bike by `step` frames of 1/30 s with the controls: launch, states, forces,
  /// steering, wheels, air control, landings, manoeuvres, idle variants and tuning blend.
  void Drive(float step, const BikeInputs& controls);
  /// The wheels' ground contacts: a ray down each wheel's reach. A wheel on ground steeper than
  /// the tuning allows holds nothing (more than one such sets kSteepGround) and loses its
  /// contact joint; a supported wheel is held by its contact joint with the ground (spring,
  /// damper and grips along and across the wheel at its force point), its hold timer ramps by
  /// state, and in the driving states the drive force pushes along the (steered) wheel, a
  /// launch boost starting the front lift. Each wheel spins with the ground or the revving
  /// engine. The number of wheels touching (1 while the front lift runs with none).
  uint32_t UpdateWheels(float step, const Vector3& up, float accelerate, float drive);
  /// State 10's donut: anchoring below the donut speed, its side from the steering, and its end
  /// (anchor removed, state 3) once the steering is let go. Anchored, the anchor rides beside
  /// the chassis and gains mass, and each wheel is pushed sideways as its donut timer grows.
  void UpdateDonut(float steer);
  /// State 11's slide: its side from the steering, its timer from entry, and each wheel pushed
  /// along the ground by its ramped slide forces; outside state 11 the slide flag clears.
  void UpdateSlide(float steer, const Vector3& up);
  /// A requested wobble starts above its speed; while wobbling the side swaps every half
  /// period until the count runs out, and the lean follows the side while a wheel touches.
  void UpdateWobble(uint32_t touching);
  /// With a drawable on the owner: the drawn wheel spin advances with the spin speed over the
  /// spin time, and the drawable's first two parameter vectors become (0, spin phase, 0, 0)
  /// and the four impact accumulators.
  void FeedRenderParameters(float step);
  /// Current steering over its maximum; 0 for a maximum of 0.
  float SteerRatio() const;
  /// The up the chassis is held to: the world's, or, with two wheels on the ground and the
  /// steering past its tilting share, blended by `leanShare` towards the wheels' mean ground
  /// normal.
  Vector3 UprightTarget(uint32_t touching, float leanShare) const;
  /// The chassis's lean about its forward axis from `targetUp` (radians, positive turning
  /// about the forward axis).
  float CurrentLean(const Vector3& targetUp) const;
  /// This step's lean joint: an angular motor about the chassis's forward axis that turns the
  /// lean a tenth of the way to `leanTarget` each frame with at most `torqueBound`.
  void HoldLean(const Vector3& targetUp, float torqueBound, float step);
  void FreeLeanJoint();
  /// The world took the lean joint (its body went): the bike holds none.
  static void LeanJointRemoved(void* user, PhysicsJoint* joint);
  /// Hard landings so far (what the rider record would be told).
  uint32_t hardLandings = 0;
  float SpeedB() override { return outputSpeed; }

  /// The signed forward speed against the ground, the rounded speed and the output speed.
  void UpdateSpeeds();
  /// One step of the drive states from the rider's pedals and steering.
  void RunStateMachine(bool accelerate, bool brake, bool handbrake, bool steering, float frameTime);
  /// Engine speed, gear and the drive force along the wheels (0 in state idle).
  float ComputeDriveForce(bool upshiftRequested);
  /// Engine speed per unit of wheel speed; 0 without wheels or a gear to reach top speed in.
  float GetGearFactor() const;
  /// Moves the active tuning (and the wheel definitions) towards `target` over `duration`
  /// seconds; a duration of 0 or less takes the target at the next update.
  void BlendToTuning(const VehicleTuning* target, float duration);
  void UpdateTuningBlend(float step);
  /// The donut anchor: a 5-unit sphere body of the anchor mass at `position`, joined to the
  /// chassis there; false when the world has no room.
  bool CreateDonutAnchor(PhysicsBody* chassisBody, const Vector3& position);
  bool IsIdleVariant(int32_t index) const { return idleVariant == index; }

  /// The float at a byte offset of the active tuning (0 without one).
  float T(uint32_t offset) const;

  PhysicsJoint* leanJoint = nullptr;
  const VehicleTuning* activeTuning;
  VehicleTuning tuningCopy = {};
  const VehicleTuning* blendSource = nullptr;
  const VehicleTuning* blendTarget = nullptr;
  float blendElapsed = 0.0f;
  float blendDuration = 0.0f;
  WheelDefinition wheelCopies[kMaxWheels] = {};
  mutable float gripBlendTimer = 0.0f;  ///< advanced by the steered wheel's grip query
  float slideTimer = 0.0f;
  float wheelSpinPhase = 0.0f;  ///< 0 to 1, as the drawable shows the wheels
  float liftLevel = 0.0f;  ///< 0 to 1
  float liftRate = 0.0f;   ///< per step; negative while falling
  float wobbleCount = 0.0f;
  float wobbleTimer = 0.0f;
  float wobbleAmplitude = 0.0f;  ///< degrees
  float wobbleScale = 0.0f;
  float wobbleValue = 0.0f;      ///< no routine of the bike's changes it
  /// The lean the chassis is asked to take about its forward axis (radians): the upright
  /// target's, or a manoeuvre's.
  float leanTarget = 0.0f;
  Vector3 donutAnchorOffset = {};
  PhysicsBody* donutBody = nullptr;
  PhysicsShape* donutShape = nullptr;
  PhysicsJoint* donutJoint = nullptr;
  int32_t idleVariant = -1;
  float donutMass = 0.0f;
  float jumpStartHeight = 0.0f;
  float coastTimer = 0.0f;
  float launchValue = 0.0f;
  float revStartEngine = 0.0f;
  float launchEngine = 0.0f;
  float brakeHoldTimer = -1.0f;
  // The drive values.
  float engineSpeed = 0.0f;
  float outputSpeed = 0.0f;
  float forwardSpeed = 0.0f;
  float roundedSpeed = 0.0f;
  float revTimer = 0.0f;
  int32_t shiftMode = 0;
  int32_t gear = 0;
  Vector3 previousChassisPosition = {};
  float frameTime = 0.0f;
  float steeringAngle = 0.0f;
  float maxSteeringAngle = 0.0f;  ///< radians
  float boostTimer = 0.0f;
  float donutFrontTimer = 0.0f;
  float donutRearTimer = 0.0f;
  float wheelSpinSpeed = 0.0f;
  float idleWaitTimer = 0.0f;
  float idleCycleTimer = 0.0f;
  int32_t manoeuvreSide = 0;
  uint32_t previousContacts = 0;
  float tractionOutput = 0.0f;
  /// The owner's animations (rows of its list; 255 none) the bike starts as it lands, anchors
  /// a donut, leaves the ground and starts a slide.
  struct Animations {
    uint8_t landing = kNoVehicleAnimation;
    uint8_t donut = kNoVehicleAnimation;
    uint8_t takeoff = kNoVehicleAnimation;
    uint8_t slide = kNoVehicleAnimation;
  };
  Animations animations;
  float landingImpact = 1.0f;  ///< the amount a hard landing adds to the impact accumulators
  Vector3 frameForce = {};
  BikeInputs inputs;

 private:
  /// The wheel records in use (the count within 0 to 4).
  uint32_t WheelsInUse() const;
  /// A supported wheel's hold timer after a step (frames): ramped to its state's time, 0 in
  /// the states that do not hold.
  float NextHoldTimer(float timer, float step, bool skidding) const;
  /// One step of the front lift on wheel 0: the level rises, turns at 1, falls to 0 and ends.
  void LiftFront();
  /// The grip along a supported wheel: the brake value while standing, the held skid or brake
  /// value while skidding, the first wheel's coasting value while not driven, else the grip.
  float LongitudinalValue(const WheelDefinition& definition, const VehicleWheel& wheel, uint32_t index,
                          float accelerate) const;
  /// What a wheel's reach met this step.
  struct WheelGround {
    bool touches;
    Vector3 point;
    Vector3 normal;
    float height;        ///< from the attach point down to the ground along the up axis
    PhysicsBody* body;   ///< the ground's body, null for the static world
  };
  /// A ray down the wheel's reach through the first contact filter and the wheel's sphere swept
  /// along it through the second; the sphere's contact wins when it met something. A steered
  /// wheel's ground gives the owner its material, and at speed or in an anchored donut the
  /// owner is asked query 7.
  WheelGround FindWheelGround(const VehicleWheel& wheel, const WheelDefinition& definition, const Vector3& attach,
                              const Vector3& up, float reach);
  /// Sets up the wheel's contact joint with the ground (a new one when the ground changed) or
  /// updates it, reading the load it carried last step.
  void HoldWheel(VehicleWheel& wheel, PhysicsBody* ground, const WheelContact& contact);
  void FreeWheelJoint(VehicleWheel& wheel);
  /// The world took the joint (its body went): the wheel holds nothing.
  static void WheelJointRemoved(void* user, PhysicsJoint* joint);
  int32_t NextState(bool accelerate, bool brake, bool handbrake, bool steering, float step);
  float Grip(const WheelDefinition& wheel, bool longitudinal) const;
  void FreeDonutAnchor();
  /// Starts one of the owner's animations to its end, through the vehicle family's host.
  void PlayOwnerAnimation(uint8_t animation);
};

}  // namespace zyn
