/*
 * Hands out addresses inside its own array as joints, ropes and renderables, so a log line can
 * name a joint by its index there. Made gives a joint its token, its type and its place in
 * liveJoints; a rope takes tokens of its own and counts in liveRopes. Refusals, measured values
 * and script logging follow plain fields, which a test sets before the call they are to affect.
 * The log keeps the order of the calls, so a test can check order as well as content.
 */
#pragma once
// A recording stand-in for what uber joints ask of the physics world, ropes and scripts:
// joints, ropes and renderables are tokens, measures, types, anchors and couplings are what
// the test sets, and every call that changes something is logged as a short line.
//
//   ::test::RecordingUberJoints physics;
//   zyn::ScopedService<zyn::UberJointParts> use(zyn::UberJointPartsSlot(), physics);

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberJointParts.h"

namespace test {

class RecordingUberJoints final : public zyn::UberJointParts {
 public:
  static constexpr int kTokens = 64;

  void* CreateJoint(zyn::Instance&, const zyn::UberJointDefinition& definition, zyn::Instance* a, zyn::Instance& b,
                    uint8_t group, uint8_t index) override {
    // Logged ahead of the refusal, so a refused creation still leaves its line but takes no token
    // and leaves liveJoints alone.
    Log("create " + Id(a) + "-" + Id(&b) + " marker " + std::to_string(group) + "." + std::to_string(index));
    return refuse ? nullptr : Made(definition.kind);
  }
  void* CreateMotorisedJoint(zyn::Instance&, const zyn::UberJointDefinition&, zyn::Instance& b) override {
    Log("motorised " + Id(&b));
    return refuse ? nullptr : Made(zyn::UberJointDefinition::kMotorised);
  }
  void* CreateCoupling(void* first, void* second, float ratio) override {
    Log("coupling " + std::to_string(TokenIndex(first)) + "+" + std::to_string(TokenIndex(second)) + " ratio " +
        std::to_string(ratio));
    // Kept even when the coupling is refused. It gives a test the float itself, where the log line
    // has six decimals: a ratio of 0.5 reads 0.500000.
    lastRatio = ratio;
    return refuse ? nullptr : Made(kCouplingType);
  }
  zyn::UberRope CreateRope(zyn::Instance&, const zyn::UberJointDefinition& definition,
                           const zyn::UberRopeEnds& ends) override {
    // Only x is logged, cut toward zero: ends at 1.9 and -1.9 read 1..-1.
    Log("rope " + std::to_string(static_cast<int>(ends.a.x)) + ".." + std::to_string(static_cast<int>(ends.b.x)));
    zyn::UberRope rope;
    // With its joint a rope takes three tokens in this order: on a fresh fake joint 0, rope 1 and
    // renderable 2, so the next joint is 3. Such a rope raises both live counts, and refuse has no
    // effect here.
    if (ropeWithJoint) rope.joint = Made(definition.kind);
    rope.rope = Token();
    rope.renderable = Token();
    ++liveRopes;
    return rope;
  }
  void FreeJoint(void* joint) override {
    Log("free " + std::to_string(TokenIndex(joint)));
    // The type stays in types after the free, and the count has no floor, so a joint freed twice
    // shows as liveJoints one too low.
    --liveJoints;
  }
  void ReleaseRope(const zyn::UberRope& rope) override {
    // An empty rope leaves no line and no change in the count. The rope's joint is not looked at:
    // liveJoints falls only through FreeJoint.
    if (rope.rope == nullptr && rope.renderable == nullptr) return;
    Log("release rope");
    --liveRopes;
  }
  // A joint without an entry reads as type 0, and the lookup adds that entry. A test can overwrite
  // an entry to change the answer.
  uint8_t JointType(void* joint) override { return types[joint]; }
  void Measure(void*, float& l, float& a) override {
    l = linear;
    a = angular;
  }
  zyn::Vector3 WorldAnchor(void*, bool sideB) override { return sideB ? anchorB : anchorA; }
  float JointValue(void*) override { return jointValue; }
  float RestLength(void*) override { return restLength; }
  void ApplyRecord(void* joint, zyn::UberJointRecordKind kind, const void* record) override {
    Log("record " + std::to_string(static_cast<int>(kind)) + " on " + std::to_string(TokenIndex(joint)));
    // The address alone is kept: it can be compared with the record passed in, but read through
    // only while that record lives.
    lastRecord = record;
  }
  void SetMotorEnabled(void* joint, int32_t axis, bool enabled) override {
    Log("motor " + std::to_string(TokenIndex(joint)) + " axis " + std::to_string(axis) + (enabled ? " on" : " off"));
  }
  void SetEngaged(void* joint, bool engaged) override {
    Log(std::string(engaged ? "engage " : "disengage ") + std::to_string(TokenIndex(joint)));
  }
  // Shares couplings with WriteCoupling, so a read returns the last state written; a joint without
  // an entry reads as a default state.
  zyn::UberCouplingState ReadCoupling(void* joint) override { return couplings[joint]; }
  void WriteCoupling(void* joint, const zyn::UberCouplingState& state) override { couplings[joint] = state; }
  float SideDisplacement(void*, bool sideB) override { return displacement[sideB ? 1 : 0]; }
  // An instance has a body unless the test marks its uniqueId in bodiless, since a missing entry
  // reads as false.
  bool HasBody(const zyn::Instance& instance) override { return !bodiless[instance.uniqueId]; }
  zyn::Vector3 BodyVelocity(const zyn::Instance* instance) override {
    // The id as x speed shows whose velocity was asked for: passed on to SetRopeEnd, that of
    // instance 7 logs as moving 7.
    return instance != nullptr ? zyn::Vector3{static_cast<float>(instance->uniqueId), 0, 0, 0} : zyn::Vector3{};
  }
  void WakeBody(zyn::Instance& instance) override { Log("wake " + Id(&instance)); }
  // z is the uniqueId of modelOf, 0 when null: index 3 placed by instance 8 with modelOf 9 gives
  // {3, 8, 9}.
  zyn::Vector3 MarkerPosition(const zyn::UberMarkerRef& marker) override {
    // The marker's index as x; where it is placed by as y (0 when by its own rotation).
    return {static_cast<float>(marker.index),
            marker.placedBy != nullptr ? static_cast<float>(marker.placedBy->uniqueId) : 0.0f,
            marker.modelOf != nullptr ? static_cast<float>(marker.modelOf->uniqueId) : 0.0f, 0};
  }
  zyn::Vector3 WindAt(const zyn::Instance&) override { return {0, 0, 1, 0}; }
  void StraightenRope(void*, const zyn::Vector3& a, const zyn::Vector3& b) override {
    Log("straight " + std::to_string(static_cast<int>(a.x)) + ".." + std::to_string(static_cast<int>(b.x)));
  }
  void SetRopeEnd(void*, bool last, const zyn::Vector3& point, const zyn::Vector3& velocity) override {
    Log(std::string(last ? "last " : "first ") + std::to_string(static_cast<int>(point.x)) + " moving " +
        std::to_string(static_cast<int>(velocity.x)));
  }
  void StepRope(void*, const zyn::Vector3&, float scale) override { Log("step " + std::to_string(scale)); }
  void SetRopeLength(const zyn::UberRope& rope, float jointLength, float drawnLength) override {
    Log("rope length " + std::to_string(TokenIndex(rope.joint)) + " " + std::to_string(jointLength) + " drawn " +
        std::to_string(drawnLength));
  }
  void RefreshRopeRenderable(const zyn::UberRope&, const zyn::UberJointDefinition&) override { Log("draw rope"); }
  bool EnableJointRange(zyn::Instance&, uint32_t listIndex, const void*, const zyn::UberJointRangeKey& key) override {
    Log("range on " + std::to_string(listIndex) + " key " + std::to_string(key.key));
    // refuse turns down ranges as well as joints, again after the line is logged.
    return !refuse;
  }
  void DisableJointRange(zyn::Instance&, uint32_t listIndex, const void*, const zyn::UberJointRangeKey& key) override {
    Log("range off " + std::to_string(listIndex) + " key " + std::to_string(key.key));
  }
  void OnJointCreated(zyn::Instance& instance, uint32_t index) override {
    // Silent unless logScripts is set, unlike OnJointRange and RunJointEvent, which log each call.
    if (logScripts) Log("script made " + std::to_string(index) + " on " + Id(&instance));
  }
  void OnJointRange(zyn::Instance& instance, bool reached, uint32_t value, uint32_t definition,
                    uint32_t range) override {
    Log(std::string(reached ? "reached " : "left ") + std::to_string(value) + " " + std::to_string(definition) + " " +
        std::to_string(range) + " on " + Id(&instance));
  }
  void RunJointEvent(zyn::Instance& receiver, const zyn::UberJointDefinition&, uint32_t event,
                     const zyn::Vector3& at) override {
    Log("event " + std::to_string(event) + " on " + Id(&receiver) + " at " + std::to_string(static_cast<int>(at.x)));
  }

