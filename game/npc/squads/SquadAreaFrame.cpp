// The frame a squad gathers in where no squad marker places it: laid in the plane of the
// navigation area under the gathering point, so a circle of places follows a slope.
#include "engine/core/math/Matrix.h"
#include "game/npc/squads/SquadNavigation.h"

namespace {

void SetRow(zyn::Matrix* frame, int row, const zyn::Vector3& v, float w) {
  frame->m[row][0] = v.x;
  frame->m[row][1] = v.y;
  frame->m[row][2] = v.z;
  frame->m[row][3] = w;
}

}  // namespace

bool AreaFrameAtPoint(zyn::Matrix* out, const zyn::Vector3& point, uint32_t layer) {
  out->SetIdentity();
  SetRow(out, 3, point, 1.0f);
  SquadNavigation& navigation = GetSquadNavigation();
  const bfx::AreaHandle area = navigation.AreaAt(point, layer);
  zyn::Vector3 start, end, normal;
  if (!navigation.FirstEdgeAndNormal(area, &start, &end, &normal)) return false;
  const zyn::Vector3 none = {};
  const zyn::Vector3 x = zyn::UnitOr({end.x - start.x, end.y - start.y, end.z - start.z, 0.0f}, none);
  const zyn::Vector3 z = normal;
  const zyn::Vector3 y = zyn::UnitOr(zyn::Cross(z, x), none);
  // An edge of no length, or a normal along the edge, makes no frame: the places stay level
  // rather than collapse onto a line.
  if (y.IsZero()) return false;
  SetRow(out, 0, x, 0.0f);
  SetRow(out, 1, y, 0.0f);
  SetRow(out, 2, z, 0.0f);
  return true;
}
