#pragma once
// A free-hanging rope: a chain of at most 25 point particles with up to two infinite collision
// planes, stepped apart from the rigid-body world by the same velocity-level projected
// Gauss-Seidel scheme reduced to particles. Every rope sits on one global list (main thread
// only) that the world's origin shift walks.
//
//   zyn::RopeSim* rope = zyn::RopeSim::CreateFromVisualDesc(settings, a, va, 1, b, vb, 0);
//   each frame:  place the driven particles;  rope->Step(dt);  rope->ProjectLengths();
//   rope->Unlink();  delete rope;

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct RopeVisualSettings;

/// The rope's fourteen settings, in their stored order.
struct RopeSimSettings {
  float massPerLength;
  float damping;             ///< velocity loss factor per unit time, 0..1
  float constraintSoftness;  ///< CFM of the segment rows
  float errorReduction;      ///< per unit time, for stretch and plane penetration
  float friction;
  float gravity;             ///< magnitude along -z
  float bendStiffness;
  float segmentRatio;        ///< length of a segment over the next one's
  float segmentLength;       ///< preferred length of the first segment
  int32_t iterations;
  float restSpeed;
  float restTime;
  float massFalloff;         ///< mass of a particle over the previous one's
  uint8_t canRest;

  /// Finite values, positive divisors (mass per length, ratios, segment length), no negative
  /// damping, softness, error reduction, friction, bending or rest values, damping at most 1
  /// and iterations from 1 to kMaxRopeIterations.
  bool IsUsable() const;
};

/// Solver sweeps a rope may ask for: more cannot help 100 rows and would stall the frame.
inline constexpr int32_t kMaxRopeIterations = 256;

struct RopeParticle {
  Vector3 position;
  Vector3 velocity;
  Vector3 force;
  float mass;
  float inverseMass;
  float segmentImpulse;   ///< cached lambda of the segment to the next particle
  float planeImpulse[3];  ///< normal, first tangent, second tangent
  float restLength;       ///< of the segment to the next particle
  float currentLength;    ///< measured in the last step
  int8_t planeIndex;      ///< plane touched, -1 none
  uint8_t driven;         ///< the owner moves it: not integrated, fixed in the rows
};

struct RopePlane {
  Vector3 normal;
  float offset;
};

class RopeSim {
 public:
  static constexpr int32_t kMaxParticles = 25;
  static constexpr int32_t kMaxRows = 100;
  static constexpr int32_t kMaxPlanes = 2;

  /// Allocates, registers and sets up a rope from a rope description's bytes (the thirteen
  /// settings from its tenth word); null when the bytes are short or the set-up fails.
  static RopeSim* CreateFromDesc(const uint8_t* description, uint32_t size, const Vector3& start,
                                 const Vector3& startVelocity, uint8_t startDriven, const Vector3& end,
                                 const Vector3& endVelocity, uint8_t endDriven);
  /// The same from a visual settings record.
  static RopeSim* CreateFromVisualDesc(const RopeVisualSettings& settings, const Vector3& start,
                                       const Vector3& startVelocity, uint8_t startDriven, const Vector3& end,
                                       const Vector3& endVelocity, uint8_t endDriven);
  /// The head of the global rope list.
  static RopeSim* Head();
  /// The next rope on the global list, or null.
  RopeSim* Next() const { return next_; }
  /// Hands an origin shift to every rope on the list.
  static void ShiftAllOrigins(const Vector3& delta);

  /// Puts the rope at the head of the list; no particles, no planes.
  void Register();
  /// Takes the rope off the list (nothing when it is not on it).
  void Unlink();
  /// Lays the rope out straight from start to end: the particle count, or 0 (and no particles)
  /// when the settings are unusable, the points not finite, or the rope shorter than 0.01 or
  /// than a segment.
  int32_t Setup(const RopeSimSettings& settings, const Vector3& start, const Vector3& startVelocity,
                uint8_t startDriven, const Vector3& end, const Vector3& endVelocity, uint8_t endDriven);
  /// One step of dt frames (a non-finite or negative dt does nothing).
  void Step(float dt);
  /// Restores every segment's rest length from the far end and lifts deep plane contacts.
  void ProjectLengths();

