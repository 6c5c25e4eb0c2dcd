// The crow node's life: its inputs and commands, the tick with its distance throttle, what the
// bird senses each step, the threats it hears, and what a step sends.
//
//   243 AGNPCCrowNode

#include "game/actiongraph/nodes/npc/CrowNode.h"

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/states/AnimGoals.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/player/PlayerFamily.h"

namespace zyn::nodes {

namespace {

/// The throttle's bands, in multiples of the far scare distance, and the ticks between steps
/// in each band (nearer than the first every tick).
constexpr float kEveryTickBand = 2.0f;
// With a far scare distance of 10, a resting bird whose threat is 35 away lies in this band (20 to
// 50) and steps every 10 ticks; at 70 it steps every 30, and from 100 on every 60.
constexpr float kNearBand = 5.0f;
constexpr float kMiddleBand = 10.0f;
constexpr int32_t kNearBandTicks = 10;
constexpr int32_t kMiddleBandTicks = 30;
constexpr int32_t kFarBandTicks = 60;
/// The distance to a threat that does not resolve.
constexpr float kNoThreatDistance = 1.0e30f;

/// The two animation goals of each state: move set, then cluster.
struct StateGoals {
  const char* moveSet;
  const char* cluster;
};
// Indexed directly by state_, so the rows must keep the order and number of the State enum: row 8,
// kLanding, gives Ground and Landing.
constexpr StateGoals kStateGoals[] = {
    {"None", "None"},    {"Ground", "Idle"},  {"None", "None"},       {"Ground", "Move"},
    {"Ground", "Move"},  {"InAir", "Jump"},   {"InAir", "JumpRising"}, {"InAir", "Idle"},
    {"Ground", "Landing"}, {"None", "None"},  {"Death", "None"},
};
/// The goal types of the slots the crow sets.
constexpr int32_t kMoveSetSlot = 18;
constexpr int32_t kClusterSlot = 19;
constexpr int32_t kStateSlot = 20;

constexpr uint8_t kListenerFlags = EventListener::kRegistered | EventListener::kImmediate;

}  // namespace

// With a bird the event is filtered to that instance; without one kAnyInstance opens it up, and
// OnThreat sorts out which of the two listeners answers.
CrowThreatListener::CrowThreatListener(AGNPCCrowNode& node, const Instance* bird)
    : EventListener(MakeEventId(kThreatenNpcEvent), bird, nullptr, kUnsetUserWord, kUnsetUserWord,
                    bird != nullptr ? kListenerFlags : kListenerFlags | kAnyInstance),
      node_(node),
      onBird_(bird != nullptr) {}

void CrowThreatListener::HandleEvent(EventId, Msg* msg) {
  const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
  if (payload != nullptr) node_.OnThreat(*static_cast<const ThreatStimulus*>(payload), msg->instanceId, onBird_);
}

// The probe indices are read once from the data, while the other settings are bound to inputs. The
// input numbers must match those tested in Activate and Command.
AGNPCCrowNode::AGNPCCrowNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
    : ActionGraphNode(graph, typeId, 20, 4),
      groundProbe_(Read<int16_t>(data, 88)),
      forwardProbe_(Read<int16_t>(data, 90)),
      leftProbe_(Read<int16_t>(data, 92)),
      rightProbe_(Read<int16_t>(data, 94)) {
  BindUnsignedInput(0, &bird_.introId, Read<uint32_t>(data, 0));
  BindUnsignedInput(1, &threat_.introId, Read<uint32_t>(data, 4));
  BindVectorInput(2, targetInput_, Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16));
  BindFloatInput(3, &farScare_, Read<float>(data, 20));
  BindFloatInput(4, &nearScare_, Read<float>(data, 24));
  BindFloatInput(5, &flightSpeed_, Read<float>(data, 28));
  BindFloatInput(6, &climbRate_, Read<float>(data, 32));
  BindFloatInput(7, &flightHeight_, Read<float>(data, 36));
  BindFloatInput(8, &orbitRadius_, Read<float>(data, 40));
  BindFloatInput(9, &circlingRadius_, Read<float>(data, 44));
  BindFloatInput(10, &startleThreshold_, Read<float>(data, 48));
  BindSignalInput(11);
  BindBoolInput(12, &fleeAlongStart_, Flag(data, 56));
  BindFloatInput(13, &homeRange_, Read<float>(data, 60));
  BindBoolInput(14, &stayOnGround_, Flag(data, 64));
  for (uint32_t command = 15; command <= 19; ++command) BindSignalInput(command);
  // Needs no bird, so it can be made here; the bird's own listener has to wait until Activate
  // resolves the bird.
  anyListener_ = std::make_unique<CrowThreatListener>(*this, nullptr);
}

