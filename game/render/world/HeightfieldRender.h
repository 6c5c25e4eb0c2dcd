#pragma once
// The drawable of a unit's heightfield terrain: a fine grid around the camera's focus point,
// four rings of coarser blocks each twice the size of the last, and edge strips joining the
// levels, 53 draws of three shared meshes a frame. It is a scene entity named
// "HeightfieldTerrain" from construction to destruction; the game notifier makes it when its
// unit loads, moves it with the unit and deletes it with the unit.
//
//   auto* terrain = new zyn::HeightfieldRender(material, texture, range, offset, 100.0f, 102400.0f, 64, 0);
//   terrain->SetPosition(unitCentre);   // bounds and the entity's matrix follow
//   delete terrain;                     // the entity lets go of it and is released

#include <cstdint>

#include "engine/instance/drawing/Drawable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/render/world/HeightfieldMeshes.h"

namespace zyn {

class CommonRenderDevice;
class Material;
class RenderTexture;
class SceneEntity;
struct VertexDecl;

class HeightfieldRender final : public IDrawable, public TerrainRenderer {
 public:
  static constexpr uint32_t kKindFlags = 67;
  static constexpr uint32_t kPassMask = 4;
  static constexpr float kSortValue = 48827.0f;
  static constexpr uint32_t kRingCount = 4;
  /// The coarse blocks have a quarter of the fine grid's cells per side.
  static constexpr uint32_t kCoarseDivisor = 4;
  /// The most cells per side whose grid still indexes its vertices in 16 bits.
  static constexpr uint32_t kMaxGridResolution = 255;
  /// The bounds reach this far above and below whatever the heights are.
  static constexpr float kBoundsHalfHeight = 100000.0f;
  /// The entity's light mode: it takes no scene lights.
  static constexpr int32_t kEntityLightMode = 2;
  /// The draw parameters' texture slot and vectors of the constant record's words 0, 8-11,
  /// 12-15 and 16-19.
  static constexpr uint32_t kHeightfieldTextureSlot = 0;
  static constexpr uint32_t kTexcoordVector = 2;
  static constexpr uint32_t kPlacementVector = 3;
  static constexpr uint32_t kHeightVector = 4;

  /// The world size hint and the spare word are taken and not used; a resolution above
  /// kMaxGridResolution is held there.
  HeightfieldRender(Material* material, RenderTexture* heightfield, float heightRange, float heightOffset,
                    float cellSize, float worldSizeHint, uint32_t gridResolution, uint32_t spare);
  /// The entity lets go of the terrain before it is released, so it never draws it again.
  ~HeightfieldRender() override;
  HeightfieldRender(const HeightfieldRender&) = delete;
  HeightfieldRender& operator=(const HeightfieldRender&) = delete;

  /// The terrain's centre: the bounds follow on each axis and the entity is moved there.
  void SetPosition(const Vector4& position);
  /// The unit's placement: its translation is the terrain's centre.
  void Place(const Matrix& placement) override;

  void Release() override {}
  /// A box of the terrain's width around its origin, unbounded in height for practical use.
  void GetBoundingVolume(BoundingVolume& out) override;
  uint32_t GetDrawFlags() override { return kKindFlags; }
  uint32_t GetKind() override { return 0; }
  uint32_t GetLightMask() override { return kPassMask; }
  /// Its owner moves it with its unit.
  void ShiftOrigin(const Vector3&) override {}
  bool SubmitSkinning(const Matrix&, const DrawFrame&) override { return false; }
  /// Draws around the last world draw's terrain focus point.
  void Draw(const Matrix& world, const DrawFrame& frame) override;
  bool GetFocusPosition(Vector3&) override { return false; }

  /// The 53 draws on `device` around `focus`.
  void DrawOn(CommonRenderDevice& device, const Vector4& focus);

  const Vector4& Position() const { return position_; }
  const Vector4& BoundsMinimum() const { return boundsMinimum_; }
  const Vector4& BoundsMaximum() const { return boundsMaximum_; }
  float WorldSize() const { return worldSize_; }
  uint32_t GridResolution() const { return gridResolution_; }
  const TerrainMesh& FineGrid() const { return fineGrid_; }
  const TerrainMesh& CoarseGrid() const { return coarseGrid_; }
  const TerrainMesh& EdgeStrips() const { return edgeStrips_; }
  const VertexDecl* VertexFormat() const { return vertexFormat_; }
  SceneEntity* Entity() const { return entity_; }

 private:
  void DrawRing(CommonRenderDevice& device, const Matrix& world, const Vector4& centre, float extent);
  void DrawMesh(CommonRenderDevice& device, const Matrix& world, const TerrainMesh& mesh,
                const TerrainConstantRecord& record);
  float SizeInCells() const { return worldSize_ / cellSize_; }

  Material* material_;
  RenderTexture* heightfield_;
  Vector4 position_ = {};
  Vector4 boundsMinimum_ = {};
  Vector4 boundsMaximum_ = {};
  float heightRange_;
  float heightOffset_;
  uint32_t gridResolution_;
  float worldSize_ = 0.0f;
  float cellSize_;
  TerrainMesh fineGrid_;
  TerrainMesh coarseGrid_;
  TerrainMesh edgeStrips_;
  VertexDecl* vertexFormat_ = nullptr;
  SceneEntity* entity_ = nullptr;
};

/// Terrain meshes drawn since start-up (main thread only).
uint64_t& HeightfieldDrawsIssued();

}  // namespace zyn
