/*
 * Lets tests run whole cloth frames in memory. The component under test asks the registered
 * ClothParts service for its model, matrices, bind positions and wind, and hands effects, burn
 * values and dirty marks back to it, where tests read them as plain fields. Frame keeps the order
 * the cloth needs: distances come first, the update starts jobs, the wait ends them, and only then
 * are results written to the bones.
 */
#pragma once
// The cloth component's test world: instance parts with a 48-bone skeleton (bone 0 the root at
// the instance, one bone per particle), a model of two 3 x 3 sheets whose top rows are pinned to
// their bones by weight, data with two configurations and burn settings, and a fixture that
// creates the component and runs frames as the game loop does.

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothParts.h"
#include "tests/game/physics/cloth/ClothTestSupport.h"

namespace clothtest {


inline constexpr uint32_t kSkeletonBones = 48;
inline constexpr float kSpacing = 10.0f;
inline const zyn::Vector3 kOrigin{100.0f, 0.0f, 0.0f, 1.0f};

inline zyn::Matrix Translation(float x, float y, float z) {
  zyn::Matrix m;
  m.BuildTranslation(zyn::Vector3{x, y, z, 1.0f});
  return m;
}

// The instance's skeleton and model: bone 0 the root at the instance, one bone per particle.
class FakeClothParts final : public zyn::ClothParts {
 public:
  const zyn::ClothModelDef* ModelCloth(zyn::Instance&) override { return model; }
  zyn::Matrix* SkeletonMatrices(zyn::Instance&, bool prev, uint32_t* count) override {
    *count = kSkeletonBones;
    return prev ? previous.data() : current.data();
  }
  // Bind positions are relative to bone 0, which is reported as the driver of every bone, so a
  // particle bound at x 10 poses at x 110 under kOrigin.
  bool BindPosition(zyn::Instance&, uint32_t bone, zyn::Vector3* position, uint32_t* driver) override {
    if (bone >= bind.size()) return false;
    *position = bind[bone];
    *driver = 0;
    return true;
  }
  uint32_t BaseBoneCount(zyn::Instance&) override { return baseBones; }
  bool TransformReady(zyn::Instance&) override { return ready; }
  // Swapping the vectors exchanges their storage without copying, so a pointer taken from
  // SkeletonMatrices before the swap stays valid but then belongs to the other buffer.
  void SwapMatrixBuffers(zyn::Instance&) override {
    std::swap(current, previous);
    ++swaps;
  }
  uint32_t InstanceFlags(zyn::Instance&) override { return instanceFlags; }
  bool DrawableVisible(zyn::Instance&) override { return visible; }
  void MarkDrawableDirty(zyn::Instance&) override { ++dirty; }
  bool MarkerMatrix(zyn::Instance&, zyn::ClothMarkerRef marker, bool prev, zyn::Matrix* out) override {
    if (marker.index < 0 || static_cast<uint32_t>(marker.index) >= kSkeletonBones) return false;
    *out = prev ? previous[marker.index] : current[marker.index];
    return true;
  }
  zyn::Vector3 WindAt(const zyn::Vector3&) override { return wind; }
  void SetSoundWind(zyn::Instance&, float speed) override { soundWind = speed; }
  void StartEffect(zyn::Instance&, int32_t effect, uint32_t bone) override { started.push_back({effect, bone}); }
  void StopEffects(zyn::Instance&, uint32_t bone) override { stopped.push_back(bone); }
  // Copies the values, so tests can read them after the caller's buffer has changed. Index 0
  // belongs to bone first: with first at 16, bone 20 is at index 4.
  void SetBurnValues(zyn::Instance&, const zyn::Vector3* values, uint32_t first, uint32_t count) override {
    burnFirst = first;
    burnValues.assign(values, values + count);
  }