void AGNPCCrowNode::Activate(uint32_t reason, uintptr_t) {
  DropWhenWritten(*this, bird_, 0);
  DropWhenWritten(*this, threat_, 1);
  bool fresh = false;
  Instance* bird = ResolveInstanceRef(bird_, &fresh);
  // The old listener filters on the old bird, so it goes even when the new reference resolves to
  // nothing.
  if (fresh || Written(*this, 0)) {
    birdListener_.reset();
    if (bird != nullptr) birdListener_ = std::make_unique<CrowThreatListener>(*this, bird);
  }
  if (reason == kActivateStart && bird != nullptr) {
    // The pose at the start is the reference for later steps: Send measures the home range from
    // home_.
    home_ = bird->position;
    target_ = bird->position;
    startAngles_ = {bird->rotation.x, bird->rotation.y, bird->rotation.z, 0.0f};
    heading_ = bird->rotation.z;
    heightOffset_ = flightHeight_;
    radius_ = 0.0f;
  }
  if (reason != kActivateInputWritten) return;
  if (Written(*this, 2)) target_ = {targetInput_[0], targetInput_[1], targetInput_[2], 0.0f};
  // Commands come before the tick, so a command and a step signal written together take effect in
  // the same step.
  Command();
  if (Written(*this, 11)) Tick();
}

// Takes one command per activation, the first written in the order 19, 18, 15, 16, 17. If 18 and
// 15 arrive together, the bird is startled and the order to go to the target is dropped.
void AGNPCCrowNode::Command() {
  if (Written(*this, 19)) {
    dead_ = true;
  } else if (Written(*this, 18)) {
    startled_ = true;
    goToTarget_ = false;
  } else if (Written(*this, 15)) {
    goToTarget_ = true;
    orbit_ = circling_ = startled_ = false;
    // NextState allows a landing only at offset zero, and Sense then measures the threat on the
    // flat.
    heightOffset_ = 0.0f;
  } else if (Written(*this, 16)) {
    // Unlike input 15, inputs 16 and 17 leave startled_ as it is.
    orbit_ = true;
    radius_ = orbitRadius_;
    heightOffset_ = flightHeight_;
    circling_ = goToTarget_ = false;
  } else if (Written(*this, 17)) {
    circling_ = true;
    radius_ = circlingRadius_;
    heightOffset_ = flightHeight_;
    orbit_ = goToTarget_ = false;
  }
}

void AGNPCCrowNode::Tick() {
  Instance* bird = Resolve(*this, bird_);
  // Skipped ticks still age the state, even while the bird does not resolve.
  if (!ThrottleAllowsStep()) {
    CountSkippedTick();
    return;
  }
  if (bird == nullptr) return;
  Sense(*bird);
  Decide(*bird);
  // Decide has already run, so a newly entered state moves in this same step. A bird that may not
  // move gets an empty Move, which Send ignores, while its state and goals still advance.
  const Move move = MayMove(*bird) ? Motion(*bird) : Move{};
  Send(move);
  SetAnimationGoals(*bird);
  if (stateChanged_) SendInt(*this, 2, state_);
  // Cleared only after Motion, which reads it to recognise the first step of a ground state.
  stateChanged_ = false;
  SendBool(*this, 3, groundFound_);
}