  /// Adds a force to every free particle for the next step.
  void AddForce(const Vector3& force);
  void AddImpulseInRadius(const Vector3& centre, float radius, const Vector3& impulse);
  void ApplyBlast(const Vector3& centre, float radius, float strength);
  /// Adds a random velocity of up to scale per axis to every particle.
  void Jitter(float scale);

  /// Every segment's rest length becomes length / particle count.
  void SetLength(float length);
  /// First particle at a, last at b, the others evenly between.
  void PlaceStraight(const Vector3& a, const Vector3& b);
  float CurrentLength() const;
  /// Ignored when two planes exist already.
  void AddPlane(const Vector3& normal, float offset);
  /// Copies the planes out (room for kMaxPlanes each); returns their count.
  int32_t GetPlanes(Vector3* normals, float* offsets) const;
  void ShiftOrigin(const Vector3& delta);
  /// Position of the first particle, from particle 0 on, that touches no plane; particle 0's
  /// when every one does (the origin without particles).
  Vector3 GetFirstOffPlanePosition() const;
  /// The same searching from the last particle.
  Vector3 GetLastOffPlanePosition() const;
  /// The owner moves a particle: its position and velocity, held out of the integration.
  void DriveParticle(int32_t index, const Vector3& position, const Vector3& velocity);
  /// No particle is driven.
  void ClearDriven();

  int32_t ParticleCount() const { return particleCount_; }
  RopeParticle& Particle(int32_t index) { return particles_[index]; }
  const RopeParticle& Particle(int32_t index) const { return particles_[index]; }
  const RopeSimSettings& Settings() const { return settings_; }
  float TotalLength() const { return totalLength_; }
  float MinRowLength() const { return minRowLength_; }
  bool IsResting() const { return resting_ != 0; }
  int32_t RowCount() const { return rowCount_; }
  /// Bias of a row built by the last step (rows stay until the next step).
  float RowBias(int32_t row) const { return bias_[row]; }

 private:
  enum class RowOwner : uint8_t { kSegment, kPlaneNormal, kPlaneTangent1, kPlaneTangent2 };

  void UpdateRest(float dt);
  void ComputeForces();
  void BuildRows();
  void AddRow(RowOwner owner, int32_t owningParticle, int32_t a, const Vector3& jacobianA, int32_t b,
              const Vector3& jacobianB, float bias, float lower, float upper, float lambda, float cfm);
  void ComputeRhs();
  void WarmStart();
  void Solve();
  void StoreImpulses();
  void Integrate(float dt);
  bool HasTwoParticles() const { return particleCount_ >= 2; }

  RopeSim* next_ = nullptr;
  RopeSimSettings settings_{};
  RopePlane planes_[kMaxPlanes]{};
  int32_t planeCount_ = 0;
  RopeParticle particles_[kMaxParticles]{};
  Vector3 jacobianA_[kMaxRows]{};
  Vector3 jacobianB_[kMaxRows]{};
  int8_t particleA_[kMaxRows]{};
  int8_t particleB_[kMaxRows]{};
  RowOwner rowOwner_[kMaxRows]{};
  int8_t rowParticle_[kMaxRows]{};
  float bias_[kMaxRows]{};
  float rhs_[kMaxRows]{};
  float lowerBound_[kMaxRows]{};
  float upperBound_[kMaxRows]{};
  float lambda_[kMaxRows]{};
  float invDiagonal_[kMaxRows]{};
  float cfm_[kMaxRows]{};
  int32_t rowCount_ = 0;
  Vector3 velocityChange_[kMaxParticles]{};
  float totalLength_ = 0.0f;
  float minRowLength_ = 0.0f;
  float invDt_ = 0.0f;
  int32_t particleCount_ = 0;
  float restTimer_ = 0.0f;
  uint8_t resting_ = 0;
};

/// A vector of scale x (r / 32767 x 2 - 1) per axis, r a 15-bit draw each; w = 0.
Vector3 RandomVector(float scale);

}  // namespace zyn
