#pragma once
// What the entity and light tests place: drawables with sphere bounds and chosen flags,
// light resources with chosen parameters, and the yard, a group of two cells joined by a
// pair of portals (west with two bins split at x = 0, east) and a cellar west of them that
// the west links to.
//
//   entities_test::SphereDrawable drawable({5, 0, 5}, 1.0f);
//   entity->SetDrawable(&drawable);

#include <array>
#include <cstdint>
#include <vector>

#include "engine/instance/drawing/Drawable.h"
#include "engine/render/resources/RenderResources.h"
#include "tools/packer/units/CellGroupWriter.h"

namespace entities_test {

inline constexpr uint16_t kWestId = 301;
inline constexpr uint16_t kEastId = 302;
inline constexpr uint16_t kCellarId = 303;
inline constexpr uint16_t kAnnexId = 401;

/// A translation to the point.
inline zyn::Matrix At(float x, float y, float z) {
  zyn::Matrix m;
  m.BuildTranslation({x, y, z, 1.0f});
  return m;
}

/// Kind flags of a drawable that takes dynamic lights.
inline constexpr uint32_t kTakesLights = 0x40;

/// A drawable with sphere bounds round its own origin's offset; the entity does not own it
/// in these tests (Release does nothing).
class SphereDrawable final : public zyn::IDrawable {
 public:
  SphereDrawable(const zyn::Vector3& centre, float radius, uint32_t flags = kTakesLights)
      : centre_(centre), radius_(radius), flags_(flags) {}
  void Release() override { ++released; }
  void GetBoundingVolume(zyn::BoundingVolume& out) override {
    out.kind = zyn::BoundingVolume::kSphere;
    out.centre = centre_;
    out.radius = radius_;
  }
  uint32_t GetDrawFlags() override { return flags_; }
  uint32_t GetKind() override { return 1; }
  uint32_t GetLightMask() override { return 1; }
  void ShiftOrigin(const zyn::Vector3&) override {}
  bool SubmitSkinning(const zyn::Matrix&, const zyn::DrawFrame&) override { return false; }
  void Draw(const zyn::Matrix&, const zyn::DrawFrame& frame) override {
    ++draws;
    if ((frame.flags & kDrawnVisible) != 0) ++visibleDraws;
    if ((frame.flags & kDrawnWithLights) != 0) ++litDraws;
    if ((frame.flags & kDrawnWithShadowLights) != 0) ++shadowDraws;
  }
  void Capture(zyn::CapturedModel*, const zyn::Matrix& world) override {
    ++captures;
    capturedWith = world;
  }
  bool GetFocusPosition(zyn::Vector3&) override { return false; }
  void SetRadius(float radius) { radius_ = radius; }

  /// Bits of the frame's flags: seen by the view, handed lights, handed shadow lights.
  static constexpr uint32_t kDrawnVisible = 0x1;
  static constexpr uint32_t kDrawnWithLights = 0x2;
  static constexpr uint32_t kDrawnWithShadowLights = 0x4;

  int released = 0;
  int draws = 0;
  int visibleDraws = 0;
  int litDraws = 0;
  int shadowDraws = 0;
  int captures = 0;
  zyn::Matrix capturedWith{};

 private:
  zyn::Vector3 centre_;
  float radius_;
  uint32_t flags_;
};

class FakeLightResource final : public zyn::LightResource {
 public:
  explicit FakeLightResource(uint32_t kind = 0, float range = 4.0f) {
    parameters.kind = kind;
    parameters.range = range;
  }
  void Release() override {}
  const zyn::LightResourceParameters& GetParameters() const override { return parameters; }
  zyn::LightResourceParameters parameters;
};

/// Portal vertices across x = 10 (y in [-1, 1], z in [0, 3]) wound to face -x or +x.
inline std::vector<std::array<float, 3>> PortalAtX10(bool facesWest) {
  if (facesWest) return {{10, 1, 0}, {10, -1, 0}, {10, -1, 3}, {10, 1, 3}};
  return {{10, -1, 0}, {10, 1, 0}, {10, 1, 3}, {10, -1, 3}};
}

/// A leaf of a cell's own BSP that selects one of its bins.
inline constexpr int32_t BinLeaf(uint32_t bin) { return static_cast<int32_t>(0x80000000u | bin); }

/// The same corners as engine vectors, for dynamic portals.
inline std::vector<zyn::Vector4> PortalVertices(bool facesWest) {
  std::vector<zyn::Vector4> out;
  for (const auto& v : PortalAtX10(facesWest)) out.push_back({v[0], v[1], v[2], 1.0f});
  return out;
}

inline packer::CellGroupSource Yard() {
  packer::CellGroupSource group{.name = "yard"};
  packer::CellGroupCellSource west{.name = "west", .id = kWestId, .centre = {0, 0, 5}, .halfExtent = {10, 10, 5}};
  west.binBits = {1, 0, 0};
  west.childBsp = {{.normal = {1, 0, 0}, .d = 0, .frontValue = BinLeaf(1), .backValue = BinLeaf(0)}};
  west.portals.push_back({.vertices = PortalAtX10(true), .targetCell = 1});
  west.linkedCells = {2};
  packer::CellGroupCellSource east{.name = "east", .id = kEastId, .centre = {20, 0, 5}, .halfExtent = {10, 10, 5}};
  east.portals.push_back({.vertices = PortalAtX10(false), .targetCell = 0});
  packer::CellGroupCellSource cellar{.name = "cellar", .id = kCellarId, .centre = {-40, 0, 5}, .halfExtent = {10, 10, 5}};
  group.cells = {west, east, cellar};
  return group;
}

/// One cell over the west's eastern half.
inline packer::CellGroupSource Annex() {
  packer::CellGroupSource group{.name = "annex"};
  group.cells.push_back({.name = "annex", .id = kAnnexId, .centre = {5, 0, 5}, .halfExtent = {5, 10, 5}});
  return group;
}

}  // namespace entities_test