// Only idle and resting birds are throttled. The distance compared is the one sensed by the last
// full step, as skipped ticks do not sense.
bool AGNPCCrowNode::ThrottleAllowsStep() const {
  if ((state_ != kGroundIdle && state_ != kGroundRest) || dead_) return true;
  const float reach = farScare_;
  if (threatDistance_ < kEveryTickBand * reach) return true;
  const int32_t ticks = threatDistance_ < kNearBand * reach     ? kNearBandTicks
                        : threatDistance_ < kMiddleBand * reach ? kMiddleBandTicks
                                                                : kFarBandTicks;
  // Frame 0 passes in any band, so a newly entered state is stepped at once. In the 10-tick band
  // frame 20 steps, while 21 to 29 are only counted.
  return framesInState_ % ticks == 0;
}

void AGNPCCrowNode::CountSkippedTick() {
  accumulator_ += FrameMultiplier(false);
  // Whole units become frames and the rest carries over: at a multiplier of 0.5, two skipped ticks
  // add one frame.
  while (accumulator_ >= 1.0f) {
    accumulator_ -= 1.0f;
    ++framesInState_;
    if (state_ <= kGroundWalk) ++framesOnGround_;
  }
}

void AGNPCCrowNode::Sense(Instance& bird) {
  position_ = bird.position;
  Instance* threat = ResolveIfSet(*this, threat_);
  if (threat != nullptr) {
    Vector3 velocity;
    threat->GetVelocity(velocity);
    threatSpeed_ = velocity.Length();
    Vector3 away = Minus(bird.position, threat->position);
    // A threat 3 away and 4 above counts as 3 here, but as 5 when the bird has a height offset.
    if (heightOffset_ == 0.0f) away.z = 0.0f;
    threatDistance_ = away.Length();
    scareDirection_ = threatDistance_ > 0.0f ? Times(away, 1.0f / threatDistance_) : Vector3{};
  } else {
    threatSpeed_ = 0.0f;
    threatDistance_ = kNoThreatDistance;
    scareDirection_ = {};
  }
  ProbeGround(bird);
  // Facing comes before the heading probes are read. OnGround still answers for the state before
  // this step's Decide.
  GetFamilyProbeElements().Face(bird, Facing());
  way_ = ReadProbeHeading(bird, OnGround());
}

void AGNPCCrowNode::ProbeGround(Instance& bird) {
  ProbeElementReading ground;
  if (!GetFamilyProbeElements().Read(bird, groundProbe_, &ground)) {
    groundFound_ = false;
    groundDifference_ = 0.0f;
    return;
  }
  if (ground.hit) {
    groundHeight_ = ground.height;
    groundFound_ = true;
    // Negative while the bird is above the ground: ground at 10 under a bird at 12 gives -2.
    groundDifference_ = groundHeight_ - bird.position.z;
  } else {
    // A miss can only lower the remembered height.
    if (ground.height < groundHeight_) groundHeight_ = ground.height;
    groundFound_ = false;
    groundDifference_ = 0.0f;
  }
}

// Returns the height change for one step. Above the ground the fall speed builds up, but the drop
// stops at the ground: speed -3 with a difference of -2 gives -2. A bird below the ground is
// lifted the whole way at once, and without ground its height is left alone.
float AGNPCCrowNode::FallCorrection(bool reset) {
  if (!groundFound_) return 0.0f;
  if (!reset && groundDifference_ < 0.0f) {
    fallSpeed_ += kDefaultGravity;
    return fallSpeed_ > groundDifference_ ? fallSpeed_ : groundDifference_;
  }
  fallSpeed_ = 0.0f;
  return groundDifference_ > 0.0f ? groundDifference_ : 0.0f;
}

