// The ambient light that reaches a point: the baked probes of its cell, or the cell's own
// coefficients blended with those of the cells seen through its portals nearby.

#include <cmath>

#include "platform/processor/PortableMath.h"
#include "engine/scene/Scene.h"
#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/queries/SceneCellLighting.h"

namespace zyn {

namespace {

/// A portal this far from the point (in the distance below) lends it nothing.
constexpr float kPortalReach = 1000.0f;

/// Adds each triple of the cell's coefficients times `weight` times their scale.
void AddCoefficients(const SceneCell* cell, float weight, Vector4* sh) {
  if (cell == nullptr) return;
  float scale = 0.0f;
  const AmbientCoefficients* coefficients = GetSceneCellLighting().CellCoefficients(*cell, &scale);
  if (coefficients == nullptr) return;
  for (uint32_t i = 0; i < AmbientCoefficients::kCount; ++i) {
    const float* rgb = coefficients->rgb[i];
    sh[i] = {sh[i].x + rgb[0] * weight * scale, sh[i].y + rgb[1] * weight * scale, sh[i].z + rgb[2] * weight * scale, 0.0f};
  }
}

/// The distance of the point from the portal: its height over the plane, growing by how far
/// it lies outside each edge, until it passes the reach. Each edge's normal is turned away
/// from the polygon's centre, whichever way the vertices are wound round the plane.
float PortalDistance(const ScenePortal& portal, const Vector4& p) {
  const Vector4 n{portal.plane.nx, portal.plane.ny, portal.plane.nz, 0.0f};
  float h = cull::Dot3(p, n) - portal.plane.w;
  Vector4 centre{0.0f, 0.0f, 0.0f, 0.0f};
  for (uint32_t i = 0; i < portal.vertexCount; ++i) {
    centre = {centre.x + portal.vertices[i].x, centre.y + portal.vertices[i].y, centre.z + portal.vertices[i].z, 0.0f};
  }
  const float share = portal.vertexCount != 0 ? 1.0f / static_cast<float>(portal.vertexCount) : 0.0f;
  centre = {centre.x * share, centre.y * share, centre.z * share, 0.0f};
  for (uint32_t i = 0; i < portal.vertexCount && h < kPortalReach; ++i) {
    const Vector4& current = portal.vertices[i];
    const Vector4& previous = portal.vertices[i == 0 ? portal.vertexCount - 1 : i - 1];
    const Vector4 edge{previous.x - current.x, previous.y - current.y, previous.z - current.z, 0.0f};
    Vector4 outward{edge.y * n.z - edge.z * n.y, edge.z * n.x - edge.x * n.z, edge.x * n.y - edge.y * n.x, 0.0f};
    float inverse = InverseSqrtEstimate(cull::Dot3(outward, outward));
    if (cull::Dot3(outward, {centre.x - current.x, centre.y - current.y, centre.z - current.z, 0.0f}) > 0.0f) inverse = -inverse;
    outward = {outward.x * inverse, outward.y * inverse, outward.z * inverse, 0.0f};
    const float e = cull::Dot3(outward, {p.x - current.x, p.y - current.y, p.z - current.z, 0.0f});
    if (h + e >= h) h += e;
  }
  return h;
}

/// Adds what the portal's target lends the point and returns its weight.
float AddPortalContribution(const ScenePortal& portal, const Vector4& p, Vector4* sh) {
  const float h = PortalDistance(portal, p);
  if (h >= kPortalReach) return 0.0f;
  const float weight = 1.0f - h / kPortalReach;
  AddCoefficients(portal.targetCell, weight, sh);
  return weight;
}

}  // namespace

bool Scene::SampleAmbientLight(const Vector4& point, Vector4* sh, Vector4* colour, uint32_t* word, float* value) {
  const SceneCell* cell = FindCell(point);
  // The resolver the culler maps points with is a cell group.
  if (cell == nullptr && cellResolver_ != nullptr) cell = static_cast<const SceneCellGroup*>(cellResolver_)->GetCell(0);
  for (uint32_t i = 0; i < AmbientCoefficients::kCount; ++i) sh[i] = {0.0f, 0.0f, 0.0f, 0.0f};
  *colour = {1.0f, 1.0f, 1.0f, 0.0f};
  *word = 0;
  *value = 1.0f;
  if (cell == nullptr) return true;
  SceneCellLighting& lighting = GetSceneCellLighting();
  if (lighting.HasLightProbeData(*cell)) {
    AmbientProbeSample sample{};
    if (lighting.SampleLightProbes(point, *cell, &sample)) {
      for (uint32_t i = 0; i < AmbientCoefficients::kCount; ++i) {
        const float* rgb = sample.coefficients.rgb[i];
        sh[i] = {rgb[0], rgb[1], rgb[2], 0.0f};
      }
      *colour = sample.colour;
      *word = sample.word;
      *value = sample.value;
      return true;
    }
  }
  AddCoefficients(cell, 1.0f, sh);
  float weight = 1.0f;
  auto* mutableCell = const_cast<SceneCell*>(cell);
  for (uint32_t k = 0; k < cell->GetStaticPortalCount(); ++k) {
    weight += AddPortalContribution(mutableCell->GetStaticPortal(k), point, sh);
  }
  for (uint32_t k = 0; k < cell->GetDynamicPortalCount(); ++k) {
    const SceneDynamicPortal* portal = cell->GetDynamicPortal(k);
    if (portal->IsOpen() && portal->GetTargetCell() != nullptr) weight += AddPortalContribution(portal->GetRecord(), point, sh);
  }
  if (weight > 1.0f) {
    const float inverse = 1.0f / weight;
    for (uint32_t i = 0; i < AmbientCoefficients::kCount; ++i) {
      sh[i] = {sh[i].x * inverse, sh[i].y * inverse, sh[i].z * inverse, 0.0f};
    }
  }
  return true;
}

}  // namespace zyn
