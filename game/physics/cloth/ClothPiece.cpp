/*
 * Builds a piece's arrays from its definition and derives the constants its particles and edges
 * need. Init sets creation values and ApplyParams lays a parameter set over them; both finish
 * through ResetEdges and UpdateEdgeMasses, which read the compression, mass scale and inverse
 * masses, so those have to be set first. FillClothOrientationCache stands apart and rearranges a
 * particle's incident vectors into the columns that the fit mode reads.
 */
#include "game/physics/cloth/ClothPiece.h"

#include <cstring>

namespace zyn {

void ClothPiece::Init(const ClothPieceDef& def, int16_t pieceIndex) {
  // Must come before the memset, which would wipe the only pointers to the old arrays.
  Release();
  // Clears the active flag too, so UpdateOrientations does nothing until that bit is set.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  index = pieceIndex;
  // Borrowed from the definition, which must outlive the piece; Release therefore leaves it alone.
  edgeDefs = def.edges.Get();
  particleCount = def.particleCount;
  edgeCount = def.edgeCount;
  particles = new ClothParticle[particleCount > 0 ? particleCount : 1]();
  levelOrder = new uint16_t[particleCount > 0 ? particleCount : 1]();
  parents = new int16_t[particleCount > 0 ? particleCount : 1]();
  edges = new ClothEdge[edgeCount > 0 ? edgeCount : 1]();
  gravity = kClothDefaultGravity;
  softness = 0.5f;
  massScale = 1.0f;
  velocityIterations = positionIterations = substepMultiplier = substepCount = 1;
  timeScale = 1.0f;
  reference = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
  for (uint32_t i = 0; i < particleCount; ++i) {
    const ClothParticleDef& source = def.particles.Get()[i];
    ClothParticle& particle = particles[i];
    particle.position = Vector3{source.rest[0], source.rest[1], source.rest[2], source.rest[3]};
    particle.inverseMass = source.pinned != 0 ? 0.0f : 1.0f;
    particle.pinned = source.pinned != 0 ? 1 : 0;
    uint32_t touching = 0;
    // An edge counts at either end, so a particle with 4 edges gets a share of 0.25; one with none
    // gets 0 instead of a division by zero.
    for (uint32_t e = 0; e < edgeCount; ++e) touching += (edgeDefs[e].a == i) + (edgeDefs[e].b == i);
    particle.edgeShare = touching > 0 ? 1.0f / static_cast<float>(touching) : 0.0f;
  }
  // Compression is still zero here, so all minimum lengths are zero until ApplyParams supplies
  // one.
  ResetEdges();
}

void ClothPiece::Release() {
  delete[] particles;
  delete[] levelOrder;
  delete[] parents;
  delete[] edges;
  delete[] colliders;
  particles = nullptr;
  levelOrder = nullptr;
  parents = nullptr;
  edges = nullptr;
  colliders = nullptr;
}

void ClothPiece::ApplyParams(const ClothParams& params) {
  constexpr float kHundredth = 0.01f;
  // The data's g in the units of the game's frames: -g x 100 x 3.1605 / 30 / 30.
  gravity = -params.gravity * 100.0f * 3.1605f / 30.0f / 30.0f;
  damping = params.damping;
  velocityIterations = params.velocityIterations;
  positionIterations = params.positionIterations;
  substepMultiplier = params.substepMultiplier;
  windScale = params.windScale;
  posePull = params.posePull;
  orientationMode = params.orientationMode;
  // A stored 15 becomes a tolerance of 0.15.
  stretchPinned = static_cast<float>(params.stretchPinnedHundredths) * kHundredth;
  stretchFree = static_cast<float>(params.stretchFreeHundredths) * kHundredth;
  compression = static_cast<float>(params.compressionHundredths) * kHundredth;
  massScale = params.massScale;
  timeScale = params.timeScale;
  UpdateEdgeMasses();
  // Only the wind bit changes, so the active and burnt bits survive a change of parameters.
  flags = params.edgeWind != 0 ? (flags | kClothPieceEdgeWind) : (flags & ~kClothPieceEdgeWind);
  ResetEdges();
}

void ClothPiece::ResetEdges() {
  for (uint32_t e = 0; e < edgeCount; ++e) {
    ClothEdge& edge = edges[e];
    edge.direction = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    edge.bias = 0.0f;
    edge.accumulated = 0.0f;
    edge.lower = edge.upper = 0.0f;
    edge.restLength = edgeDefs[e].restLength;
    edge.minLength = edge.restLength * compression;
  }
  UpdateEdgeMasses();
}

void ClothPiece::UpdateEdgeMasses() {
  for (uint32_t e = 0; e < edgeCount; ++e) {
    ClothEdge& edge = edges[e];
    edge.minLength = edge.restLength * compression;
    // A pinned end adds nothing to the sum. At mass scale 1, two ends of inverse mass 1 give 1 / 2
    // = 0.5, and one such end with a pinned one gives 1. Two pinned ends sum to zero and take the
    // fallback of 1, which avoids dividing by zero.
    const float sum = (particles[edgeDefs[e].a].inverseMass + particles[edgeDefs[e].b].inverseMass) / massScale;
    edge.effectiveMass = sum > 0.0f ? 1.0f / sum : 1.0f;
  }
}

void FillClothOrientationCache(const ClothParticleDef& def, ClothOrientationCache* cache) {
  std::memset(static_cast<void*>(cache), 0, sizeof *cache);
  const uint32_t count = ClothIncidentCount(def);
  // An empty or oversized list leaves the count at zero, which makes Fit skip the particle.
  if (count == 0 || count > kMaxClothIncidentVectors) return;
  const ClothIncidentEntry* entries = def.incident.Get() + 1;
  for (uint32_t j = 0; j < count; ++j) {
    // Vector 5 goes to column 1 of the second matrix, with x, y and z down the rows, the layout
    // CacheVector reads back.
    Matrix& m = cache->vectors[j / 4];
    m.m[0][j % 4] = entries[j].x;
    m.m[1][j % 4] = entries[j].y;
    m.m[2][j % 4] = entries[j].z;
  }
  cache->count = static_cast<uint16_t>(count);
}

}  // namespace zyn
