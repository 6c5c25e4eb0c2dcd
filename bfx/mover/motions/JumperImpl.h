#pragma once
// The jumping motion: it carries a mover through the air from a take-off pose to a landing
// pose, typically across a jump link. The arc is set once at the start: a straight velocity
// that covers the distance in the jump time plus a launch speed along up that a constant
// acceleration cancels exactly at landing. The orientation first turns toward the jump,
// then blends into the landing orientation. A waiting jump holds at the take-off pose until
// resumed; a custom one lets the game place the mover until it resumes the arc from there.
//
//   auto* jumper = new (bfx::kCategoryMover) bfx::JumperImpl(takeOff, &state);
//   jumper->StartJump(takeOff, landing, false, link, landingArea, nullptr);
//   each step: jumper->Update(dt);  ... if (jumper->HasLanded()) ...

#include <cstdint>

#include "bfx/mover/motion/MotionBase.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace bfx {

class LinkReservation;
class MotionState;
struct JumpTune;
struct WalkerCorner;

class JumperImpl final : public MotionBase {
 public:
  enum Phase : int32_t { kTurning = 0, kFlying = 1, kLanded = 2 };

  /// At `transform`; StartJump follows at once.
  JumperImpl(const Matrix4& transform, MotionState* state);
  /// Deletes the link reservation.
  ~JumperImpl() override;
  JumperImpl(const JumperImpl&) = delete;
  JumperImpl& operator=(const JumperImpl&) = delete;

  const char* GetName() const override;
  Vec3 GetPosition() const override { return position_; }
  Matrix4 GetTransform() const override { return MatrixFromQuatPosition(orientation_, position_); }
  void SetTransform(const Matrix4&, const Vec3&, const AreaHandle&) override {}
  bool AcceptsSurface(Area*) override { return false; }
  void Update(float dt) override;
  Vec3 GetVelocity() const override { return velocity_; }

  /// Sets the arc from `takeOff` to `landing` at `speed` (or the tune's jump speed times the
  /// speed scale); the first start takes a reservation on the link.
  void StartJump(const Matrix4& takeOff, const Matrix4& landing, bool waiting, const ResourceHandle& link,
                 const AreaHandle& landingArea, const float* speed);
  bool HasLanded() const { return phase_ == kLanded; }
  float GetTimeLeft() const { return duration_ - elapsed_; }
  bool IsWaiting() const { return waiting_; }
  void SetJumpPosition(const Vec3& position) { position_ = position; }
  void SetJumpOrientation(const Quaternion& orientation) { orientation_ = orientation; }
  void SetCustom(bool custom) { waiting_ = custom_ = custom; }
  bool IsCustom() const { return custom_; }
  /// Starts a fresh arc from where the jumper is to the landing pose, at |velocity| when given.
  void ResumeJump(const Vec3* velocity);
  /// With `max` at least 1 the landing: point, kind 2, the link and the landing area; how many.
  int32_t GetLandingWaypoint(int32_t max, WalkerCorner* out) const;

  Phase GetPhase() const { return phase_; }
  float GetDuration() const { return duration_; }
  float GetTurnTime() const { return turnTime_; }
  const Vec3& GetLandingPosition() const { return landingPosition_; }
  const ResourceHandle& GetLink() const { return link_; }
  const AreaHandle& GetLandingArea() const { return landingArea_; }
  const LinkReservation* GetReservation() const { return reservation_; }

 private:
  float JumpSpeedNow() const;

  const JumpTune* tune_;
  MotionState* motion_;
  Quaternion blendFrom_;
  Quaternion blendTo_;
  Quaternion landingOrientation_;
  float speed_ = 0.0f;
  float nominalSpeed_ = 0.0f;
  float duration_ = 0.0f;
  float turnTime_ = 0.0f;
  float flightTime_ = 0.0f;
  float verticalAcceleration_ = 0.0f;
  Vec3 position_;
  Vec3 landingPosition_{0.0f, 0.0f, 0.0f};
  Quaternion orientation_;
  Vec3 velocity_{0.0f, 0.0f, 0.0f};
  float elapsed_ = 0.0f;
  Phase phase_ = kTurning;
  bool skipFirstUpdate_ = true;
  bool waiting_ = false;
  bool custom_ = false;
  LinkReservation* reservation_ = nullptr;
  ResourceHandle link_;
  AreaHandle landingArea_;
};

}  // namespace bfx
