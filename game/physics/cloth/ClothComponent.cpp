/*
 * Builds a cloth's pieces from the model definition, switches them between configurations, and
 * moves their particles to and from the skeleton. Init checks the definitions, allocates the
 * pieces, then selects the default configuration, which activates pieces and gives them poses,
 * colliders and parameters. Once stepped, the particles are copied over their bones' matrices by
 * WriteBack. Jobs use the piece arrays while jobInFlight is set, so destruction waits for them and
 * a configuration switch is put off. A null model marks a component that failed to initialise, and
 * the configuration and write-back methods then do nothing.
 */
#include "game/physics/cloth/ClothComponent.h"

#include <cfloat>
#include <cstring>

#include "engine/instance/Instance.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothMath.h"
#include "game/physics/cloth/ClothParts.h"

namespace zyn {
namespace {

constexpr Vector3 kClothIdentityRows[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

// The offset is in the bone's space; w is 1 so that the bone's translation is applied as well as
// its rotation.
Vector3 WeightedPoint(const ClothBoneWeight& weight, const Matrix& bone, float sign) {
  return TransformPoint(Vector3{sign * weight.offset[0], sign * weight.offset[1], sign * weight.offset[2], 1.0f}, bone);
}

}  // namespace

ClothComponent::~ClothComponent() {
  // However the component goes (its array's removal or the instance's), its jobs own the piece
  // arrays until they finish, and the schedule must not keep it.
  if (jobInFlight) WaitForClothJobs();
  DropClothScheduleEntry(this);
  ReleaseBurn();
  // After a failed Init the count is 0 and the array null, so this loop and the delete below do
  // nothing.
  for (uint32_t i = 0; i < pieceCount_; ++i) {
    pieces_[i].piece.Release();
    delete[] pieces_[i].cache;
    delete[] pieces_[i].neighbours;
  }
  delete[] pieces_;
}

bool ClothComponent::Init(Instance* ownerInstance, const ClothData* clothData, const char** why) {
  owner = ownerInstance;
  data = clothData;
  // Has to be 0 before SetConfiguration is reached below, which would otherwise only record the
  // request.
  jobInFlight = 0;
  ClothParts& parts = ClothPartsSlot().Get();
  model = parts.ModelCloth(*owner);
  uint32_t boneCount = 0;
  parts.SkeletonMatrices(*owner, false, &boneCount);
  const char* fault = model == nullptr ? "cloth: the model has no cloth definition"
                      : data == nullptr ? "cloth: no cloth data"
                                        : nullptr;
  // The order matters: the validators dereference the model and data, so they run only when the
  // null checks found no fault. Each one reports through the same fault pointer.
  if (fault != nullptr || !ValidateClothModelDef(*model, boneCount, &fault) || !ValidateClothData(*data, *model, &fault)) {
    if (why != nullptr) *why = fault;
    model = nullptr;
    return false;
  }
  burnSettings = data->burnSettingsIndex >= 0 ? &data->burnSettings.Get()[data->burnSettingsIndex] : nullptr;
  pieceCount_ = model->pieceCount;
  pieces_ = new ClothPieceState[pieceCount_ > 0 ? pieceCount_ : 1];
  for (uint32_t p = 0; p < pieceCount_; ++p) {
    const ClothPieceDef& def = PieceDef(p);
    ClothPieceState& state = pieces_[p];
    state.piece.Init(def, static_cast<int16_t>(p));
    const uint32_t n = def.particleCount > 0 ? def.particleCount : 1;
    state.cache = new ClothOrientationCache[n]();
    state.neighbours = new int16_t[n][2];
    for (uint32_t i = 0; i < def.particleCount; ++i) FillClothOrientationCache(def.particles.Get()[i], &state.cache[i]);
    uint32_t count = 0;
    const Matrix* bones = parts.SkeletonMatrices(*owner, false, &count);
    Vector3 root{0.0f, 0.0f, 0.0f, 1.0f};
    // Starting place for the particles: the root bone, or the origin without a valid one.
    // ResetPiece replaces it for active pieces, but leaves it standing when the instance's
    // transform is not ready or a particle's bone cannot be resolved.
    if (def.rootBone >= 0 && static_cast<uint32_t>(def.rootBone) < count) root = bones[def.rootBone].GetTranslation();
    for (uint32_t i = 0; i < def.particleCount; ++i) {
      ClothParticle& particle = state.piece.particles[i];
      std::memcpy(particle.rows, kClothIdentityRows, sizeof kClothIdentityRows);
      particle.position = root;
    }
    state.piece.SetUpLevels(def);
    state.piece.ResetEdges();
    SetUpNeighbours(state, def);
  }
  // Of the earlier flags only kClothSkipUpdate survives a new Init.
  flags = static_cast<uint8_t>(kClothNeedsSimulation | (flags & kClothSkipUpdate));
  settleTimer = 0.0f;
  SetConfiguration(kClothDefaultConfiguration);
  ResetToPose();
  return true;
}

// Chooses, for WriteNormals, two neighbours of the upper particle of each edge that joins adjacent
// levels. If particle 5 on level 2 has edges to 2 on level 1 and then to 4 and 6 on its own level,
// it gets {2, 6}. A later edge down from the same particle overwrites the earlier choice. The
// search is quadratic in the edge count and runs once per piece, from Init.
void ClothComponent::SetUpNeighbours(ClothPieceState& state, const ClothPieceDef& def) {
  const ClothParticleDef* particles = def.particles.Get();
  const ClothEdgeDef* edges = def.edges.Get();
  for (uint32_t i = 0; i < def.particleCount; ++i) state.neighbours[i][0] = state.neighbours[i][1] = -1;
  for (uint32_t e = 0; e < def.edgeCount; ++e) {
    const uint16_t a = edges[e].a;
    const uint16_t b = edges[e].b;
    const int32_t gap = static_cast<int32_t>(particles[a].level) - static_cast<int32_t>(particles[b].level);
    // Edges within a level, or that skip levels, give no downward neighbour.
    if (gap != 1 && gap != -1) continue;
    const uint16_t higher = gap > 0 ? a : b;
    const uint16_t lower = gap > 0 ? b : a;
    int16_t sideways = -1;  // the other end of an edge of `higher` within its level: the last wins
    int16_t anyOther = -1;  // else the other end of the first other edge touching it
    for (uint32_t o = 0; o < def.edgeCount; ++o) {
      if (o == e || (edges[o].a != higher && edges[o].b != higher)) continue;
      const uint16_t other = edges[o].a == higher ? edges[o].b : edges[o].a;
      if (particles[other].level == particles[higher].level) sideways = static_cast<int16_t>(other);
      if (anyOther < 0) anyOther = static_cast<int16_t>(other);
    }
    state.neighbours[higher][0] = static_cast<int16_t>(lower);
    // Stays -1 when the particle has no other edge, and WriteNormals then passes it over.
    state.neighbours[higher][1] = sideways >= 0 ? sideways : anyOther;
  }
}

const ClothConfiguration* ClothComponent::CurrentConfiguration() const {
  if (model == nullptr || configuration < 0) return nullptr;
  return &data->configurations.Get()[configuration];
}

// Switches in two passes: the pieces active so far are marked with full blend, then those listed
// by the new configuration are reset and have the blend removed. An active piece that is not
// listed therefore stays active with blend weight 1.
void ClothComponent::SetConfiguration(int32_t index) {
  if (model == nullptr) return;
  // The switch would free colliders and rewrite particles that the job is using. Only the latest
  // request is remembered.
  if (jobInFlight) {
    hasPending = true;
    pendingConfiguration = index;
    return;
  }
  hasPending = false;
  if (index == kClothDefaultConfiguration) index = data->defaultConfiguration;
  // Runs after the default has been resolved, so the data's own default is checked too. With 3
  // configurations, -1 to 2 pass; 3 or -5 leaves the current one in place.
  if (index < kClothNoConfiguration || (index >= 0 && static_cast<uint32_t>(index) >= data->configurationCount)) {
    return;  // not a configuration of this cloth
  }
  for (uint32_t p = 0; p < pieceCount_; ++p) {
    ClothPiece& piece = pieces_[p].piece;
    if ((piece.flags & kClothPieceActive) == 0) continue;
    piece.blend = 1;
    piece.blendWeight = 1.0f;
  }
  configuration = index;
  const ClothConfiguration* config = CurrentConfiguration();
  // With kClothNoConfiguration the work ends here, after the active pieces were given full blend.
  if (config == nullptr) return;
  for (uint32_t s = 0; s < config->count; ++s) {
    const ClothParams& params = data->paramSets.Get()[config->paramSets.Get()[s]];
    for (uint32_t i = 0; i < params.pieceCount; ++i) {
      const uint32_t p = params.pieces.Get()[i];
      ClothPiece& piece = pieces_[p].piece;
      piece.flags |= kClothPieceActive;
      ResetPiece(p);
      piece.blend = 0;
      piece.blendWeight = 0.0f;
      // Replaces the piece's colliders, so a piece named by several parameter sets ends up with
      // those of the last.
      BuildColliders(p, params);
      piece.ApplyParams(params);
    }
  }
}

ClothComponent* ClothComponent::SetFlag(bool on, uint32_t bit) {
  // The bit wraps at 32, so bit 33 gives mask 2. Working on the unsigned word keeps bit 31 well
  // defined; setting it makes control negative.
  const uint32_t mask = 1u << (bit % 32u);
  const uint32_t word = static_cast<uint32_t>(control);
  control = static_cast<int32_t>(on ? word | mask : word & ~mask);
  return this;
}

// Rebuilds the piece's collider array in two passes, one to count and one to fill, so the
// allocation fits exactly. It frees the old array at once, so no job may be reading it;
// SetConfiguration sees to that.
void ClothComponent::BuildColliders(uint32_t p, const ClothParams& params) {
  ClothPiece& piece = pieces_[p].piece;
  delete[] piece.colliders;
  piece.colliders = nullptr;
  piece.colliderCount = 0;
  // Shared by both passes: if they filtered differently, the fill could run past the allocation.
  const auto usable = [](const ClothColliderDef& def) { return def.type <= kClothTwoPlanes; };
  uint32_t count = 0;
  for (uint32_t s = 0; s < params.colliderSetCount; ++s) {
    const int32_t set = params.colliderSets.Get()[s];
    // A negative entry names no collider set and is skipped in both passes.
    if (set < 0) continue;
    const ClothColliderSet& defs = data->colliderSets.Get()[set];
    for (uint32_t c = 0; c < defs.count; ++c) count += usable(defs.colliders.Get()[c]) ? 1 : 0;
  }
  if (count == 0) return;
  piece.colliders = new ClothCollider[count]();
  for (uint32_t s = 0; s < params.colliderSetCount; ++s) {
    const int32_t set = params.colliderSets.Get()[s];
    if (set < 0) continue;
    const ClothColliderSet& defs = data->colliderSets.Get()[set];
    for (uint32_t c = 0; c < defs.count; ++c) {
      const ClothColliderDef& def = defs.colliders.Get()[c];
      if (!usable(def)) continue;
      ClothCollider& collider = piece.colliders[piece.colliderCount++];
      collider.type = def.type;
      collider.mode = def.mode;
      collider.markerA = def.a;
      collider.markerB = def.b;
      if (def.type == kClothSphere || def.type == kClothCapsule) collider.radius = def.radius;
    }
  }
}

// Puts the particles of a piece on the skinned pose, at rest and with identity orientation.
// Nothing changes while the transform is not ready.
void ClothComponent::ResetPiece(uint32_t p) {
  ClothParts& parts = ClothPartsSlot().Get();
  if (!parts.TransformReady(*owner)) return;
  uint32_t count = 0;
  const Matrix* bones = parts.SkeletonMatrices(*owner, false, &count);
  const ClothPieceDef& def = PieceDef(p);
  ClothPiece& piece = pieces_[p].piece;
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    const ClothParticleDef& source = def.particles.Get()[i];
    ClothParticle& particle = piece.particles[i];
    particle.velocity = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    std::memcpy(particle.rows, kClothIdentityRows, sizeof kClothIdentityRows);
    if (source.weightCount > 0) {
      Vector3 sum{0.0f, 0.0f, 0.0f, 0.0f};
      for (uint32_t w = 0; w < source.weightCount; ++w) {
        const ClothBoneWeight& weight = source.weights.Get()[w];
        // A plain weighted sum: bones that place the point at x 2 and 4 with weights 0.25 and 0.75
        // give 3.5. The result is not divided by the total weight, so a bone outside the skeleton
        // simply loses its share.
        if (weight.bone < count) sum = cloth::AddScaled(sum, WeightedPoint(weight, bones[weight.bone], 1.0f), weight.weight);
      }
      particle.position = Vector3{sum.x, sum.y, sum.z, particle.position.w};
      continue;
    }
    Vector3 bind;
    uint32_t driver = 0;
    // A particle without weights takes its own bone's bind position, carried by the driver bone.
    // If that fails it keeps its position, though its velocity and rows have been reset already.
    if (parts.BindPosition(*owner, source.bone, &bind, &driver) && driver < count) {
      const Vector3 world = TransformPoint(Vector3{bind.x, bind.y, bind.z, 1.0f}, bones[driver]);
      particle.position = Vector3{world.x, world.y, world.z, particle.position.w};
    }
  }
}

void ClothComponent::ResetToPose() {
  for (uint32_t p = 0; p < pieceCount_; ++p) {
    if (pieces_[p].piece.flags & kClothPieceActive) ResetPiece(p);
  }
  WriteBack();
}

void ClothComponent::WriteBack() {
  // Returning here leaves kClothScheduled set, so the request for normals waits for a later
  // write-back.
  if ((flags & kClothPosed) == 0 || model == nullptr) return;
  ClothParts& parts = ClothPartsSlot().Get();
  parts.MarkDrawableDirty(*owner);
  uint32_t count = 0;
  Matrix* bones = parts.SkeletonMatrices(*owner, false, &count);
  for (uint32_t p = 0; p < pieceCount_; ++p) {
    const ClothPiece& piece = pieces_[p].piece;
    if ((piece.flags & kClothPieceActive) == 0) continue;
    const ClothPieceDef& def = PieceDef(p);
    for (uint32_t i = 0; i < piece.particleCount; ++i) {
      const uint32_t bone = def.particles.Get()[i].bone;
      // Copies the first sizeof(Matrix) bytes of the particle, so the start of ClothParticle must
      // keep the layout of a Matrix: a field inserted there would end up in the skeleton.
      if (bones != nullptr && bone < count) std::memcpy(&bones[bone], &piece.particles[i], sizeof(Matrix));
    }
  }
  if (flags & kClothScheduled) {
    for (uint32_t p = 0; p < pieceCount_; ++p) {
      const ClothPiece& piece = pieces_[p].piece;
      if ((piece.flags & kClothPieceActive) != 0 && (piece.flags & kClothPieceEdgeWind) == 0) WriteNormals(pieces_[p]);
    }
  }
  // Cleared so that one scheduling pays for normals once; a second write-back in a row copies only
  // the matrices.
  flags &= static_cast<uint8_t>(~kClothScheduled);
}

// The normal is the cross product of the directions to the lower and the side neighbour. With
// lower at (0, -1, 0) and side at (1, 0, 0) from the particle it is (0, 0, 1); swapping the two
// would flip it. Particles without both neighbours keep the normal they had.
void ClothComponent::WriteNormals(ClothPieceState& state) {
  ClothPiece& piece = state.piece;
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    const int16_t lower = state.neighbours[i][0];
    const int16_t side = state.neighbours[i][1];
    if (lower < 0 || side < 0) continue;
    ClothParticle& particle = piece.particles[i];
    Vector3 normal = Cross(cloth::Sub(piece.particles[lower].position, particle.position),
                           cloth::Sub(piece.particles[side].position, particle.position));
    if (normal.IsNormalizable()) {
      normal.w = 0.0f;
      normal.Normalize();
    } else {
      // Neighbours in line with the particle, or coinciding with it, span no plane, so a fixed
      // direction stands in.
      normal = Vector3{0.0f, 0.0f, 1.0f, 0.0f};
    }
    particle.normal = normal;
  }
}

