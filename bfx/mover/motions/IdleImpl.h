#pragma once
// The idle motion: the mover stands at a home spot. Neighbours may push it aside; it drifts
// under their pushes with friction, is held on a leash round home, and once it has rested
// long enough away from where it stood it walks back home through an inner walker. Touching
// idle movers share the latest disturbance of their cluster, and a mover that is not idle
// touching the cluster ends a walk home where it stands. Movers that stood overlapping
// from the start do not push each other apart while their overlap does not grow.
//
//   auto* idle = new (bfx::kCategoryMover) bfx::IdleImpl(transform, area, &state);
//   each step: idle->Update(dt);

#include <cstdint>

#include "bfx/mover/motion/MotionBase.h"
#include "bfx/runtime/containers/Array.h"

namespace bfx {

class AreaHandlePath;
class HandleBlock;
class MotionState;
class RepulsorImpl;
class WalkerImpl;
struct MoverTune;

class IdleImpl final : public MotionBase {
 public:
  enum IdleState : int32_t { kResting = 0, kDisplaced = 1, kReturning = 2 };

  /// Stands at `transform` (its position and forward row) on `area`.
  IdleImpl(const Matrix4& transform, const AreaHandle& area, MotionState* state);
  /// Deletes the walker and the path home.
  ~IdleImpl() override;
  IdleImpl(const IdleImpl&) = delete;
  IdleImpl& operator=(const IdleImpl&) = delete;

  const char* GetName() const override { return "Idle"; }
  void FaceFree() override;
  void FaceAlongPath() override;
  void FacePoint(const Vec3& point) override;
  void FaceDirection(const Vec3& direction) override;
  Vec3 GetPosition() const override;
  Matrix4 GetTransform() const override;
  /// Ends a walk home; home and anchor become the transform's position and the drift takes
  /// `velocity`. The mover places the surfer.
  void SetTransform(const Matrix4& transform, const Vec3& velocity, const AreaHandle& area) override;
  bool AcceptsSurface(Area* area) override;
  void OnSurfaceChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                        const Vec3& edgeAxis) override;
  void OnBlocked(const Vec3& normal) override;
  void OnCornerBlocked(const Vec3& first, const Vec3& second) override;
  void Update(float dt) override;
  Vec3 GetVelocity() const override;
  void SetDrivenVelocity(const Vec3& velocity) override;
  bool GetSteering(SteeringRecord* out) const override;
  void GetAvoidanceClass(int32_t* motion) const override;

  /// Home in world axes; always true.
  bool GetHome(Vec3* out) const;
  /// Home in the space's frame.
  const Vec3& GetHomeLocal() const { return home_; }
  IdleState GetState() const { return state_; }
  const WalkerImpl* GetReturnWalker() const { return walker_; }
  int32_t GetContactCount() const { return contacts_.Count(); }

 private:
  /// A neighbour that overlapped the idle when its contacts were taken, and the least
  /// overlap seen since.
  struct Contact {
    HandleBlock* repulsor;
    float overlap;
  };

  const MoverTune& Tune() const;
  float FullRadius() const;
  void ShareClusterTime();
  void StepState();
  void EndReturn();
  void DeleteWalker();
  /// Plans the way home and hands it to the walker; false when no path is found.
  bool PlanPathHome();
  void Drift(float dt);
  Vec3 NeighbourPush(float dt);
  /// Skips a neighbour that has overlapped the idle since the contacts were taken while
  /// the overlap grows by no more than a hundredth.
  bool IsKnownContact(const RepulsorImpl& neighbour, float overlap) const;
  void TakeContacts();
  void RefreshContacts();
  void ReleaseContacts();
  void FacingStep(float dt);
  Vec3 FlatOffset(const Vec3& offset) const;

  IdleState state_ = kResting;
  MotionState* motion_;
  AreaHandlePath* pathHome_ = nullptr;
  WalkerImpl* walker_ = nullptr;
  Vec3 velocity_{0.0f, 0.0f, 0.0f};
  Vec3 home_{0.0f, 0.0f, 0.0f};
  Vec3 anchor_{0.0f, 0.0f, 0.0f};
  float timeSincePush_;
  float restTime_ = 0.0f;
  float age_ = 0.0f;
  Vec3 drivenVelocity_{0.0f, 0.0f, 0.0f};
  bool contactsTaken_ = false;
  float contactTimer_ = 0.0f;
  Array<Contact> contacts_;
};

}  // namespace bfx
