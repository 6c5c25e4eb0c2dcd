#pragma once
// The game's navigation mover over the middleware's 2D mover: one middleware mover in the
// default space, made at the NPC's position with the game's settings turned into the mover's
// tune, answering the game's calls in the engine's axes. The middleware steps it with its
// space (NavHost::Step); every call takes the middleware lock. A mover must be let go before
// the middleware's space ends, which deletes the movers still in it.
//
//   std::unique_ptr<zyn::NavMover> mover = zyn::BfxNavMover::Create(settings, at, area);
//   if (mover) mover->Goto(request);

#include <memory>

#include "bfx/mover/tune/MoverTune.h"
#include "engine/navigation/NavMover.h"

namespace bfx {
class MoverImpl;
}

namespace zyn {

class BfxNavMover final : public NavMover {
 public:
  /// A mover in the default space at `position` (in `area` when it names one); null before
  /// the middleware has a space, or without memory.
  static std::unique_ptr<NavMover> Create(const NavMoverSettings& settings, const Vector3& position,
                                          const bfx::AreaHandle& area);
  explicit BfxNavMover(bfx::MoverImpl* mover, const NavMoverSettings& settings);
  ~BfxNavMover() override;
  BfxNavMover(const BfxNavMover&) = delete;
  BfxNavMover& operator=(const BfxNavMover&) = delete;

  void SetSettings(const NavMoverSettings& settings) override;
  void SetSpeedScale(float scale) override;
  void SetFlockGroup(int32_t group) override;
  void Goto(const NavGotoRequest& request) override;
  int32_t GetRequestId() const override { return requestId_; }
  void SetPaused(bool paused) override;
  bool IsPaused() const override;
  void SetDesiredSpeed(float speed) override;
  float GetDesiredSpeed() const override { return desiredSpeed_; }
  void RequestStop(uint8_t option) override;
  Vector3 GetVelocity() const override;
  Vector3 GetPosition() const override;
  Quaternion GetOrientation() const override;
  void GetDesiredMotion(Vector3* velocity, float* turnRateDegrees) const override;
  void SetActualMotion(const Vector3& velocity, float turnRateDegrees) override;
  void SetDesiredDirection(const Vector3& direction) override;
  void GetCurrentArea(bfx::AreaHandle* out) const override;
  void Teleport(const Vector3& position, const Vector3& forward, const Vector3& up, const Vector3& velocity,
                const bfx::AreaHandle& area) override;
  void Move(const Vector3& direction, float speed, uint32_t flags) override;
  void SetFacing(const Vector3& forward) override;
  void SetOrientedMovement(bool on) override;
  void FacePoint(const Vector3& point) override;
  Vector3 GetFacingPoint() const override { return facingPoint_; }
  void SetOrientation(const Vector3& forward, const Vector3& up) override;
  void SetPosition(const Vector3& position) override;
  void SetLateralOffset(const Vector3& offset) override { lateralOffset_ = offset; }
  void SetHold(bool hold) override;
  void ResumeJump() override;
  Vector3 Project(const Vector3& point) const override;
  Vector3 NearestNavigablePoint(const Vector3& point) const override;
  bool HasReachedGoal() const override;
  bool GetGoal(Vector3* out) const override;
  bool IsBlocked() const override;
  bool IsTraversing() const override;
  bool GetTurnRequest(float* degrees) const override;
  bool HasPendingLink() const override;
  bool GetPendingLink(NavLinkReport* out) const override;
  bool GetTraversedLink(NavLinkReport* out) const override;
  bool IsActive() const override;
  bool IsTurning() const override;
  bool IsWaiting() const override;
  uint32_t GetCorners(Vector3* out, uint32_t capacity) const override;
  int32_t GetFacingMode() const override;
  float GetSpeed() const override;
  float GetReferenceSpeed() const override;

  /// The middleware's mover (for its own tests and debug views).
  bfx::MoverImpl* Middleware() const { return mover_; }

 private:
  /// Hands the mover the tune of the settings with the speed that the last goto and the
  /// desired speed choose.
  void PushTune();

  bfx::MoverImpl* mover_;
  bfx::MoverTune baseTune_;  ///< the mover's defaults at its making
  NavMoverSettings settings_;
  float desiredSpeed_ = 0.0f;
  bool running_ = false;
  int32_t requestId_ = 0;
  Vector3 facingPoint_ = {};
  Vector3 lateralOffset_ = {};
};

}  // namespace zyn
