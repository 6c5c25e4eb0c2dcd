#pragma once
// One island of a step: bodies joined by joints and contacts, solved together. The world
// builds it, Prepare readies its bodies and counts its rows, Solve runs the constraint
// solver on one scratch block (inline or as a job), and Integrate moves the bodies and
// decides sleep once every island of the step is solved.
//
//   island.Prepare();
//   if (island.rowCount != 0) island.Solve(scratch);   // scratch of ScratchSize() bytes
//   ... after every island:  island.Integrate(notLastSubStep);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/solver/ConstraintRows.h"
#include "engine/physics/PhysicsStepParams.h"

namespace zyn {

class PhysicsBody;
class PhysicsJoint;
class ContactManifold;

/// Alignment of the island scratch block and of every array carved from it.
constexpr uint32_t kIslandScratchAlign = 16;

/// A body's velocity terms before the solve: v/dt + forces, w/dt + torques.
struct TentativeVelocity {
  Vector3 linear;
  Vector3 angular;
};

struct PhysicsIsland {
  static constexpr uint32_t kTextSize = 512;
  static constexpr uint32_t kWarningOffset = kTextSize / 2;
  /// Rows of one manifold and one joint at most, as the scratch bound counts them.
  static constexpr uint32_t kRowsPerManifold = 7;
  static constexpr uint32_t kRowsPerJoint = 6;

  /// Scratch of an island of these sizes: 32 x bodies + 177 x rows + 527, rounded down
  /// to 16; 0 without rows.
  static uint32_t ScratchSizeFor(uint32_t bodies, uint32_t rows);
  /// The same plus the job's copies of the three pointer arrays.
  static uint32_t JobScratchSizeFor(uint32_t bodies, uint32_t joints, uint32_t contacts, uint32_t rows);
  uint32_t ScratchSize() const { return ScratchSizeFor(bodyCount, rowCount); }
  uint32_t JobScratchSize() const { return JobScratchSizeFor(bodyCount, jointCount, contactCount, rowCount); }

  /// Per-body preparation, then the joints' row counts; sets rowCount.
  void Prepare();
  /// Fills the tentative velocities with the first pair of speed guards.
  void ComputeTentativeVelocities();
  /// The whole solve on a 16-byte aligned block of ScratchSize() bytes.
  void Solve(void* scratch);
  /// Velocities and poses, the second pair of guards, sleep.
  void Integrate(bool notLastSubStep);

  void CarveScratch(void* block);
  void FillRows();
  void SetupRows();
  void WarmStart();
  void SolveRows();
  void WriteBack();

  const PhysicsStepParams* stepParams;
  Matrix* inverseInertias;          ///< world inverse inertia per body
  TentativeVelocity* tentative;     ///< per body
  uint32_t bodyCount;
  uint32_t jointCount;
  uint32_t contactCount;
  uint32_t iterations;
  char text[kTextSize];
  uint8_t warningFlags[2];
  // The island's slices of the step-wide pointer arrays.
  PhysicsBody** staticBodies;
  PhysicsJoint** staticJoints;
  ContactManifold** staticContacts;
  // The arrays the solve works on (the job's copies, or the slices).
  PhysicsBody** bodies;
  PhysicsJoint** joints;
  ContactManifold** contacts;
  uint32_t rowCount;
  // The island's scratch slice and the arrays carved from it.
  void* scratch;
  uint32_t scratchSize;
  Vector3* velocityChange;          ///< two per body: linear, angular
  RowJacobian* jacobian;
  RowJacobian* invMassJacobian;
  int32_t (*bodyPair)[2];
  float* positionError;
  float* targetVelocity;
  float* rhs;
  float* lambda;
  float* invDiagonal;
  float* lowerBound;
  float* upperBound;
  float* springFrequency;
  float* springDamping;
  float* cfm;
  uint8_t* rowFlags;
};

}  // namespace zyn
