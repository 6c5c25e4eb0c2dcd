#pragma once
// Cloth fixtures placed as loaded: a model of grid pieces and its data, and a piece made
// from one of them, ready to step.

#include <memory>

#include "game/physics/cloth/ClothPiece.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/physics/ClothDefWriter.h"

namespace test {

/// The model placed in low memory (every build, the threaded tests' too), with its cloth
/// definition at offset 0.
struct PlacedClothModel {
  explicit PlacedClothModel(const packer::ClothModelSource& source) : placed(packer::WriteClothModelDef(source)) {}
  const zyn::ClothModelDef& Model() const { return *placed.As<zyn::ClothModelDef>(0); }
  const zyn::ClothPieceDef& Piece(uint32_t i) const { return Model().pieces.Get()[i]; }
  zyn::ClothPieceDef& MutablePiece(uint32_t i) const { return const_cast<zyn::ClothPieceDef&>(Piece(i)); }
  LowPlacedLayout placed;
};

/// A piece initialised from a definition and a parameter set, active, its levels set up and
/// its orientation cache filled; released at the end.
struct SteppablePiece {
  SteppablePiece(const zyn::ClothPieceDef& def, const packer::ClothParamsSource& params) : def(def) {
    piece.Init(def, 0);
    piece.SetUpLevels(def);
    packer::ClothDataSource data;
    data.configurations = {{0}};
    data.paramSets = {params};
    dataLayout = std::make_unique<LowPlacedLayout>(packer::WriteClothData(data));
    piece.ApplyParams(dataLayout->As<zyn::ClothData>(0)->paramSets.Get()[0]);
    piece.flags |= zyn::kClothPieceActive;
    piece.softness = 0.1f;
    cache = std::make_unique<zyn::ClothOrientationCache[]>(def.particleCount > 0 ? def.particleCount : 1);
    for (uint32_t i = 0; i < def.particleCount; ++i) {
      zyn::FillClothOrientationCache(def.particles.Get()[i], &cache[i]);
      piece.particles[i].rows[0] = {1, 0, 0, 0};
      piece.particles[i].rows[1] = {0, 1, 0, 0};
      piece.particles[i].rows[2] = {0, 0, 1, 0};
    }
  }
  ~SteppablePiece() { piece.Release(); }
  SteppablePiece(const SteppablePiece&) = delete;
  SteppablePiece& operator=(const SteppablePiece&) = delete;

  /// Gives the piece n colliders (zeroed, types set by the caller).
  void SetColliders(uint32_t n) {
    delete[] piece.colliders;
    piece.colliders = new zyn::ClothCollider[n]();
    piece.colliderCount = n;
  }

  const zyn::ClothPieceDef& def;
  zyn::ClothPiece piece{};
  std::unique_ptr<LowPlacedLayout> dataLayout;
  std::unique_ptr<zyn::ClothOrientationCache[]> cache;
};

}  // namespace test
