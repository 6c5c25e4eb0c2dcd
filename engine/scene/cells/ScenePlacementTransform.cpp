/*
 * Turns a terrain-group entry into a placement transform: the placement matrix is always copied,
 * and the entry's optional scaled record, when present, supplies the effective matrix and the
 * scale.
 */
#include "engine/scene/cells/ScenePlacementTransform.h"

#include <cstring>

namespace zyn {

namespace {

Matrix MatrixOf(const float (&words)[16]) {
  Matrix matrix;
  std::memcpy(matrix.m, words, sizeof matrix.m);
  return matrix;
}

}  // namespace

ScenePlacementTransform ScenePlacementTransform::FromTerrainGroupEntry(const SceneTerrainGroupEntry& entry) {
  ScenePlacementTransform transform;
  transform.placement = MatrixOf(entry.matrix);
  if (const SceneTerrainScale* scaled = entry.scaled.Get()) {
    transform.effective = MatrixOf(scaled->matrix);
    transform.scale = {scaled->scale[0], scaled->scale[1], scaled->scale[2], scaled->scale[3]};
    transform.hasScale = true;
  } else {
    // Without a scaled record both matrices are equal and the scale keeps its default of one.
    transform.effective = transform.placement;
  }
  return transform;
}

}  // namespace zyn