  /// The index of a token (-1 when not one of ours).
  int TokenIndex(const void* token) const {
    // Compares addresses, so only this object's own tokens are found: null or another fake's joint
    // gives -1.
    for (int i = 0; i < kTokens; ++i) {
      if (token == &tokens[i]) return i;
    }
    return -1;
  }
  void* Made(uint8_t type) {
    void* joint = Token();
    types[joint] = type;
    ++liveJoints;
    return joint;
  }

  // What JointType answers for a joint from CreateCoupling, which is given no definition to take a
  // kind from.
  static constexpr uint8_t kCouplingType = 13;
  int tokens[kTokens] = {};
  int next = 0;
  int liveJoints = 0;
  int liveRopes = 0;
  bool refuse = false;
  bool ropeWithJoint = true;
  bool logScripts = false;
  float linear = 0.0f;
  float angular = 0.0f;
  float jointValue = 0.0f;
  float restLength = 10.0f;
  float displacement[2] = {};
  float lastRatio = 0.0f;
  const void* lastRecord = nullptr;
  zyn::Vector3 anchorA = {1, 0, 0, 0};
  zyn::Vector3 anchorB = {2, 0, 0, 0};
  std::map<const void*, uint8_t> types;
  std::map<const void*, zyn::UberCouplingState> couplings;
  std::map<uint32_t, bool> bodiless;
  std::vector<std::string> log;

 private:
  // Joints, ropes and renderables draw on one counter, which wraps: the 65th token is the first
  // again (64 % 64 = 0), and Made then overwrites its type. Freeing gives no token back, so a test
  // that needs distinct ones stays within kTokens in all.
  void* Token() { return &tokens[next++ % kTokens]; }
  void Log(std::string line) { log.push_back(std::move(line)); }
  static std::string Id(const zyn::Instance* instance) {
    // Null reads as 0, the same as an instance whose uniqueId is 0, so a test needs nonzero ids to
    // tell them apart.
    return std::to_string(instance != nullptr ? instance->uniqueId : 0);
  }
};

}  // namespace test
