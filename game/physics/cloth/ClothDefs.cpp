/*
 * Checks stored cloth data before use, walking from each table to the entries it refers to and
 * stopping at the first failure. The checks change nothing and share no state; a failure travels
 * up as false, with a static text left in *why, which must therefore point to a valid slot. Counts
 * and array pointers are tested before the loops that read through them, so the order of the tests
 * matters. The model's pieces and the tuning data are checked by separate entry points, and the
 * tuning checks need only the model's piece count.
 */
#include "game/physics/cloth/ClothDefs.h"

#include <cmath>
#include <cstring>

namespace zyn {
namespace {

bool Fail(const char** why, const char* text) {
  *why = text;
  return false;
}

bool FiniteAll(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// Relies on ValidatePiece having checked the piece's edge array first, because it reads edges
// through it. A particle without a list passes.
bool ValidateIncidentList(const ClothParticleDef& particle, uint32_t index, const ClothPieceDef& piece,
                          const char** why) {
  if (particle.incident.Get() == nullptr) return true;
  const uint32_t count = ClothIncidentCount(particle);
  // The count is even because each edge direction is paired with a cross product. With a count of
  // 6, the first three vectors are edges and the last three are cross products.
  if (count > kMaxClothIncidentVectors || count % 2 != 0) return Fail(why, "cloth: bad incident-edge count");
  const ClothIncidentEntry* entries = particle.incident.Get() + 1;
  for (uint32_t i = 0; i < count; ++i) {
    if (!FiniteAll(&entries[i].x, 3)) return Fail(why, "cloth: incident vector not finite");
  }
  // Only the first half carries edge indices, but the loop above covers every vector.
  for (uint32_t i = 0; i < count / 2; ++i) {
    const float edge = entries[i].edge;
    // Written as a negated range so that NaN fails too. It must come before the cast below, since
    // converting a float outside the integer's range is undefined. With 10 edges, 0 to 9 pass and
    // 10 fails.
    if (!(edge >= 0.0f && edge < static_cast<float>(piece.edgeCount))) {
      return Fail(why, "cloth: incident edge index outside the piece");
    }
    const ClothEdgeDef& e = piece.edges.Get()[static_cast<uint32_t>(edge)];
    if (e.a != index && e.b != index) return Fail(why, "cloth: incident edge does not touch its particle");
  }
  return true;
}

// Tests sizes and pointers, then edges, then particles, as the incident lists of the particles
// refer back to the edges. A piece with no particles and no edges may have null arrays but still
// needs a level.
bool ValidatePiece(const ClothPieceDef& piece, uint32_t boneCount, const char** why) {
  if (piece.particleCount > kMaxClothParticles || piece.edgeCount > kMaxClothEdges) {
    return Fail(why, "cloth: piece too large");
  }
  if ((piece.particleCount > 0 && piece.particles.Get() == nullptr) ||
      (piece.edgeCount > 0 && piece.edges.Get() == nullptr)) {
    return Fail(why, "cloth: piece without its arrays");
  }
  if (piece.levelCount == 0) return Fail(why, "cloth: piece without levels");
  for (uint32_t i = 0; i < piece.edgeCount; ++i) {
    const ClothEdgeDef& edge = piece.edges.Get()[i];
    // The ends are unsigned, so one upper bound is enough: with 4 particles, 0 to 3 pass.
    if (edge.a >= piece.particleCount || edge.b >= piece.particleCount) {
      return Fail(why, "cloth: edge end outside the piece");
    }
    if (!std::isfinite(edge.restLength)) return Fail(why, "cloth: edge length not finite");
  }
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    const ClothParticleDef& particle = piece.particles.Get()[i];
    // The matrix a particle drives and the bones it is weighted to share one limit, so boneCount
    // has to cover both kinds.
    if (particle.bone >= boneCount) return Fail(why, "cloth: particle bone outside the skeleton");
    if (particle.level >= piece.levelCount) return Fail(why, "cloth: particle level outside the levels");
    if (!FiniteAll(particle.rest, 3)) return Fail(why, "cloth: rest position not finite");
    if (particle.weightCount > kMaxClothBoneWeights) return Fail(why, "cloth: too many bone weights");
    // Zero weights with a null array is valid; UpdatePinnedParticles passes over such particles.
    if (particle.weightCount > 0 && particle.weights.Get() == nullptr) {
      return Fail(why, "cloth: bone weights without their array");
    }
    for (uint32_t w = 0; w < particle.weightCount; ++w) {
      const ClothBoneWeight& weight = particle.weights.Get()[w];
      if (weight.bone >= boneCount) return Fail(why, "cloth: weight bone outside the skeleton");
      if (!FiniteAll(weight.offset, 3) || !std::isfinite(weight.weight)) {
        return Fail(why, "cloth: bone weight not finite");
      }
    }
    if (!ValidateIncidentList(particle, i, piece, why)) return false;
  }
  return true;
}

bool ValidateParams(const ClothParams& params, const ClothData& data, const ClothModelDef& model,
                    const char** why) {
  if (params.velocityIterations > kMaxClothIterations || params.positionIterations > kMaxClothIterations ||
      params.substepMultiplier > kMaxClothSubstepMultiplier) {
    return Fail(why, "cloth: iterations or substeps above the cap");
  }
  // The limit is the last enumerator, so a mode added after kChain is rejected until this line
  // names it.
  if (params.orientationMode > static_cast<uint32_t>(ClothOrientationMode::kChain)) {
    return Fail(why, "cloth: unknown orientation mode");
  }
  const float values[] = {params.gravity, params.damping, params.windScale, params.posePull};
  if (!FiniteAll(values, 4)) return Fail(why, "cloth: parameter not finite");
  // The negated comparisons catch NaN and isfinite catches infinity. Mass scale must be above 0,
  // but a time scale of 0 is accepted and gives the piece a stepTime of 0.
  if (!(params.massScale > 0.0f) || !std::isfinite(params.massScale) || !(params.timeScale >= 0.0f) ||
      !std::isfinite(params.timeScale)) {
    return Fail(why, "cloth: mass or time scale not positive");
  }
  if (params.pieceCount > 0 && params.pieces.Get() == nullptr) return Fail(why, "cloth: piece list missing");
  for (uint32_t i = 0; i < params.pieceCount; ++i) {
    if (params.pieces.Get()[i] >= model.pieceCount) return Fail(why, "cloth: piece index outside the model");
  }
  if (params.colliderSetCount > 0 && params.colliderSets.Get() == nullptr) {
    return Fail(why, "cloth: collider-set list missing");
  }
  for (uint32_t i = 0; i < params.colliderSetCount; ++i) {
    const int32_t set = params.colliderSets.Get()[i];
    // Here -1 is a legal entry meaning skip. With 3 collider sets, -1 to 2 pass, while -2 and 3
    // fail.
    if (set < -1 || (set >= 0 && static_cast<uint32_t>(set) >= data.colliderSetCount)) {
      return Fail(why, "cloth: collider-set index outside the table");
    }
  }
  return true;
}

bool ValidateColliderSets(const ClothData& data, const char** why) {
  if (data.colliderSetCount > 0 && data.colliderSets.Get() == nullptr) {
    return Fail(why, "cloth: collider sets missing");
  }
  for (uint32_t i = 0; i < data.colliderSetCount; ++i) {
    const ClothColliderSet& set = data.colliderSets.Get()[i];
    // The cap applies to each set on its own, and is tested before the colliders are read.
    if (set.count > kMaxClothColliders) return Fail(why, "cloth: too many colliders in a set");
    if (set.count > 0 && set.colliders.Get() == nullptr) return Fail(why, "cloth: collider set without colliders");
    for (uint32_t c = 0; c < set.count; ++c) {
      if (!std::isfinite(set.colliders.Get()[c].radius)) return Fail(why, "cloth: collider radius not finite");
    }
  }
  return true;
}

bool ValidateCurve(const ClothCurve& curve, const char** why) {
  if (curve.count > kMaxClothCurvePoints || (curve.count > 0 && curve.points.Get() == nullptr)) {
    return Fail(why, "cloth: bad burn curve");
  }
  for (uint32_t i = 0; i < curve.count; ++i) {
    const ClothCurvePoint& point = curve.points.Get()[i];
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return Fail(why, "cloth: burn curve not finite");
    // Each x must be strictly above the one before, so neighbouring points always have a gap
    // between them: 0, 0.5, 0.5 fails at the third point. An empty curve passes.
    if (i > 0 && !(point.x > curve.points.Get()[i - 1].x)) return Fail(why, "cloth: burn curve not rising");
  }
  return true;
}

}  // namespace

uint32_t ClothIncidentCount(const ClothParticleDef& particle) {
  if (particle.incident.Get() == nullptr) return 0;
  uint32_t count = 0;
  // The count is an integer kept in the first word of an entry declared as floats. Copying its
  // bytes reads it without converting the value or breaking the aliasing rules.
  std::memcpy(&count, particle.incident.Get(), sizeof(count));
  return count;
}

// A model with no pieces passes, with or without an array.
bool ValidateClothModelDef(const ClothModelDef& model, uint32_t boneCount, const char** why) {
  if (model.pieceCount > kMaxClothPieces) return Fail(why, "cloth: too many pieces");
  if (model.pieceCount > 0 && model.pieces.Get() == nullptr) return Fail(why, "cloth: pieces missing");
  for (uint32_t i = 0; i < model.pieceCount; ++i) {
    if (!ValidatePiece(model.pieces.Get()[i], boneCount, why)) return false;
  }
  return true;
}

bool ValidateClothBoneTable(const ClothBoneBind* bones, uint32_t boneCount, const char** why) {
  if (boneCount > 0 && bones == nullptr) return Fail(why, "cloth: bone table missing");
  for (uint32_t i = 0; i < boneCount; ++i) {
    if (!FiniteAll(bones[i].position, 3)) return Fail(why, "cloth: bind position not finite");
    // A bone may name itself as its driver; only an index past the table fails.
    if (bones[i].drivingBone >= boneCount) return Fail(why, "cloth: driving bone outside the bone table");
  }
  return true;
}

bool ValidateClothBurnSettings(const ClothBurnSettings& burn, const ClothModelDef& model, const char** why) {
  // There can be no more rows than the model has pieces, and zero rows need no array.
  if (burn.rowCount > model.pieceCount || (burn.rowCount > 0 && burn.rowPieces.Get() == nullptr)) {
    return Fail(why, "cloth: bad burn rows");
  }
  for (uint32_t i = 0; i < burn.rowCount; ++i) {
    const int32_t piece = burn.rowPieces.Get()[i];
    // Row pieces are stored signed, so negatives are refused before the unsigned comparison.
    if (piece < 0 || static_cast<uint32_t>(piece) >= model.pieceCount) {
      return Fail(why, "cloth: burn row piece outside the model");
    }
  }
  // Testing only the longest life for infinity is enough, because the shortest is already known to
  // be no greater. Equal lives pass, and NaN fails the negated comparisons.
  if (!(burn.shortestLife > 0.0f) || !(burn.longestLife >= burn.shortestLife) || !std::isfinite(burn.longestLife)) {
    return Fail(why, "cloth: burn lives not above 0");
  }
  if (!std::isfinite(burn.smallestSpread) || !std::isfinite(burn.largestSpread) ||
      burn.largestSpread < burn.smallestSpread) {
    return Fail(why, "cloth: bad spread thresholds");
  }
  // The curve record must exist even if it holds no points, since it is dereferenced next.
  if (burn.curve.Get() == nullptr) return Fail(why, "cloth: burn curve missing");
  return ValidateCurve(*burn.curve.Get(), why);
}

bool ValidateClothData(const ClothData& data, const ClothModelDef& model, const char** why) {
  // Finiteness is tested first because a comparison with NaN is false and would let the pair
  // through. Equal distances pass.
  if (!std::isfinite(data.nearDistance) || !std::isfinite(data.farDistance) || data.farDistance < data.nearDistance) {
    return Fail(why, "cloth: schedule distances not finite or far below near");
  }
  // With an empty table only -1 passes; with two configurations, -1, 0 and 1 do.
  if (data.defaultConfiguration < -1 ||
      (data.defaultConfiguration >= 0 && static_cast<uint32_t>(data.defaultConfiguration) >= data.configurationCount)) {
    return Fail(why, "cloth: default configuration outside the table");
  }
  // Must precede the loops below, which index both tables directly.
  if ((data.configurationCount > 0 && data.configurations.Get() == nullptr) ||
      (data.paramSetCount > 0 && data.paramSets.Get() == nullptr)) {
    return Fail(why, "cloth: tables missing");
  }
  if (!ValidateColliderSets(data, why)) return false;
  for (uint32_t i = 0; i < data.paramSetCount; ++i) {
    if (!ValidateParams(data.paramSets.Get()[i], data, model, why)) return false;
  }
  for (uint32_t i = 0; i < data.configurationCount; ++i) {
    const ClothConfiguration& configuration = data.configurations.Get()[i];
    if (configuration.count > 0 && configuration.paramSets.Get() == nullptr) {
      return Fail(why, "cloth: configuration without its sets");
    }
    for (uint32_t s = 0; s < configuration.count; ++s) {
      const int32_t set = configuration.paramSets.Get()[s];
      // Unlike the collider-set lists, -1 has no meaning here and fails.
      if (set < 0 || static_cast<uint32_t>(set) >= data.paramSetCount) {
        return Fail(why, "cloth: parameter-set index outside the table");
      }
    }
  }
  if (data.burnSettingsIndex < -1 ||
      (data.burnSettingsIndex >= 0 && static_cast<uint32_t>(data.burnSettingsIndex) >= data.burnSettingsCount) ||
      (data.burnSettingsCount > 0 && data.burnSettings.Get() == nullptr)) {
    return Fail(why, "cloth: burn settings index outside the table");
  }
  // Checks every entry, not just the one burnSettingsIndex selects, so an unused entry with bad
  // values also fails the data.
  for (uint32_t i = 0; i < data.burnSettingsCount; ++i) {
    if (!ValidateClothBurnSettings(data.burnSettings.Get()[i], model, why)) return false;
  }
  return true;
}

}  // namespace zyn
