/*
 * Runs a real player against fakes that record what she asks of them. MotionRig puts the fakes
 * into the service slots and then creates the player, so her code reaches them through the same
 * slots it uses otherwise. The animation and the frame shell append to one shared log, which lets
 * a test check the order of calls across both. Tests steer the fakes through their public fields
 * and read the recorded values back from them.
 */
#pragma once
// A player born into the player family for the motion tests, with the clock, the animation,
// the profile and the frame's shell replaced for the test's lifetime.
//
//   test_player::MotionRig rig;
//   rig.clock.now = 100;
//   rig.player->RotateBy({0, 0, 0.1f, 0}, 0);

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/PlayerAnimationService.h"
#include "game/player/services/input/PlayerFrameShell.h"
#include "game/player/services/network/PlayerProfileStatistics.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SettableShell.h"

namespace test_player {

/// The calls the fakes below saw, in order.
using CallLog = std::vector<std::string>;

// Ignores which instance a call names, so it suits tests with one animated player. The two queries
// and SetBoneCallback leave no entry in the log.
class FakeAnimation final : public zyn::PlayerAnimationService {
 public:
  explicit FakeAnimation(CallLog& log) : log_(log) {}
  int32_t RootMotionMode(zyn::Instance&) override { return mode; }
  bool HasAnimatedComponent(zyn::Instance&) override { return animated; }
  void Animate(zyn::Instance&, float step) override {
    log_.push_back("Animate");
    // Kept beside the log so that its entries stay plain names. Clearing the log does not clear
    // the steps.
    steps.push_back(step);
  }
  void RequestPose(zyn::Instance&) override { log_.push_back("RequestPose"); }
  void SetRootMotionInputs(zyn::Instance&, const zyn::Vector3&, const zyn::Quaternion&) override {
    log_.push_back("RootMotionInputs");
  }
  void StepLayers(zyn::Instance&) override { log_.push_back("StepLayers"); }
  void EnsureBoneController(zyn::Instance&, int32_t bone, uint32_t kind) override {
    // Bone and kind become part of the entry: bone 5 with kind 2 gives "EnsureBoneController 5 2".
    log_.push_back("EnsureBoneController " + std::to_string(bone) + " " + std::to_string(kind));
  }
  // Keeps the latest callback with its user pointer, so a test can call it by hand. The bone and
  // the kind are dropped.
  void SetBoneCallback(zyn::Instance&, int32_t, uint32_t, zyn::BoneControllerCallback callback, void* user) override {
    boneCallback = callback;
    boneCallbackUser = user;
  }
  /// Hands over `rootMotion` and `rootTurn` once, as a layer's gathered root motion is taken.
  zyn::RootMotionStep TakeRootMotion(zyn::Instance&) override {
    log_.push_back("TakeRootMotion");
    // Copied before the reset: a motion of 2 along y is returned by the first call, and the next
    // call returns zero.
    const zyn::RootMotionStep taken = {rootMotion, rootTurn};
    rootMotion = {};
    // The turn resets to the identity, w = 1, because an all-zero quaternion is not a rotation.
    rootTurn = {0.0f, 0.0f, 0.0f, 1.0f};
    return taken;
  }
  void SetAnimTargetInputs(zyn::Instance&, const zyn::Vector3& position, const zyn::Quaternion& orientation) override {
    log_.push_back("AnimTargetInputs");
    targetPosition = position;
    targetOrientation = orientation;
  }
  void SetLayeredRootTarget(zyn::Instance&, const zyn::Vector3& position, const zyn::Quaternion& rotation) override {
    log_.push_back("LayeredRootTarget");
    rootPosition = position;
    rootRotation = rotation;
  }
  void TakeOverAdvance(zyn::Instance&) override { log_.push_back("TakeOverAdvance"); }
  int32_t mode = 0;
  bool animated = true;
  std::vector<float> steps;
  zyn::Vector3 rootMotion = {};
  zyn::Quaternion rootTurn = {0.0f, 0.0f, 0.0f, 1.0f};
  zyn::BoneControllerCallback boneCallback = nullptr;
  void* boneCallbackUser = nullptr;
  zyn::Vector3 targetPosition = {};
  // Starts as all zeros, unlike rootTurn, so an identity found here was handed over by a call.
  zyn::Quaternion targetOrientation = {};
  zyn::Vector3 rootPosition = {};
  zyn::Quaternion rootRotation = {};

 private:
  CallLog& log_;
};

class FakeFrameShell final : public zyn::PlayerFrameShell {
 public:
  explicit FakeFrameShell(CallLog& log) : log_(log) {}
  void BeginPlayerTimeScope() override { log_.push_back("BeginTimeScope"); }
  void EndPlayerTimeScope() override { log_.push_back("EndTimeScope"); }
  void LinkedInstanceStep(zyn::Instance&) override { log_.push_back("LinkedInstanceStep"); }
  bool SetControlAxes(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&) override {
    log_.push_back("SetControlAxes");
    return true;
  }
  bool ReadStickAxes(zyn::Instance&, float axes[4]) override {
    log_.push_back("ReadStickAxes");
    // An inactive pad is still logged but leaves the axes untouched, so the caller has to heed the
    // result.
    if (!padActive) return false;
    for (int i = 0; i < 4; ++i) axes[i] = pad[i];
    return true;
  }
  bool padActive = false;
  float pad[4] = {};  ///< the axes her device reads while active

 private:
  CallLog& log_;
};

class FakeProfile final : public zyn::PlayerProfileStatistics {
 public:
  bool HasProfile(zyn::Instance&) override { return present; }
  // The total runs over all keys while only the last key is kept: 2 under one key and 3 under
  // another give 5.
  void AddSinglePlayerStatistic(zyn::Instance&, const char* key, int32_t amount) override {
    lastKey = key;
    total += amount;
  }
  bool present = true;
  std::string lastKey;
  int32_t total = 0;
};

// The order of the members matters. The log precedes the fakes that hold a reference to it, and
// the fakes precede the scopes that register them. Destruction runs in reverse, so the world's
// instances go while the fakes are still registered.
class MotionRig {
 public:
  MotionRig() {
    zyn::InitEventSystem();
    // The list is shared between tests, so players left by an earlier one are dropped before this
    // one is born.
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerMessageCounts() = {};
    hero = &world.Add(7, &zyn::PlayerMessage, &zyn::PlayerQuery);
    // The record is attached before creation, so it is already in place when PlayerCreation runs.
    record.Attach(*hero);
    player = zyn::PlayerCreation(hero);
    // Drops whatever creation logged, so a test's log starts with its own calls.
    log.clear();
  }
  ~MotionRig() { zyn::GetPlayerList().Clear(); }
  // A copy's fakes would still write to the first rig's log.
  MotionRig(const MotionRig&) = delete;
  MotionRig& operator=(const MotionRig&) = delete;

  CallLog log;
  ::test::SettableShell clock{1000};
  FakeAnimation animation{log};
  FakeFrameShell shell{log};
  FakeProfile profile;
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  zyn::ScopedService<zyn::PlayerAnimationService> useAnimation{zyn::PlayerAnimationServiceSlot(), animation};
  zyn::ScopedService<zyn::PlayerFrameShell> useShell{zyn::PlayerFrameShellSlot(), shell};
  zyn::ScopedService<zyn::PlayerProfileStatistics> useProfile{zyn::PlayerProfileStatisticsSlot(), profile};
  ::test::InstanceWorld world;
  PlayerRecordBytes record;
  zyn::Instance* hero = nullptr;
  zyn::Player* player = nullptr;
};

}  // namespace test_player
