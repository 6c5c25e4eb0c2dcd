#pragma once
// One island of a step: bodies joined by joints and contacts, solved together. The world
// builds it, Prepare readies its bodies and counts its rows, Solve runs the constraint
// solver on one scratch block, and AdvanceBodies and PlaceBodies move the bodies and decide
// sleep. The island-local halves (PrepareBodies, then Solve with AdvanceBodies) run in jobs; the
// halves that call the game or meet other islands (PrepareJoints, whose joints call their
// callbacks, and PlaceBodies) run on the stepping thread island by island in build order,
// so the results are the same at any worker count.
//
//   island.PrepareBodies();                             // job
//   island.PrepareJoints();                             // stepping thread
//   if (island.rowCount != 0) island.Solve(scratch);   // job; scratch of ScratchSize() bytes
//   island.AdvanceBodies(notLastSubStep);              // job
//   ... after every island:  island.PlaceBodies();      // stepping thread

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/solver/ConstraintRows.h"
#include "engine/physics/PhysicsStepParams.h"

namespace zyn {

class PhysicsBody;
class PhysicsJoint;
class ContactManifold;

/// Alignment of the island scratch block and of every array carved from it.
constexpr uint32_t kIslandScratchAlign = 16;

/// What one pass of sweeps works on: the velocity rows, or the position rows with their own
/// right-hand sides, impulses and body changes.
struct RowPass {
  const float* rhs;
  float* lambda;
  Vector3* change;  ///< two per body: linear, angular
  const float* lower;
  const float* upper;
};

/// A body's velocity terms before the solve: v/dt + forces, w/dt + torques.
struct TentativeVelocity {
  Vector3 linear;
  Vector3 angular;
};

/// A body's integrated position, held back until the sweeps of its shapes have run, and its
/// orientation before the step, which a refused pose returns to.
struct PendingPose {
  Vector3 position;
  Quaternion previousOrientation;
};

struct PhysicsIsland {
  static constexpr uint32_t kTextSize = 512;
  static constexpr uint32_t kWarningOffset = kTextSize / 2;
  /// Rows of one manifold and one joint at most, as the scratch bound counts them.
  static constexpr uint32_t kRowsPerManifold = 7;
  static constexpr uint32_t kRowsPerJoint = 6;

  /// Held rows' factor entries the scratch keeps room for, on average over the rows; an
  /// island whose held rows need more is solved without the bearing contacts, and then by
  /// sweeps alone.
  static constexpr uint32_t kHeldEntriesPerRow = 16;
  // Row flags: bit 0 a spring row; bit 1 a rigid row whose position error the position pass
  // takes out; bit 2 a held row (a joint row that holds both ways with no limit on its
  // impulse); bit 3 a bearing contact (a contact point row that pushed last step), solved
  // with the held rows and swept besides. The first point row of a contact face keeps the
  // face's point count in bits 4 to 6.
  static constexpr uint8_t kSpringRow = 0x01;
  static constexpr uint8_t kPositionRow = 0x02;
  static constexpr uint8_t kHeldRow = 0x04;
  static constexpr uint8_t kBearingRow = 0x08;
  static constexpr uint32_t kBlockShift = 4;
  static constexpr uint8_t kBlockMask = 0x07;

  /// Scratch of an island of these sizes: 72 x bodies + 269 x rows + 527, rounded down
  /// to 16; 0 without rows. The position pass takes 32 bytes a body and 8 a row of it, the
  /// held rows' factor 4 a body and 84 a row.
  static uint32_t ScratchSizeFor(uint32_t bodies, uint32_t rows);
  /// The same plus the job's copies of the three pointer arrays.
  static uint32_t JobScratchSizeFor(uint32_t bodies, uint32_t joints, uint32_t contacts, uint32_t rows);
  uint32_t ScratchSize() const { return ScratchSizeFor(bodyCount, rowCount); }
  uint32_t JobScratchSize() const { return JobScratchSizeFor(bodyCount, jointCount, contactCount, rowCount); }

  /// Per-body preparation, then the joints' row counts; sets rowCount.
  void Prepare();
  /// The bodies' world inverse inertias, force sums and damping; island-local.
  void PrepareBodies();
  /// The joints' preparation (their callbacks and limit reports run here) after the
  /// bodies'; sets rowCount.
  void PrepareJoints();
  /// Makes the bodies that joints pull on heavier to turn for the step, by what the pull
  /// resists a turn: a long chain under its own weight otherwise swings its light links
  /// past what the rows, straight lines at the step's start, can hold.
  void StiffenJointedBodies();
  /// Fills the tentative velocities with the first pair of speed guards.
  void ComputeTentativeVelocities();
  /// The whole solve on a 16-byte aligned block of ScratchSize() bytes.
  void Solve(void* scratch);
  /// The island-local half, safe beside other islands' jobs: velocities from the forces,
  /// the second pair of guards, the new orientations and the pending positions; the sums
  /// are cleared.
  void AdvanceBodies(bool notLastSubStep);
  /// The half that reads other islands and runs the game's handlers, on the stepping
  /// thread: the pending positions pushed back in front of what fast shapes cross, the
  /// shapes moved to the new poses, then sleep.
  void PlaceBodies();

  /// True for an island body that moves: not fixed or frozen, and not the world (-1).
  bool Moves(int32_t body) const;

  void CarveScratch(void* block);
  void FillRows();
  void SetupRows();
  void WarmStart();
  void SolveRows();
  /// The position pass: the position errors of the rigid rows are taken out by a change of
  /// position alone, which AdvanceBodies applies and no velocity keeps.
  void SolvePositions();
  void WriteBack();
  /// Factors the held rows (the joints' rows that hold both ways with no limit on their
  /// impulse, and the bearing contacts while they fit) once their set-up is done;
  /// heldCount = 0 when even the joints' rows do not fit.
  void FactorHeldRows();
  /// Solves the held rows together, exactly, against what the other rows do now; a bearing
  /// contact keeps to its bounds.
  void SolveHeldRows(const RowPass& pass) const;
  /// Lets the bearing contacts that the exact solution would have pull go to the sweeps and
  /// factors the rest again: clamped after the exact solve, a pulling row leaves the rows it
  /// is nearly tied to (a contact beside a joint where the next link touches too) pushing as
  /// hard as it pulled, and they throw the body.
  void ReleasePullingContacts(const RowPass& pass);

  const PhysicsStepParams* stepParams;
  Matrix* inverseInertias;          ///< world inverse inertia per body
  TentativeVelocity* tentative;     ///< per body
  PendingPose* pendingPoses;        ///< per body, from AdvanceBodies to PlaceBodies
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
  Vector3* positionChange;          ///< two per body: linear, angular, from the position pass
  float* positionRhs;
  float* positionLambda;
  /// Set by SetupRows when some rigid row has a position error, so the position pass runs.
  bool positionPass;
  // The held rows, in row order, and their factor L D L^T: row h's part of L starts at
  // column heldFirst[h] (the first held row sharing a body with it) and is stored from
  // heldFactor + heldOffset[h] on; heldPivot holds D.
  uint32_t heldCount;
  uint32_t* heldRows;
  uint32_t* heldFirst;
  uint32_t* heldOffset;
  float* heldPivot;
  float* heldWork;
  int32_t* bodyFirstHeld;
  float* bodyStiffness;             ///< per body, the inertia joints add for the step
  float* heldFactor;
};

}  // namespace zyn
