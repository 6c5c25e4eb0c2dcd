#pragma once
// Cloth data (stored layouts, checked once at load): the object's cloth tuning (configurations,
// parameter sets, collider sets, burn settings) and the render model's cloth definition (pieces
// of particles that are skeleton bones, joined by edges).
//
//   const char* why = nullptr;
//   if (!zyn::ValidateClothModelDef(*model, boneCount, &why)) ...  // the object gets no cloth
//   if (!zyn::ValidateClothData(*data, *model, &why)) ...
//
// Once both pass, every index the simulation follows (pieces, collider sets, edge ends, bones,
// incident edges) is inside its array and every count is within the caps below, so the piece
// job's copies fit its stack scratch.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// Most particles, edges and colliders of one piece, most incident edges of a particle, and
/// the caps on iterations and substeps: together they bound the piece job's scratch and time.
inline constexpr uint32_t kMaxClothParticles = 256;
inline constexpr uint32_t kMaxClothEdges = 512;
inline constexpr uint32_t kMaxClothColliders = 32;
/// The orientation cache holds at most eight rest vectors per particle: the incident edges' rest
/// directions, then as many cross products.
inline constexpr uint32_t kMaxClothIncidentVectors = 8;
inline constexpr uint32_t kMaxClothIterations = 64;
inline constexpr uint32_t kMaxClothSubstepMultiplier = 16;
inline constexpr uint32_t kMaxClothBoneWeights = 8;
inline constexpr uint32_t kMaxClothPieces = 64;
inline constexpr uint32_t kMaxClothCurvePoints = 64;

/// Orientation modes of a piece: edge average, fit to the incident edges, chain.
enum class ClothOrientationMode : uint32_t { kEdgeAverage = 0, kFit = 1, kChain = 2 };

struct ClothConfiguration {
  uint32_t count;
  Ptr32<const int32_t> paramSets;
};
static_assert(sizeof(ClothConfiguration) == 8);

struct ClothParams {
  float gravity;  ///< g; the piece's gravity is -g x 100 x 3.1605 / 30 / 30
  float damping;
  uint32_t velocityIterations;
  uint32_t positionIterations;
  uint32_t reserved16;
  uint32_t substepMultiplier;
  float windScale;
  uint8_t edgeWind;  ///< the edge wind model
  uint8_t pad29[3];
  float posePull;
  uint32_t orientationMode;
  int32_t stretchPinnedHundredths;
  int32_t stretchFreeHundredths;
  int32_t compressionHundredths;
  float massScale;
  float timeScale;
  uint32_t pieceCount;
  Ptr32<const uint8_t> pieces;
  uint32_t colliderSetCount;
  Ptr32<const int32_t> colliderSets;  ///< -1 = skip
  uint8_t reserved76[16];
};
static_assert(sizeof(ClothParams) == 92);
static_assert(offsetof(ClothParams, edgeWind) == 28 && offsetof(ClothParams, posePull) == 32);
static_assert(offsetof(ClothParams, massScale) == 52 && offsetof(ClothParams, pieceCount) == 60);
static_assert(offsetof(ClothParams, pieces) == 64 && offsetof(ClothParams, colliderSets) == 72);

/// A marker reference: kind byte and index (resolved against the owner's markers).
struct ClothMarkerRef {
  uint8_t kind;
  uint8_t pad1;
  int16_t index;
};
static_assert(sizeof(ClothMarkerRef) == 4);

/// Collider types.
enum : uint8_t { kClothSphere = 0, kClothCapsule = 1, kClothPlane = 2, kClothTwoPlanes = 3 };
/// Collider modes: particles or edges collide with spheres and capsules.
enum : uint8_t { kClothCollideParticles = 0, kClothCollideEdges = 1 };

struct ClothColliderDef {
  uint8_t type;
  uint8_t pad1[3];
  uint8_t mode;
  uint8_t pad5[3];
  ClothMarkerRef a;
  ClothMarkerRef b;  ///< second end or second plane
  float radius;
};
static_assert(sizeof(ClothColliderDef) == 20);
static_assert(offsetof(ClothColliderDef, mode) == 4 && offsetof(ClothColliderDef, a) == 8);
static_assert(offsetof(ClothColliderDef, radius) == 16);

struct ClothColliderSet {
  uint32_t count;
  Ptr32<const ClothColliderDef> colliders;
};
static_assert(sizeof(ClothColliderSet) == 8);

struct ClothCurvePoint {
  float x, y;
};

struct ClothCurve {
  uint32_t count;
  Ptr32<const ClothCurvePoint> points;  ///< rising x
};
static_assert(sizeof(ClothCurve) == 8);

struct ClothBurnSettings {
  uint32_t rowCount;
  Ptr32<const int32_t> rowPieces;
  float shortestLife;
  float longestLife;
  uint8_t spreads;
  uint8_t pad17[3];
  float smallestSpread;
  float largestSpread;
  Ptr32<const ClothCurve> curve;
  int32_t igniteEffect;  ///< 0 = none
  int32_t state3Effect;
  int32_t state4Effect;
};
static_assert(sizeof(ClothBurnSettings) == 44);
static_assert(offsetof(ClothBurnSettings, rowPieces) == 4 && offsetof(ClothBurnSettings, curve) == 28);
static_assert(offsetof(ClothBurnSettings, spreads) == 16 && offsetof(ClothBurnSettings, state4Effect) == 40);