  const zyn::ClothModelDef* model = nullptr;
  std::vector<zyn::Matrix> current = std::vector<zyn::Matrix>(kSkeletonBones);
  std::vector<zyn::Matrix> previous = std::vector<zyn::Matrix>(kSkeletonBones);
  std::vector<zyn::Vector3> bind;
  uint32_t baseBones = 16;
  bool ready = true;
  bool visible = true;
  uint32_t instanceFlags = 0;
  zyn::Vector3 wind{};
  // Starts below any wind speed, so a later 0 shows that the call was made.
  float soundWind = -1.0f;
  uint32_t dirty = 0;
  uint32_t swaps = 0;
  std::vector<std::pair<int32_t, uint32_t>> started;
  std::vector<uint32_t> stopped;
  uint32_t burnFirst = 0;
  std::vector<zyn::Vector3> burnValues;
};

// Two 3 x 3 sheets (bones 16-24 and 32-40), top rows pinned to their own bones by weight.
inline packer::ClothModelSource Sheets() {
  packer::ClothModelSource model;
  for (uint16_t first : {uint16_t{16}, uint16_t{32}}) {
    packer::ClothPieceSource piece = packer::ClothGridPiece(3, 3, kSpacing, 1, first);
    piece.rootBone = 0;
    for (packer::ClothParticleSource& p : piece.particles) {
      // A zero offset at full weight puts a pinned particle exactly on its own bone, so the
      // particle goes where that bone goes.
      if (p.pinned) p.weights = {{{0, 0, 0}, 1.0f, p.bone}};
    }
    model.pieces.push_back(piece);
  }
  return model;
}

// Configuration 0 runs piece 0 through parameter set 0 and configuration 1 runs piece 1 through
// set 1, so a switch replaces one sheet with the other. Equal shortest and longest lives fix the
// life at 1, which takes chance out of the burn times. Only piece 0 has a burn row.
inline packer::ClothDataSource TwoConfigurations() {
  packer::ClothDataSource data;
  data.configurations = {{0}, {1}};
  packer::ClothParamsSource first;
  first.pieces = {0};
  packer::ClothParamsSource second;
  second.pieces = {1};
  second.posePull = 0.05f;
  data.paramSets = {first, second};
  data.nearDistance = 100.0f;
  data.farDistance = 1000.0f;
  packer::ClothBurnSource burn;
  burn.rowPieces = {0};
  burn.shortestLife = 1.0f;
  burn.longestLife = 1.0f;
  burn.igniteEffect = 5;
  burn.state3Effect = 6;
  burn.state4Effect = 7;
  data.burnSettings = {burn};
  data.burnSettingsIndex = 0;
  data.burningEnabled = true;
  return data;
}

struct ClothComponentTest : ::testing::Test {
  ClothComponentTest() {
    zyn::ConstructClothComponentArray();
    parts.model = &model.Model();
    parts.bind.assign(kSkeletonBones, zyn::Vector3{0, 0, 0, 1});
    // Both buffers get the same matrices, so the first frame sees no bone movement.
    for (uint32_t b = 0; b < kSkeletonBones; ++b) parts.current[b] = parts.previous[b] = Translation(kOrigin.x, 0, 0);
    for (uint32_t p = 0; p < 2; ++p) {
      const zyn::ClothPieceDef& def = model.Piece(p);
      for (uint32_t i = 0; i < def.particleCount; ++i) {
        const zyn::ClothParticleDef& particle = def.particles.Get()[i];
        parts.bind[particle.bone] = zyn::Vector3{particle.rest[0], particle.rest[1], particle.rest[2], 1.0f};
        if (particle.pinned) {
          // Only pinned bones move to their rest places; those of free particles stay at the
          // origin until a write-back sets them. A pinned particle resting at x 10 has its bone at
          // x 110.
          parts.current[particle.bone] = parts.previous[particle.bone] =
              Translation(kOrigin.x + particle.rest[0], particle.rest[1], particle.rest[2]);
        }
      }
    }
    owner.handle = {7, 1234};
    owner.position = owner.previousPosition = kOrigin;
  }
  // Jobs may still be using the pieces, so they are waited for before the components go, and the
  // chain is shut down last. The members, among them the parts service and the placed data,
  // outlive this body. Removal also runs for an instance that has no component.
  ~ClothComponentTest() override {
    zyn::WaitForClothJobs();
    zyn::RemoveClothComponent(owner);
    zyn::RemoveClothComponent(other);
    zyn::ClothComponentArray().RemoveAll();
    zyn::ShutdownClothJobChain();
  }
  // placedData owns the bytes the component is created from, so a second call frees the first
  // layout. A test that needs two components passes the same data to CreateClothComponent again.
  zyn::ClothComponent& Create(const packer::ClothDataSource& source = TwoConfigurations()) {
    placedData = std::make_unique<test::LowPlacedLayout>(packer::WriteClothData(source));
    zyn::ClothComponent* cloth = zyn::CreateClothComponent(owner, placedData->As<zyn::ClothData>(0));
    EXPECT_NE(cloth, nullptr);
    return *cloth;
  }
  // One frame as the game loop runs it, the view at distance from the instance.
  void Frame(float distance, float dt = 1.0f) {
    zyn::UpdateClothDistances(zyn::Vector3{kOrigin.x + distance, 0, 0, 1});
    zyn::UpdateAllCloth(dt);
    zyn::WaitForClothJobs();
    zyn::WriteBackAllCloth();
  }
  const zyn::ClothParticle& Particle(zyn::ClothComponent& c, uint32_t piece, uint32_t i) {
    return c.Piece(piece).piece.particles[i];
  }

  test::PlacedClothModel model{Sheets()};
  FakeClothParts parts;
  // Declared after parts, so the registration ends before parts is destroyed.
  zyn::ScopedService<zyn::ClothParts> useParts{zyn::ClothPartsSlot(), parts};
  zyn::Instance owner;
  zyn::Instance other;
  std::unique_ptr<test::LowPlacedLayout> placedData;
};

}  // namespace clothtest
