#pragma once
// A portal between two cells as the cells keep it and view-volume builds read it: its
// outline, the cells on either side, its plane and its box.
//
//   for (uint32_t i = 0; i < cell.portalCount; ++i) {
//     const zyn::ScenePortal& portal = cell.portals[i];
//     if (portal.open && portal.targetCell != nullptr) ...   // look through it
//   }
//
// The vertices are wound so that (v1 - v0) x (v2 - v1) points along the plane's normal, and
// the normal points to the side the portal is looked through from. At most 64 vertices.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/Plane.h"

namespace zyn {

class SceneCell;
struct ScenePortalLink;

struct alignas(16) ScenePortal {
  const Vector4* vertices = nullptr;
  uint32_t vertexCount = 0;
  SceneCell* ownerCell = nullptr;
  SceneCell* targetCell = nullptr;
  Plane plane{0.0f, 0.0f, 0.0f, 0.0f};
  Vector4 boxCentre{0.0f, 0.0f, 0.0f, 0.0f};
  Vector4 boxHalfExtent{0.0f, 0.0f, 0.0f, 0.0f};
  const ScenePortalLink* link = nullptr;
  uint8_t open = 1;
  uint8_t targetIsSubcell = 0;
  uint8_t visiting = 0;  ///< a light is being carried through it

  /// Open and with a target.
  bool JoinsCells() const { return open != 0 && targetCell != nullptr; }
  /// Open, with a target, and both the owner and the target active.
  bool JoinsActiveCells() const;
  /// Stores the flag; when that changes whether the portal joins its cells (open, with a
  /// target, both active on opening), the owner's lights that touch it are relit.
  void SetOpen(bool on);
};

}  // namespace zyn
