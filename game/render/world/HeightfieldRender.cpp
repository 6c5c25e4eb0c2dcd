/*
 * Draws a square heightfield as nested levels of detail around a focus point, through a scene
 * entity that calls back into Draw. The constructor builds three meshes once, and the drawing
 * methods reuse them with different constants. SetPosition stores the world bounds from which
 * DrawOn derives both the clamped centre and the texture offsets, so it has to run before a draw
 * can land in the right place. DrawOn lays the fine grid, then has DrawRing double the covered
 * square ring by ring, with DrawMesh as the single way to the device.
 */
#include "game/render/world/HeightfieldRender.h"

#include <algorithm>

#include "engine/core/math/Matrix.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/resources/RenderTexture.h"
#include "engine/scene/IScene.h"
#include "engine/scene/entities/SceneEntity.h"
#include "game/render/GlobalRenderColours.h"

namespace zyn {
namespace {

constexpr char kEntityName[] = "HeightfieldTerrain";
// Two floats per vertex, matching the x, y pairs in TerrainMesh::vertices and the one element
// declared below.
constexpr uint8_t kVertexStride = 2 * sizeof(float);

VertexDecl* CreateTerrainVertexFormat() {
  const VertexDeclElement element = {VertexDecl::SemanticId("Texcoord1"), VertexDeclElement::kAutoOffset,
                                     VertexDeclElement::kTypeTwoFloats, 0};
  return VertexDecl::Create(&element, 1, kVertexStride);
}

// The translation sits in row 3, the same row from which Place reads a unit's position.
Matrix Translation(const Vector4& at) {
  Matrix matrix;
  matrix.SetIdentity();
  matrix.m[3][0] = at.x;
  matrix.m[3][1] = at.y;
  matrix.m[3][2] = at.z;
  return matrix;
}

Vector4 ToVector(const float (&words)[2], const float (&more)[2]) { return {words[0], words[1], more[0], more[1]}; }

}  // namespace

HeightfieldRender::HeightfieldRender(Material* material, RenderTexture* heightfield, float heightRange,
                                     float heightOffset, float cellSize, float /*worldSizeHint*/,
                                     uint32_t gridResolution, uint32_t /*spare*/)
    : material_(material),
      heightfield_(heightfield),
      heightRange_(heightRange),
      heightOffset_(heightOffset),
      gridResolution_(std::min(gridResolution, kMaxGridResolution)),
      cellSize_(cellSize) {
  if (heightfield_ != nullptr) {
    // The terrain is square, so the shorter side of the texture decides: 512 x 1024 texels with
    // cells of 100 give a world size of 51200. Without a texture the size stays 0 and DrawOn
    // returns early.
    const int32_t cells = std::min(heightfield_->GetWidth(), heightfield_->GetHeight());
    worldSize_ = static_cast<float>(std::max(cells, 0)) * cellSize_;
  }
  vertexFormat_ = CreateTerrainVertexFormat();
  fineGrid_ = BuildTerrainGrid(gridResolution_, gridResolution_);
  // A resolution below 4 divides to 0 and gives an empty mesh, which DrawMesh skips.
  coarseGrid_ = BuildTerrainGrid(gridResolution_ / kCoarseDivisor, gridResolution_ / kCoarseDivisor);
  edgeStrips_ = BuildTerrainStrips(gridResolution_);
  entity_ = GetScene().CreateEntity();
  // The meshes and vertex format are already built here, so DrawOn still works without an entity;
  // the other uses of entity_ test it for null.
  if (entity_ == nullptr) return;
  // The entity stays disabled until drawable, light mode, name and matrix are set, so it is not
  // enabled half configured.
  entity_->SetEnabled(false);
  entity_->SetDrawable(this);
  entity_->SetLightMode(kEntityLightMode);
  entity_->SetName(kEntityName);
  Matrix identity;
  identity.SetIdentity();
  entity_->SetMatrix(identity);
  entity_->SetEnabled(true);
}

HeightfieldRender::~HeightfieldRender() {
  if (entity_ != nullptr) {
    SceneEntityUpdate update;
    update.flags = SceneEntityUpdate::kEnabled | SceneEntityUpdate::kDrawable;
    update.enabled = false;
    // One update both disables the entity and writes its drawable field. It comes before Release
    // and before the vertex format is freed, since Draw uses that format.
    entity_->Update(update);
    entity_->Release();
  }
  VertexDecl::Free(vertexFormat_);
}

void HeightfieldRender::SetPosition(const Vector4& position) {
  position_ = position;
  const float h = worldSize_ / 2.0f;
  const float middle = position.z + heightOffset_;
  // The vertical bounds are centred on the position plus the height offset: z = 50, offset 10 and
  // range 200 give -40..160. The horizontal ones reach half the world size each way.
  boundsMinimum_ = {position.x - h, position.y - h, middle - heightRange_ / 2.0f, 0.0f};
  boundsMaximum_ = {position.x + h, position.y + h, middle + heightRange_ / 2.0f, 0.0f};
  if (entity_ != nullptr) entity_->SetMatrix(Translation(position));
}

void HeightfieldRender::Place(const Matrix& placement) {
  SetPosition({placement.m[3][0], placement.m[3][1], placement.m[3][2], 1.0f});
}

void HeightfieldRender::GetBoundingVolume(BoundingVolume& out) {
  // The entity's matrix carries the position, so the box is given around the origin.
  const float h = worldSize_ / 2.0f;
  out.kind = BoundingVolume::kBox;
  out.centre = {};
  out.minimum = {-h, -h, -kBoundsHalfHeight, 0.0f};
  out.maximum = {h, h, kBoundsHalfHeight, 0.0f};
}

void HeightfieldRender::Draw(const Matrix&, const DrawFrame&) {
  if (g_renderDevice == nullptr) return;
  DrawOn(*g_renderDevice, GetTerrainFocusPoint());
}

void HeightfieldRender::DrawOn(CommonRenderDevice& device, const Vector4& focus) {
  // Without a heightfield there is no terrain to place the grids on.
  if (SizeInCells() <= 0.0f || gridResolution_ == 0) return;
  const float extent = static_cast<float>(gridResolution_) * cellSize_;
  float coarsest = cellSize_;
  // Four doublings turn a cell of 100 into 1600, the cell size of the outermost ring. Snapping the
  // centre to that step keeps the vertices of the finer levels on the same world points too, so
  // heights do not shimmer as the focus moves.
  for (uint32_t ring = 0; ring < kRingCount; ++ring) coarsest *= 2.0f;
  // The inset is half the fine grid, so just that grid is kept within the bounds; rings may reach
  // past them.
  const Vector4 centre = TerrainCentre(focus, coarsest, boundsMinimum_, boundsMaximum_, extent / 2.0f);
  const Matrix world = Translation(position_);
  DrawMesh(device, world, fineGrid_,
           TerrainConstants(heightfield_, centre, boundsMinimum_, static_cast<float>(gridResolution_), SizeInCells(),
                            extent, heightRange_, heightOffset_));
  // A ring surrounds a square of this side and leaves one twice as wide: 6400, 12800, 25600, then
  // 51200, whose ring ends at a width of 102400.
  float ringExtent = extent;
  for (uint32_t ring = 0; ring < kRingCount; ++ring) {
    DrawRing(device, world, centre, ringExtent);
    ringExtent *= 2.0f;
  }
}

void HeightfieldRender::DrawRing(CommonRenderDevice& device, const Matrix& world, const Vector4& centre,
                                 float extent) {
  // The strips lie on the border of the square already covered, where the finer cells inside meet
  // cells twice their size.
  DrawMesh(device, world, edgeStrips_,
           TerrainConstants(heightfield_, centre, boundsMinimum_, extent / kTerrainTexelSize, SizeInCells(), extent,
                            heightRange_, heightOffset_));
  const float half = extent / 2.0f;
  for (const float(&block)[4] : kTerrainRingBlockOffsets) {
    const Vector4 at = {centre.x + extent * block[0] + half * block[2], centre.y + extent * block[1] + half * block[3],
                        0.0f, 0.0f};
    // A block is half the extent wide with a quarter of the fine grid's cells. At extent 6400 and
    // resolution 64 that is 3200 over 16 cells, or 200 a cell against 100 inside.
    DrawMesh(device, world, coarseGrid_,
             TerrainConstants(heightfield_, at, boundsMinimum_, half / kTerrainTexelSize, SizeInCells(), half,
                              heightRange_, heightOffset_));
  }
}

void HeightfieldRender::DrawMesh(CommonRenderDevice& device, const Matrix& world, const TerrainMesh& mesh,
                                 const TerrainConstantRecord& record) {
  if (mesh.triangleCount == 0) return;
  DrawParams* params = device.CreateDrawParams(true);
  if (params == nullptr) return;
  params->passMask = kPassMask;
  params->SetMaterial(material_);
  params->SetFlags(mesh.drawFlags);
  params->SetVertexDecl(vertexFormat_);
  params->SetMatrix(world);
  params->SetTexture(kHeightfieldTextureSlot, heightfield_);
  params->SetVector(kTexcoordVector, record.texcoord);
  // Half size and centre share one vector: x, y hold the half size and z, w the centre.
  params->SetVector(kPlacementVector, ToVector(record.halfSize, record.centre));
  params->SetVector(kHeightVector, {record.heightRange, record.heightOffset, record.inverseSize, record.zero});
  // The device is given the triangle count, not the index count. The counter below is reached just
  // when a draw was handed over.
  device.DrawVertices(params, mesh.vertices.data(), vertexFormat_, mesh.vertexCount, mesh.indices.data(),
                      mesh.triangleCount, kSortValue);
  ++HeightfieldDrawsIssued();
}

uint64_t& HeightfieldDrawsIssued() {
  static uint64_t issued = 0;  // main thread only
  return issued;
}

}  // namespace zyn