ProbeHeading AGNPCCrowNode::ReadProbeHeading(Instance& bird, bool onGround) {
  FamilyProbeElements& elements = GetFamilyProbeElements();
  ProbeElementReading readings[3];
  const int16_t indices[3] = {forwardProbe_, leftProbe_, rightProbe_};
  bool have[3] = {};
  for (uint32_t i = 0; i < 3; ++i) have[i] = elements.Read(bird, indices[i], &readings[i]);
  const HeadingProbes probes = {have[0] ? &readings[0] : nullptr, have[1] ? &readings[1] : nullptr,
                                have[2] ? &readings[2] : nullptr};
  ProbeHeading way = ChooseProbeHeading(probes, onGround, turnSpeed_);
  // Handing back the current heading makes the angle difference zero, so TakeProbeTurn finds no
  // probe turn to make.
  if (!way.found || (onGround && way.keepHeading)) way.heading = heading_;
  if (!way.found) way.obstacleDistance = onGround ? 0.0f : kNoObstacle;
  return way;
}

void AGNPCCrowNode::OnThreat(const ThreatStimulus& threat, uint32_t addressedTo, bool onBird) {
  Instance* bird = Resolve(*this, bird_);
  if (bird == nullptr || threat.source == bird) return;
  // A threat sent to the bird reaches it through its own listener; the other one hears the
  // broadcasts (from no instance, from their source, or limited to a radius), never a threat
  // sent to some other instance.
  const bool broadcast = threat.radiusLimit != 0 || addressedTo == 0 ||
                         (threat.source != nullptr && threat.source->uniqueId == addressedTo);
  // Each listener drops the other's kind of threat, so one message is not handled twice.
  if (broadcast == onBird) return;
  if (onBird && addressedTo != bird->uniqueId) return;
  Vector3 toSource = {};
  if (threat.source != nullptr)
    toSource = Minus(threat.source->position, bird->position);
  else if (threat.hasPosition != 0)
    toSource = Minus(threat.position, bird->position);
  // Without a source or a position the distance is 0, so the threat counts as being right at the
  // bird.
  const float distance = toSource.Length();
  if (broadcast && !(distance <= threat.outerRadius)) return;
  const float strength = ThreatStrengthAt(threat, distance);
  // A threshold of zero or less turns startling by threats off. A strength equal to the threshold
  // still startles.
  if (!(startleThreshold_ > 0.0f) || startleThreshold_ > strength) return;
  Vector3 away = {-toSource.x, -toSource.y, 0.0f, 0.0f};
  const float horizontal = away.LengthXY();
  fleeDirection_ = horizontal > 0.0f ? Times(away, 1.0f / horizontal) : Vector3{};
  // Only the flag is set; the state changes when a later step runs Decide.
  startled_ = true;
}

void AGNPCCrowNode::Send(const Move& move) {
  if (!move.fire) return;
  if (move.homeCheck) {
    // With a range of 50, a move ending 52 from home sends neither position nor facing. The flag
    // it leaves steers the next step's turn and state choice; moves without a home check do not
    // touch it.
    if (!(Distance(move.position, home_) <= homeRange_)) {
      tooFarFromHome_ = true;
      return;
    }
    tooFarFromHome_ = false;
  }
  SendVector(*this, 0, move.position);
  SendVector(*this, 1, move.facing);
}

void AGNPCCrowNode::SetAnimationGoals(Instance& bird) const {
  AnimatedComponent* animated = FindAnimatedComponent(bird);
  if (animated == nullptr) return;
  const StateGoals& goals = kStateGoals[state_];
  animated->SetAnimGoal(kMoveSetSlot, AnimGoalMoveSetId(goals.moveSet));
  animated->SetAnimGoal(kClusterSlot, AnimGoalClusterId(goals.cluster));
  animated->SetAnimGoal(kStateSlot, AnimGoalStateId("None"));
}

float AGNPCCrowNode::Random() const { return RandomFloatInRange(0.0f, 1.0f); }

namespace {

// Initialising this array is what runs Add for type 243, so the entry matters although its value
// is not read here.
const int32_t kCrowRegistered[] = {
    Add<AGNPCCrowNode>(243),
};

}  // namespace

}  // namespace zyn::nodes
