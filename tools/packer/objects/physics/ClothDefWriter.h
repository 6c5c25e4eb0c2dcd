#pragma once
// Writes cloth in the layouts the cloth component reads (game/physics/cloth/ClothDefs.h): the render
// model's cloth definition (pieces, particles with bone weights and incident-edge lists, edges)
// and the object's cloth data (configurations, parameter sets, collider sets, burn settings).
// Pointer words are noted in the layout; each record starts at offset 0.
//
//   packer::ClothModelSource model;
//   model.pieces.push_back(packer::ClothGridPiece(3, 4, 10.0f, 1));   // pinned top row
//   packer::ByteLayout bytes = packer::WriteClothModelDef(model);

#include <cstdint>
#include <vector>

#include "game/physics/cloth/ClothDefs.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct ClothWeightSource {
  float offset[3] = {0.0f, 0.0f, 0.0f};
  float weight = 1.0f;
  uint16_t bone = 0;
};

struct ClothIncidentSource {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float edge = 0.0f;
};

struct ClothParticleSource {
  float rest[3] = {0.0f, 0.0f, 0.0f};
  int16_t pinned = 0;
  uint16_t bone = 0;
  uint16_t level = 0;
  std::vector<ClothWeightSource> weights;
  std::vector<ClothIncidentSource> incident;  ///< written after a count entry when not empty
};

struct ClothEdgeSource {
  float restLength = 0.0f;
  uint16_t a = 0;
  uint16_t b = 0;
};

struct ClothPieceSource {
  int32_t rootBone = -1;
  uint16_t levelCount = 1;
  std::vector<ClothParticleSource> particles;
  std::vector<ClothEdgeSource> edges;
};

struct ClothModelSource {
  std::vector<ClothPieceSource> pieces;
};

/// A hanging sheet of columns x rows particles spaced by spacing in the x-z plane (row 0 on
/// top at z 0, rows going down), the top `pinnedRows` rows pinned; level = row; bones from
/// firstBone in row order; structural edges along rows and columns, with incident-edge lists
/// (edge rest directions and their cross products, at most four edges).
ClothPieceSource ClothGridPiece(uint16_t columns, uint16_t rows, float spacing, uint16_t pinnedRows,
                                uint16_t firstBone = 0);

ByteLayout WriteClothModelDef(const ClothModelSource& source);
/// A model record's cloth entry: the definition, then the model's bone table (one entry per
/// matrix of the model: its bones, then the extra matrices the cloth drives).
ByteLayout WriteModelClothEntry(const ClothModelSource& source, const std::vector<zyn::ClothBoneBind>& bones);

struct ClothColliderSource {
  uint8_t type = zyn::kClothSphere;
  uint8_t mode = zyn::kClothCollideParticles;
  zyn::ClothMarkerRef a{};
  zyn::ClothMarkerRef b{};
  float radius = 1.0f;
};

struct ClothParamsSource {
  float gravity = 1.0f;
  float damping = 0.02f;
  uint32_t velocityIterations = 4;
  uint32_t positionIterations = 2;
  uint32_t substepMultiplier = 1;
  float windScale = 1.0f;
  bool edgeWind = false;
  float posePull = 0.0f;
  uint32_t orientationMode = 0;
  int32_t stretchPinnedHundredths = 5;
  int32_t stretchFreeHundredths = 10;
  int32_t compressionHundredths = 50;
  float massScale = 1.0f;
  float timeScale = 1.0f;
  std::vector<uint8_t> pieces;
  std::vector<int32_t> colliderSets;
};

struct ClothBurnSource {
  std::vector<int32_t> rowPieces;
  float shortestLife = 1.0f;
  float longestLife = 2.0f;
  bool spreads = false;
  float smallestSpread = 0.1f;
  float largestSpread = 0.2f;
  std::vector<zyn::ClothCurvePoint> curve = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  int32_t igniteEffect = 0;
  int32_t state3Effect = 0;
  int32_t state4Effect = 0;
};

struct ClothDataSource {
  int32_t defaultConfiguration = 0;
  int32_t burnSettingsIndex = -1;
  float nearDistance = 500.0f;
  float farDistance = 3000.0f;
  std::vector<std::vector<int32_t>> configurations;  ///< parameter-set indices
  std::vector<ClothParamsSource> paramSets;
  std::vector<std::vector<ClothColliderSource>> colliderSets;
  bool burningEnabled = false;
  std::vector<ClothBurnSource> burnSettings;
};

ByteLayout WriteClothData(const ClothDataSource& source);

/// The first word of the "ClothComponent" definition: the object has cloth data, which follows it.
inline constexpr uint32_t kClothDefinitionPresent = 1;
/// The object's "ClothComponent" definition: kClothDefinitionPresent, then the cloth data.
ByteLayout WriteClothComponentDefinition(const ClothDataSource& source);

}  // namespace packer
