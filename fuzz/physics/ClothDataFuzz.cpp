// Cloth data and the model's cloth definition: pieces, particles (with bone weights and
// incident-edge lists), edges, configurations, parameter sets, collider sets and burn settings
// laid out from the input with their address words pointing at blocks of the input's bytes.
// Whatever the two checks accept must run through the cloth component without a fault.
//
// Input: the piece count byte, per piece its 20-byte definition then its particles (48 bytes,
// a weight block of 8 records and an incident block of 9 entries each) and edges (8 bytes);
// then the 64-byte cloth data with its tables (counts taken modulo small sizes), then the
// operations of the run (a byte and a float each).
#include <cstdint>
#include <cstring>

#include "fuzz/physics/ClothFuzz.h"
#include "game/physics/cloth/ClothDefs.h"

namespace {

constexpr size_t kArena = 4u << 20;
constexpr uint32_t kMaxPiecesHere = 3;
constexpr uint32_t kTableWrap = 5;
constexpr uint32_t kListWrap = 9;

template <class T>
T* Take(fuzz::LowArena& arena, uint32_t count) {
  return static_cast<T*>(arena.Take(sizeof(T) * (count > 0 ? count : 1)));
}

bool ReadModel(fuzz::LowArena& arena, fuzz::Input& in, zyn::ClothModelDef* model) {
  const uint32_t pieceCount = in.Get<uint8_t>() % (kMaxPiecesHere + 1);
  auto* pieces = Take<zyn::ClothPieceDef>(arena, pieceCount);
  if (pieces == nullptr) return false;
  model->pieces = pieces;
  model->pieceCount = static_cast<uint16_t>(pieceCount);
  for (uint32_t p = 0; p < pieceCount; ++p) {
    zyn::ClothPieceDef& piece = pieces[p];
    in.Bytes(&piece, sizeof piece);
    // Blocks as large as the counts say, or none past the caps (the check refuses those first).
    const uint32_t particles = piece.particleCount <= zyn::kMaxClothParticles ? piece.particleCount : 0;
    const uint32_t edges = piece.edgeCount <= zyn::kMaxClothEdges ? piece.edgeCount : 0;
    auto* particleDefs = Take<zyn::ClothParticleDef>(arena, particles);
    auto* edgeDefs = Take<zyn::ClothEdgeDef>(arena, edges);
    if (particleDefs == nullptr || edgeDefs == nullptr) return false;
    piece.particles = particleDefs;
    piece.edges = edgeDefs;
    for (uint32_t i = 0; i < particles; ++i) {
      zyn::ClothParticleDef& particle = particleDefs[i];
      in.Bytes(&particle, sizeof particle);
      const uint8_t links = in.Get<uint8_t>();
      auto* weights = Take<zyn::ClothBoneWeight>(arena, zyn::kMaxClothBoneWeights);
      auto* incident = Take<zyn::ClothIncidentEntry>(arena, zyn::kMaxClothIncidentVectors + 1);
      if (weights == nullptr || incident == nullptr) return false;
      in.Bytes(weights, sizeof(zyn::ClothBoneWeight) * (links & 1 ? 2 : 0));
      in.Bytes(incident, sizeof(zyn::ClothIncidentEntry) * (links & 2 ? 3 : 0));
      particle.weights = links & 4 ? weights : nullptr;
      particle.incident = links & 8 ? incident : nullptr;
    }
    in.Bytes(edgeDefs, sizeof(zyn::ClothEdgeDef) * edges);
  }
  return true;
}

bool ReadData(fuzz::LowArena& arena, fuzz::Input& in, zyn::ClothData* data) {
  in.Bytes(data, sizeof *data);
  data->configurationCount %= kTableWrap;
  data->paramSetCount %= kTableWrap;
  data->colliderSetCount %= kTableWrap;
  data->burnSettingsCount %= kTableWrap;
  auto* configurations = Take<zyn::ClothConfiguration>(arena, data->configurationCount);
  auto* params = Take<zyn::ClothParams>(arena, data->paramSetCount);
  auto* sets = Take<zyn::ClothColliderSet>(arena, data->colliderSetCount);
  auto* burns = Take<zyn::ClothBurnSettings>(arena, data->burnSettingsCount);
  if (configurations == nullptr || params == nullptr || sets == nullptr || burns == nullptr) return false;
  data->configurations = configurations;
  data->paramSets = params;
  data->colliderSets = sets;
  data->burnSettings = burns;
  for (uint32_t i = 0; i < data->configurationCount; ++i) {
    configurations[i].count = in.Get<uint8_t>() % kListWrap;
    auto* list = Take<int32_t>(arena, configurations[i].count);
    if (list == nullptr) return false;
    for (uint32_t k = 0; k < configurations[i].count; ++k) list[k] = in.Get<int8_t>();
    configurations[i].paramSets = list;
  }
  for (uint32_t i = 0; i < data->paramSetCount; ++i) {
    zyn::ClothParams& set = params[i];
    in.Bytes(&set, sizeof set);
    set.pieceCount %= kListWrap;
    set.colliderSetCount %= kListWrap;
    auto* pieces = Take<uint8_t>(arena, set.pieceCount);
    auto* colliderSets = Take<int32_t>(arena, set.colliderSetCount);
    if (pieces == nullptr || colliderSets == nullptr) return false;
    in.Bytes(pieces, set.pieceCount);
    for (uint32_t k = 0; k < set.colliderSetCount; ++k) colliderSets[k] = in.Get<int8_t>();
    set.pieces = pieces;
    set.colliderSets = colliderSets;
  }
  for (uint32_t i = 0; i < data->colliderSetCount; ++i) {
    sets[i].count = in.Get<uint8_t>() % (zyn::kMaxClothColliders + 4);
    auto* defs = Take<zyn::ClothColliderDef>(arena, sets[i].count);
    if (defs == nullptr) return false;
    in.Bytes(defs, sizeof(zyn::ClothColliderDef) * sets[i].count);
    sets[i].colliders = defs;
  }
  for (uint32_t i = 0; i < data->burnSettingsCount; ++i) {
    zyn::ClothBurnSettings& burn = burns[i];
    in.Bytes(&burn, sizeof burn);
    const uint32_t rows = burn.rowCount <= kMaxPiecesHere ? burn.rowCount : 0;
    auto* rowPieces = Take<int32_t>(arena, rows);
    auto* curve = Take<zyn::ClothCurve>(arena, 1);
    if (rowPieces == nullptr || curve == nullptr) return false;
    for (uint32_t k = 0; k < rows; ++k) rowPieces[k] = in.Get<int8_t>();
    curve->count = in.Get<uint8_t>() % (zyn::kMaxClothCurvePoints + 4);
    auto* points = Take<zyn::ClothCurvePoint>(arena, curve->count);
    if (points == nullptr) return false;
    in.Bytes(points, sizeof(zyn::ClothCurvePoint) * curve->count);
    curve->points = points;
    burn.rowPieces = rowPieces;
    burn.curve = curve;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static fuzz::LowArena arena(kArena);
  arena.Reset();
  fuzz::Input in(bytes, size);
  auto* model = Take<zyn::ClothModelDef>(arena, 1);
  auto* data = Take<zyn::ClothData>(arena, 1);
  if (!ReadModel(arena, in, model) || !ReadData(arena, in, data)) return 0;
  const char* why = nullptr;
  if (!zyn::ValidateClothModelDef(*model, fuzz::kFuzzBones, &why)) {
    if (why == nullptr) __builtin_trap();
    return 0;
  }
  if (!zyn::ValidateClothData(*data, *model, &why)) {
    if (why == nullptr) __builtin_trap();
    return 0;
  }
  fuzz::RunCloth(model, data, in);
  return 0;
}
