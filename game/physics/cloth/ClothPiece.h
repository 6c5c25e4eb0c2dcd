#pragma once
// One cloth piece at run time: a small particle system whose particles are skeleton bones.
// Pinned particles follow the skin (moved by the component); free ones are simulated by
// Simulate in equal substeps (gravity, damping, wind, bounded edge limits at the velocity
// level, pose pull, colliders, integration, stretch and collider correction at the position
// level); UpdateOrientations then rebuilds the free particles' rotation rows so that each
// particle's first four vectors serve as its bone's matrix.
//
//   piece.Init(def);                         // rest positions, edges from the definition
//   piece.ApplyParams(params);               // a configuration's parameter set
//   piece.stepTime = dt;  piece.Simulate();  // usually inside the piece's job
//   piece.UpdateOrientations(def, cache);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "game/physics/cloth/ClothDefs.h"

namespace zyn {

struct ClothParticle {
  Vector3 rows[3];  ///< rotation rows; with position, the bone matrix
  Vector3 position;
  Vector3 velocity;
  Vector3 poseTarget;
  Vector3 normal;
  float inverseMass;  ///< 0 = pinned
  float edgeShare;    ///< 1 / number of edges touching the particle
  uint8_t pinned;     ///< recomputed each substep from the inverse mass
};

struct ClothEdge {
  Vector3 direction;
  float bias;
  float minLength;
  float restLength;
  float lower;
  float upper;
  float effectiveMass;
  float accumulated;
};

/// A sphere (a, va, radius), capsule (a, va, b, vb, radius), plane (a, na, speedA) or two
/// planes (a, na, speedA, b, nb, speedB), driven by the owner's markers.
struct ClothCollider {
  Vector3 a;
  Vector3 va;
  Vector3 na;
  Vector3 b;
  Vector3 vb;
  Vector3 nb;
  float radius;
  float speedA;
  float speedB;
  ClothMarkerRef markerA;
  ClothMarkerRef markerB;
  uint8_t type;
  uint8_t mode;
};

/// A particle's incident-edge rest vectors as the columns of two matrices (vector j is column
/// j % 4 of matrix j / 4), and their count.
struct ClothOrientationCache {
  Matrix vectors[2];
  uint16_t count;
};

/// Piece flag bits.
enum : uint32_t { kClothPieceActive = 1u << 0, kClothPieceBurnt = 1u << 1, kClothPieceEdgeWind = 1u << 2 };

/// Stretch and compression bounds of the accumulated edge value.
inline constexpr float kClothUnbounded = 1e12f;
/// Margin (units) inside which an edge's limits exert nothing.
inline constexpr float kClothLimitMargin = 0.7f;
/// Extra reach of the velocity-level sphere and capsule tests.
inline constexpr float kClothColliderReach = 2.0f;
/// Gravity of a new piece, per squared frame unit.
inline constexpr float kClothDefaultGravity = 1.0888889f;

struct ClothPiece {
  const ClothEdgeDef* edgeDefs;
  int16_t index;
  uint16_t* levelOrder;
  int16_t* parents;
  ClothParticle* particles;
  ClothEdge* edges;
  ClothCollider* colliders;
  uint32_t pendingTime;
  uint32_t particleCount;
  uint32_t edgeCount;
  uint32_t colliderCount;
  float stepTime;
  float gravity;
  float softness;
  uint32_t velocityIterations;
  uint32_t positionIterations;
  uint32_t substepMultiplier;
  uint32_t substepCount;
  float stretchPinned;
  float stretchFree;
  float compression;
  float massScale;
  float timeScale;
  Vector3 wind;
  float windScale;
  float posePull;
  float damping;
  uint8_t blend;
  float blendWeight;
  uint32_t orientationMode;
  Quaternion reference;
  uint32_t flags;

  /// Allocates the arrays for the definition (game heap) and sets the creation values: rest
  /// positions, pinned particles of inverse mass 0, edge shares, edges reset. The piece starts
  /// value-initialised (ClothPiece piece{}); Init on a piece that holds arrays frees them first.
  void Init(const ClothPieceDef& def, int16_t pieceIndex);
  /// The level-order list (level 0 first, by index within a level), each particle's parent
  /// (the other end of its first edge to the level below; -1 when pinned or none) and the free
  /// particles' inverse masses, lighter towards the last level.
  void SetUpLevels(const ClothPieceDef& def);
  /// Frees the arrays.
  void Release();
  /// Copies a parameter set (tolerances from hundredths), recomputes edge masses, sets the
  /// edge-wind flag and resets the edges.
  void ApplyParams(const ClothParams& params);
  /// Zero directions, biases, bounds and accumulated values; rest and minimum lengths from the
  /// definitions; then UpdateEdgeMasses.
  void ResetEdges();
  /// Minimum lengths and effective masses from the current inverse masses and mass scale.
  void UpdateEdgeMasses();

  /// Substep count x multiplier substeps over the step time, then the pending time cleared.
  void Simulate();
  /// One substep of length dt.
  void Substep(float dt);
  /// Velocity-level response to one collider in particle mode (and planes in edge mode).
  void CollideParticlesVelocity(const ClothCollider& collider, float k);
  /// Velocity-level response of spheres and capsules on edges with two free ends.
  void CollideEdgesVelocity(const ClothCollider& collider, float k);
  /// Projects free particles out of every collider.
  void CollidePositions();
  /// Rebuilds the free particles' rotations by the orientation mode (active pieces only).
  /// cache holds one entry per particle (mode 1 only reads it).
  void UpdateOrientations(const ClothPieceDef& def, const ClothOrientationCache* cache);

  /// The stretch tolerance of an edge: free ends or a pinned end.
  float Tolerance(const ClothEdgeDef& def) const {
    return !particles[def.a].pinned && !particles[def.b].pinned ? stretchFree : stretchPinned;
  }
};

/// Fills a particle's cache entry from its definition's incident-edge list.
void FillClothOrientationCache(const ClothParticleDef& def, ClothOrientationCache* cache);

}  // namespace zyn