// Shifts pinned and free particles alike, which keeps the shape of the cloth. It writes the
// particles directly and does not wait, so call it when no job of this component is running.
void ClothComponent::Teleport(const Vector3& offset) {
  flags |= kClothTeleported;
  for (uint32_t p = 0; p < pieceCount_; ++p) {
    ClothPiece& piece = pieces_[p].piece;
    if ((piece.flags & kClothPieceActive) == 0) continue;
    for (uint32_t i = 0; i < piece.particleCount; ++i) {
      ClothParticle& particle = piece.particles[i];
      particle.position = Vector3{particle.position.x + offset.x, particle.position.y + offset.y,
                                  particle.position.z + offset.z, particle.position.w};
      particle.velocity = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    }
  }
}

int32_t ClothComponent::FindNearestParticle(uint32_t p, const Vector3& point) const {
  if (p >= pieceCount_) return -1;
  const ClothPiece& piece = pieces_[p].piece;
  int32_t nearest = -1;
  float best = FLT_MAX;
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    const float d = cloth::Sub(piece.particles[i].position, point).LengthSquared();
    // The first particle is taken whatever its distance, so a piece with particles yields an
    // index; the strict comparison keeps the earlier of two equals.
    if (nearest < 0 || d < best) {
      nearest = static_cast<int32_t>(i);
      best = d;
    }
  }
  return nearest;
}

// Steps and writes the result once on each side of a buffer swap, so both sets of matrices receive
// the new pose. Either path swaps twice in total: refresh puts one swap before the step, otherwise
// it comes at the end.
void ClothComponent::StepImmediately(bool refresh) {
  ClothParts& parts = ClothPartsSlot().Get();
  flags |= kClothForcedStep;
  if (refresh) parts.SwapMatrixBuffers(*owner);
  Update(1.0f);
  // Update only submits the piece jobs, so the particles must not be read before this returns. It
  // waits for the other cloth's jobs as well.
  WaitForClothJobs();
  WriteBack();
  parts.SwapMatrixBuffers(*owner);
  WriteBack();
  if (!refresh) parts.SwapMatrixBuffers(*owner);
  flags &= static_cast<uint8_t>(~kClothForcedStep);
}

}  // namespace zyn
