#pragma once
// AGNPCCrowNode (243): one ambient bird in one node. It idles, walks and hops on the ground,
// is scared off by an approaching instance or a "threatenNpc" threat, takes off, flies,
// circles a point, lands again and can be killed. It moves nothing itself: each step it sends
// the bird's next position (out0) and facing (out1), which the graph wires to a node that
// places the instance, sets the bird's animation goals and its "npc_turnrate", and reports a
// new state (out2) and whether ground lies below (out3). Input 11 runs a step; resting birds
// far from the threat are stepped rarely, their timers kept as if every tick ran.

#include <cstdint>
#include <memory>

#include "engine/core/events/EventListener.h"
#include "engine/core/math/Vector.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/npc/CrowSteering.h"

namespace zyn::nodes {

class AGNPCCrowNode;

/// Hears "threatenNpc" (on the bird, or on any instance) during the send.
class CrowThreatListener final : public EventListener {
 public:
  CrowThreatListener(AGNPCCrowNode& node, const Instance* bird);
  void HandleEvent(EventId, Msg* msg) override;

 private:
  AGNPCCrowNode& node_;
  bool onBird_ = false;
};

class AGNPCCrowNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 96;
  enum State : int32_t {
    kStart = 0,
    kGroundIdle = 1,
    kGroundRest = 2,
    kGroundWalk = 3,
    kGroundHop = 4,
    kTakeOff = 5,
    kFlight = 6,
    kCircling = 7,
    kLanding = 8,
    kGone = 9,
    kDying = 10,
  };

  AGNPCCrowNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data);
  void Activate(uint32_t reason, uintptr_t) override;

  /// A threat heard by a listener: `addressedTo` is the intro id the message went to.
  void OnThreat(const ThreatStimulus& threat, uint32_t addressedTo, bool onBird);

  int32_t state() const { return state_; }
  bool startled() const { return startled_; }

 private:
  /// Where a step moves the bird, when it moves it.
  struct Move {
    bool fire = false;
    bool homeCheck = false;
    Vector3 position = {};
    Vector3 facing = {};
  };

  void Command();
  void Tick();
  bool ThrottleAllowsStep() const;
  void CountSkippedTick();
  void Sense(Instance& bird);
  void ProbeGround(Instance& bird);
  float FallCorrection(bool reset);
  ProbeHeading ReadProbeHeading(Instance& bird, bool onGround);
  bool OnGround() const { return state_ <= kGroundHop; }
  void Decide(const Instance& bird);
  int32_t NextState(const Instance& bird) const;
  void Enter(int32_t next);
  bool MayMove(const Instance& bird) const;
  Move Motion(Instance& bird);
  Move GroundTurnOrWalk(Instance& bird, bool walking);
  Move Hop(Instance& bird);
  Move TakeOff(Instance& bird);
  Move Fly(Instance& bird);
  Move Circle(Instance& bird);
  Move Land(Instance& bird);
  void TakeProbeTurn(bool entering, bool walking);
  void Turn();
  float OwnFlightHeadingError(float heightError, float* climb, float* limit);
  void StartCircling();
  void StartOrbit();
  void SetTurnRateVariable(Instance& bird) const;
  void Send(const Move& move);
  void SetAnimationGoals(Instance& bird) const;
  Vector3 Facing() const;
  float Random() const;

  AGInstanceRef bird_;
  AGInstanceRef threat_;
  std::unique_ptr<CrowThreatListener> birdListener_;
  std::unique_ptr<CrowThreatListener> anyListener_;

  float targetInput_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float farScare_ = 0.0f;
  float nearScare_ = 0.0f;
  float flightSpeed_ = 0.0f;
  float climbRate_ = 0.0f;
  float flightHeight_ = 0.0f;
  float orbitRadius_ = 0.0f;
  float circlingRadius_ = 0.0f;
  float startleThreshold_ = 0.0f;
  uint8_t fleeAlongStart_ = 0;
  float homeRange_ = 0.0f;
  uint8_t stayOnGround_ = 0;
  int16_t groundProbe_ = -1;
  int16_t forwardProbe_ = -1;
  int16_t leftProbe_ = -1;
  int16_t rightProbe_ = -1;

  Vector3 home_ = {};
  Vector3 startAngles_ = {};
  Vector3 target_ = {};
  float heading_ = 0.0f;
  float heightOffset_ = 0.0f;
  float radius_ = 0.0f;
  float groundHeight_ = 0.0f;
  float groundDifference_ = 0.0f;
  float fallSpeed_ = 0.0f;
  float turnSpeed_ = 0.0f;
  float remainingTurn_ = 0.0f;
  float turnSign_ = 0.0f;
  float jitter_ = 0.0f;
  Vector3 position_ = {};
  Vector3 scareDirection_ = {};
  float threatDistance_ = 0.0f;
  float threatSpeed_ = 0.0f;
  Vector3 fleeDirection_ = {};
  ProbeHeading way_;  ///< the heading probes' answer of the step
  int32_t state_ = kStart;
  int32_t framesInState_ = 0;
  int32_t framesOnGround_ = 0;
  float accumulator_ = 0.0f;
  bool groundFound_ = false;
  bool stateChanged_ = false;
  bool tooFarFromHome_ = false;
  bool dead_ = false;
  bool startled_ = false;
  bool circling_ = false;
  bool orbit_ = false;
  bool goToTarget_ = false;
};

}  // namespace zyn::nodes