// The words after each table pointer (28, 36, 44, 60), unread by the simulation, hold the
// table's entry count so that indexes into the tables can be checked at load.
struct ClothData {
  int32_t defaultConfiguration;  ///< -1 = none
  uint8_t pad4[8];
  int32_t burnSettingsIndex;  ///< -1 = none
  float nearDistance;
  float farDistance;
  Ptr32<const ClothConfiguration> configurations;
  uint32_t configurationCount;
  Ptr32<const ClothParams> paramSets;
  uint32_t paramSetCount;
  Ptr32<const ClothColliderSet> colliderSets;
  uint32_t colliderSetCount;
  uint8_t burningEnabled;
  uint8_t pad49[7];
  Ptr32<const ClothBurnSettings> burnSettings;
  uint32_t burnSettingsCount;
};
static_assert(sizeof(ClothData) == 64);
static_assert(offsetof(ClothData, burnSettingsIndex) == 12 && offsetof(ClothData, nearDistance) == 16);
static_assert(offsetof(ClothData, configurations) == 24 && offsetof(ClothData, paramSets) == 32);
static_assert(offsetof(ClothData, colliderSets) == 40 && offsetof(ClothData, burningEnabled) == 48);
static_assert(offsetof(ClothData, burnSettings) == 56);

struct ClothBoneWeight {
  float offset[4];  ///< local offset
  float weight;
  uint16_t bone;
  uint8_t pad22[10];
};
static_assert(sizeof(ClothBoneWeight) == 32);
static_assert(offsetof(ClothBoneWeight, weight) == 16 && offsetof(ClothBoneWeight, bone) == 20);

/// An incident-edge list entry: a rest vector and, for edges, the edge index as a float. The
/// list's first entry holds the vector count in its first word.
struct ClothIncidentEntry {
  float x, y, z;
  float edge;
};
static_assert(sizeof(ClothIncidentEntry) == 16);

struct ClothParticleDef {
  float rest[4];
  Ptr32<const ClothBoneWeight> weights;
  uint16_t weightCount;
  uint8_t pad22[2];
  Ptr32<const ClothIncidentEntry> incident;  ///< count entry, then the rest vectors
  int16_t pinned;                            ///< 1 = pinned to the skin
  uint16_t bone;                             ///< the skeleton matrix it drives
  uint16_t level;
  uint8_t pad34[14];
};
static_assert(sizeof(ClothParticleDef) == 48);
static_assert(offsetof(ClothParticleDef, weights) == 16 && offsetof(ClothParticleDef, incident) == 24);
static_assert(offsetof(ClothParticleDef, pinned) == 28 && offsetof(ClothParticleDef, level) == 32);

struct ClothEdgeDef {
  float restLength;
  uint16_t a;
  uint16_t b;
};
static_assert(sizeof(ClothEdgeDef) == 8);

struct ClothPieceDef {
  Ptr32<const ClothParticleDef> particles;
  Ptr32<const ClothEdgeDef> edges;
  int32_t rootBone;  ///< -1 = none
  uint16_t particleCount;
  uint16_t edgeCount;
  uint16_t levelCount;
  uint8_t pad18[2];
};
static_assert(sizeof(ClothPieceDef) == 20);
static_assert(offsetof(ClothPieceDef, edges) == 4 && offsetof(ClothPieceDef, particleCount) == 12);
static_assert(offsetof(ClothPieceDef, levelCount) == 16);

struct ClothModelDef {
  Ptr32<const ClothPieceDef> pieces;
  uint16_t pieceCount;
  uint8_t pad6[2];
};
static_assert(sizeof(ClothModelDef) == 8);

/// One entry of a model's bone table: where the bone sits at rest, in the space of the matrix
/// that drives it (a skeleton bone is its own driver at its origin; a cloth bone hangs from
/// the bone its piece is pinned to).
struct ClothBoneBind {
  float position[3];
  uint32_t drivingBone;
};
static_assert(sizeof(ClothBoneBind) == 16);

/// A model record's cloth entry: the cloth definition, then the model's bone table, one entry
/// per matrix of the model (its skeleton bones, then the extra matrices the cloth drives).
/// The model's base bone count is its skeleton's; its full count adds the extra matrices.
struct ModelClothEntry {
  ClothModelDef definition;
  Ptr32<const ClothBoneBind> bones;
};
static_assert(sizeof(ModelClothEntry) == 12);
static_assert(offsetof(ModelClothEntry, bones) == 8);

/// The vector count of a particle's incident-edge list (0 without one).
uint32_t ClothIncidentCount(const ClothParticleDef& particle);

/// True when the model's pieces can be simulated on a skeleton of boneCount matrices: counts
/// within the caps with their arrays, at least one level and every level below the count,
/// edge ends and weight and particle bones inside their arrays, at most eight incident vectors
/// (an even count) whose edge indices name edges of the piece that touch the particle, finite rest data. Else false with *why (static text).
bool ValidateClothModelDef(const ClothModelDef& model, uint32_t boneCount, const char** why);

/// True when the data's configurations, parameter sets, collider sets and burn settings are
/// usable with the model: indices inside their tables (pieces against the model), iterations and
/// substep multiplier within the caps, known orientation modes, positive finite mass and time
/// scales, burn lives above 0 and a rising curve. Else false with *why (static text).
bool ValidateClothData(const ClothData& data, const ClothModelDef& model, const char** why);

/// True when the bone table's boneCount entries are finite and each is driven by a bone of the
/// table. Else false with *why (static text).
bool ValidateClothBoneTable(const ClothBoneBind* bones, uint32_t boneCount, const char** why);

/// True when the burn settings can run on the model: row pieces inside the model, lives above 0
/// and finite, ordered spread thresholds, a curve of finite points in rising x.
bool ValidateClothBurnSettings(const ClothBurnSettings& burn, const ClothModelDef& model, const char** why);

}  // namespace zyn
