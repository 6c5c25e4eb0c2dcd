/*
 * Checks the validators that cloth models and data have to pass before their indices and counts
 * are used. A model and its data are written to bytes, placed in memory and read through their
 * pointers; the first test accepts them as written, and the second damages one value per case and
 * expects a refusal with a reason. The data check takes the model too, because piece indices in
 * the data mean something only against it.
 */
#include "game/physics/cloth/ClothDefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/physics/cloth/ClothTestSupport.h"

namespace {

constexpr uint32_t kBones = 64;

packer::ClothModelSource TwoPieceModel() {
  packer::ClothModelSource model;
  model.pieces.push_back(packer::ClothGridPiece(3, 4, 10.0f, 1));
  model.pieces.push_back(packer::ClothGridPiece(2, 2, 5.0f, 1, 20));
  // A weight on a bone outside piece 1's own 20 to 23 gives the tests a weight bone to read back
  // and to damage.
  model.pieces[1].particles[2].weights = {{{1, 2, 3}, 1.0f, 3}};
  return model;
}

packer::ClothDataSource TwoConfigurationData() {
  packer::ClothDataSource data;
  data.configurations = {{0}, {0, 1}};
  packer::ClothParamsSource first;
  first.pieces = {0};
  // -1 is an accepted entry that names no set, while 0 names the only one there is.
  first.colliderSets = {0, -1};
  packer::ClothParamsSource second;
  second.pieces = {1};
  data.paramSets = {first, second};
  // The outer braces are the list of sets: one set holding two colliders, the second a capsule.
  data.colliderSets = {{packer::ClothColliderSource{}, packer::ClothColliderSource{.type = zyn::kClothCapsule}}};
  packer::ClothBurnSource burn;
  burn.rowPieces = {0, 1};
  data.burnSettings = {burn};
  data.burnSettingsIndex = 0;
  data.burningEnabled = true;
  return data;
}

// Each instance writes its own model and data, so a case can damage them without affecting the
// next one.
struct Fixture {
  test::PlacedClothModel model{TwoPieceModel()};
  test::LowPlacedLayout data{packer::WriteClothData(TwoConfigurationData())};
  zyn::ClothData& Data() const { return *data.As<zyn::ClothData>(0); }
  // Placed definitions are reached through const pointers. Casting that away lets a case change
  // bytes after the writer has finished, which is the state the validators have to judge.
  template <class T>
  T* Mutable(const T* p) const {
    return const_cast<T*>(p);
  }
};

TEST(ClothDefsTest, WrittenModelAndDataPassAndReadBack) {
  Fixture f;
  const char* why = "";
  ASSERT_TRUE(zyn::ValidateClothModelDef(f.model.Model(), kBones, &why)) << why;
  ASSERT_TRUE(zyn::ValidateClothData(f.Data(), f.model.Model(), &why)) << why;
  const zyn::ClothPieceDef& piece = f.model.Piece(0);
  EXPECT_EQ(piece.particleCount, 12);
  EXPECT_EQ(piece.edgeCount, 17);  // 4 rows of 2 + 3 columns of 3
  EXPECT_EQ(piece.levelCount, 4);
  // Each edge gives a particle two incident vectors, so four edges make 8 and two make 4.
  EXPECT_EQ(zyn::ClothIncidentCount(piece.particles.Get()[4]), 8u);  // an inner particle: four edges
  EXPECT_EQ(zyn::ClothIncidentCount(piece.particles.Get()[0]), 4u);  // a corner: two
  EXPECT_EQ(f.model.Piece(1).particles.Get()[2].weights.Get()[0].bone, 3);
  EXPECT_EQ(f.Data().paramSets.Get()[0].colliderSets.Get()[1], -1);
  EXPECT_EQ(f.Data().colliderSets.Get()[0].colliders.Get()[1].type, zyn::kClothCapsule);
  EXPECT_EQ(f.Data().burnSettings.Get()[0].curve.Get()->count, 2u);
  // 23 matrices cover bones 0 to 22, one short of bone 23; why is filled in here but not looked
  // at.
  EXPECT_FALSE(zyn::ValidateClothModelDef(f.model.Model(), 23, &why)) << "bones 20-23 of piece 1 need 24 matrices";
}

struct Corruption {
  const char* name;
  std::function<void(Fixture&)> apply;
  bool modelCheck;  // refused by the model check (else by the data check)
};

TEST(ClothDefsTest, EveryIndexAndCountFromTheDataIsCheckedOnce) {
  // Many cases use the first value past a limit: edge end 12 among 12 particles, level 4 of 4,
  // bone 64 of 64, edge 17 of 17, piece 2 of 2. Incident edge 16 is in range but does not touch
  // particle 0, so a range check alone would let it through.
  const Corruption cases[] = {
      {"edge end outside the piece", [](Fixture& f) { f.Mutable(f.model.Piece(0).edges.Get())[3].b = 12; }, true},
      {"no levels", [](Fixture& f) { f.model.MutablePiece(1).levelCount = 0; }, true},
      {"level at the count", [](Fixture& f) { f.Mutable(f.model.Piece(0).particles.Get())[5].level = 4; }, true},
      {"particle bone", [](Fixture& f) { f.Mutable(f.model.Piece(0).particles.Get())[5].bone = kBones; }, true},
      {"weight bone",
       [](Fixture& f) { f.Mutable(f.model.Piece(1).particles.Get()[2].weights.Get())[0].bone = kBones; }, true},
      {"nine incident vectors",
       [](Fixture& f) {
         // The first four bytes of the incident block hold its count and the vectors come after,
         // which is why the incident edge cases write to entry 1. Particle 4 properly has 8, so 9
         // is one too many.
         const uint32_t nine = 9;
         memcpy(const_cast<zyn::ClothIncidentEntry*>(f.model.Piece(0).particles.Get()[4].incident.Get()), &nine, 4);
       },
       true},
      {"incident edge beyond the piece",
       [](Fixture& f) { f.Mutable(f.model.Piece(0).particles.Get()[4].incident.Get())[1].edge = 17.0f; }, true},
      {"incident edge not touching",
       [](Fixture& f) { f.Mutable(f.model.Piece(0).particles.Get()[0].incident.Get())[1].edge = 16.0f; }, true},
      {"too many particles", [](Fixture& f) { f.model.MutablePiece(0).particleCount = 257; }, true},
      {"default configuration", [](Fixture& f) { f.Data().defaultConfiguration = 2; }, false},
      {"far below near", [](Fixture& f) { f.Data().farDistance = f.Data().nearDistance - 1.0f; }, false},
      {"parameter-set index",
       [](Fixture& f) { f.Mutable(f.Data().configurations.Get()[1].paramSets.Get())[1] = 2; }, false},
      {"piece index", [](Fixture& f) { f.Mutable(f.Data().paramSets.Get()[1].pieces.Get())[0] = 2; }, false},
      {"collider-set index",
       [](Fixture& f) { f.Mutable(f.Data().paramSets.Get()[0].colliderSets.Get())[0] = 1; }, false},
      {"iterations above the cap",
       [](Fixture& f) { f.Mutable(f.Data().paramSets.Get())[0].velocityIterations = 65; }, false},
      {"substeps above the cap",
       [](Fixture& f) { f.Mutable(f.Data().paramSets.Get())[1].substepMultiplier = 17; }, false},
      {"orientation mode 3", [](Fixture& f) { f.Mutable(f.Data().paramSets.Get())[1].orientationMode = 3; }, false},
      {"mass scale 0", [](Fixture& f) { f.Mutable(f.Data().paramSets.Get())[0].massScale = 0.0f; }, false},
      {"burn life 0", [](Fixture& f) { f.Mutable(f.Data().burnSettings.Get())[0].shortestLife = 0.0f; }, false},
      {"burn row piece",
       [](Fixture& f) { f.Mutable(f.Data().burnSettings.Get()[0].rowPieces.Get())[1] = -1; }, false},
      {"burn curve not rising",
       [](Fixture& f) { f.Mutable(f.Data().burnSettings.Get()[0].curve.Get()->points.Get())[1].x = 0.0f; }, false},
      {"burn settings index", [](Fixture& f) { f.Data().burnSettingsIndex = 1; }, false},
      {"too many colliders",
       [](Fixture& f) { f.Mutable(f.Data().colliderSets.Get())[0].count = 33; }, false},
  };
  for (const Corruption& c : cases) {
    Fixture f;
    c.apply(f);
    const char* why = nullptr;
    // A data case must still pass the model check, so that its refusal is known to come from the
    // data; for a model case this is the only check run.
    const bool modelGood = zyn::ValidateClothModelDef(f.model.Model(), kBones, &why);
    EXPECT_EQ(modelGood, !c.modelCheck) << c.name;
    if (!c.modelCheck) {
      EXPECT_FALSE(zyn::ValidateClothData(f.Data(), f.model.Model(), &why)) << c.name;
    }
    EXPECT_NE(why, nullptr) << c.name;
    // EXPECT_NE does not end the test, and building a std::string from null is undefined, hence
    // the second test for null. rfind from position 0 can match only at the start, so a result of
    // 0 means the reason begins with the prefix.
    if (why != nullptr) {
      EXPECT_EQ(std::string(why).rfind("cloth: ", 0), 0u) << c.name;
    }
  }
}

}  // namespace
