#pragma once
// The rig of the locomotion activities' tests: a player born with one controller on the
// state-control rig, a motion record for her body, controller 0's entry values as the test
// sets them, and recording fakes of her control input, camera reads and locomotion world.
//
//   test_activities::ActivityRig rig({{696, 10.0f}});      // tuning floats by byte offset
//   rig.SetFloat(192, 3.0f);
//   rig.Stick(1.0f, zyn::DirectionFromHeading(0.5f));
//   zyn::Move_AdjustGroundSpeed_Update(rig.sc);

#include <bit>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace test_activities {

class FakeControls final : public zyn::PlayerControlState {
 public:
  bool Read(const zyn::Instance&, int32_t control, zyn::PlayerControlRecord* out) override {
    const auto found = records.find(control);
    if (found == records.end()) return false;
    *out = found->second;
    return true;
  }
  uint32_t Now(const zyn::Instance&) override { return now; }
  int32_t InputDevice(const zyn::Instance&) override { return device; }
  void SetStickFrame(const zyn::Instance&, const zyn::Vector3& up, const zyn::Vector3& right,
                     const zyn::Vector3& forward) override {
    frames.push_back({up, right, forward, false});
  }
  void SetScreenStickFrame(const zyn::Instance&, const zyn::Vector3& up, const zyn::Vector3& right,
                           const zyn::Vector3& forward) override {
    frames.push_back({up, right, forward, true});
  }
  struct Frame {
    zyn::Vector3 up, right, forward;
    bool onScreen;
  };
  std::map<int32_t, zyn::PlayerControlRecord> records;
  uint32_t now = 0;
  int32_t device = -1;
  std::vector<Frame> frames;
};

class FakeCamera final : public zyn::PlayerCameraReads {
 public:
  bool Read(zyn::Instance&, zyn::PlayerCameraState* out) override {
    if (present) *out = state;
    return present;
  }
  void SetQuickTurnOptions(zyn::Instance&, bool on) override {
    if (state.kind == zyn::PlayerCameraState::kQuickTurnOptionsKind) options.push_back(on);
  }
  bool IsCategoryEnabled(uint32_t key) override { return disabledCategories.count(key) == 0; }
  bool present = false;
  zyn::PlayerCameraState state;
  std::vector<bool> options;
  std::set<uint32_t> disabledCategories;
};

class FakeWorld final : public zyn::PlayerLocomotionWorld {
 public:
  bool GroundElementHeight(zyn::Instance&, int32_t index, float* height) override {
    elementIndex = index;
    if (element) *height = elementHeight;
    return element;
  }
  bool WaterWaveOffset(zyn::Instance&, float* out) override {
    *out = wave;
    return true;
  }
  void SetSpeedSoundVariable(zyn::Instance&, float value) override { sound.push_back(value); }
  bool CastRay(zyn::Instance&, const zyn::Vector3& from, const zyn::Vector3& to, uint32_t mask,
               zyn::Vector3* hit) override {
    rays.push_back({from, to});
    masks.push_back(mask);
    if (rayHit) *hit = {to.x, to.y, hitZ, 0.0f};
    return rayHit;
  }
  /// Each cast takes the next scripted hit; none left: a miss.
  bool CastRayHit(zyn::Instance&, const zyn::Vector3& from, const zyn::Vector3& to, uint32_t mask,
                  zyn::PlayerRayHit* hit) override {
    rays.push_back({from, to});
    masks.push_back(mask);
    if (hits.empty()) return false;
    *hit = hits.front();
    hits.pop_front();
    return true;
  }
  bool element = false;
  float elementHeight = 0.0f;
  int32_t elementIndex = -1;
  float wave = 0.0f;
  std::vector<float> sound;
  bool rayHit = false;
  float hitZ = 0.0f;
  std::vector<std::pair<zyn::Vector3, zyn::Vector3>> rays;
  std::vector<uint32_t> masks;
  std::deque<zyn::PlayerRayHit> hits;
};

/// Tuning floats by byte offset.
using Tuning = std::vector<std::pair<uint32_t, float>>;

/// A tuning float holding the bits of a whole number.
inline float Bits(int32_t word) { return std::bit_cast<float>(word); }
/// A tuning float whose bytes hold two 16-bit fields, low first.
inline float Halves(int16_t low, int16_t high) {
  return std::bit_cast<float>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}

class ActivityRig {
 public:
  /// With `animated` her instance has an animated component (its named inputs are readable).
  explicit ActivityRig(const Tuning& tuning = {}, bool animated = false);
  ~ActivityRig();
  ActivityRig(const ActivityRig&) = delete;
  ActivityRig& operator=(const ActivityRig&) = delete;

  /// Controller 0's entry values (kept for the rig's lifetime).
  void SetFloat(int16_t id, float value);
  void SetInt(int16_t id, int32_t value);
  void SetBool(int16_t id, bool value);
  void SetValue(int16_t id, uint16_t type, uint32_t payload);
  void ClearValue(int16_t id);
  /// The stick: control 205's value and the direction of `control`.
  void Stick(float magnitude, const zyn::Vector3& direction, int32_t control = zyn::kControlMoveDirection);
  /// Her body velocity in the world frame.
  void SetBodyVelocity(const zyn::Vector3& v);
  zyn::Vector3 BodyVelocity() const;
  /// Force slot 2 in the world frame, and its frame word.
  zyn::Vector3 MoveForce() const;
  uint32_t MoveForceFrame() const;

  test::PlayerStateControlRig p;
  zyn::StateControl* sc = nullptr;
  zyn::Player* player = nullptr;
  zyn::Instance* hero = nullptr;
  test::RigClock& clock;
  FakeControls controls;
  FakeCamera camera;
  FakeWorld world;

 private:
  zyn::ScopedService<zyn::PlayerControlState> useControls_;
  zyn::ScopedService<zyn::PlayerCameraReads> useCamera_;
  zyn::ScopedService<zyn::PlayerLocomotionWorld> useWorld_;
  std::deque<zyn::StateControlValue> values_;
};

/// The handler of a role of a record of controller `set`'s list, null when the entry has none.
enum class Role { kEnter, kContinue, kExit, kUpdate, kPreEnter };
zyn::StateHandler BoundHandler(uint32_t set, int32_t entry, Role role);

/// Vectors compared lane by lane within a tolerance.
::testing::AssertionResult Near(const zyn::Vector3& a, const zyn::Vector3& b, float tolerance = 1e-4f);

}  // namespace test_activities
