#pragma once
// The loaded records of the volume planner: a set of convex volumes from one chunk, its
// volumes (handle targets: game code holds them through handles) and the portals that join
// volumes on shared faces. Planes and portal vertices stay in the loaded data; the records
// point at them.
//
//   bfx::VolumePlane plane = volume->GetPlane(0);
//   bfx::Volume* beyond = link.portal->Other(volume);

#include <cstdint>

#include "bfx/planner3d/volumes/VolumeChunkLayout.h"
#include "bfx/planner3d/volumes/VolumeGeometry.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class Space;
class Volume;
class VolumePortal;
class VolumeSet;

/// No island.
inline constexpr int32_t kNoVolumeIsland = 1023;

/// A portal of a volume and the index of the volume's plane that holds it.
struct VolumePortalLink {
  VolumePortal* portal;
  int32_t face;
};

class Volume final : public HandleTargetBase {
 public:
  Volume(VolumeSet* owner, VolumeRecordHeader* data, int32_t indexInSet);
  ~Volume() override = default;

  int32_t PlaneCount() const { return static_cast<int32_t>(record->planeCount); }
  VolumePlane GetPlane(int32_t index) const;
  /// Copies the planes into `out` (room for PlaneCount()); the count.
  int32_t CopyPlanes(VolumePlane* out) const;
  VolumePortalRef* PortalRefs() const;
  /// Changes the mask of the handle's volume under the lock (its planner rebuilds the
  /// islands around it and invalidates the paths it shuts out); nothing when it is gone.
  static void SetMask(const ResourceHandle& volume, uint32_t mask);
  /// The closest point of the volume to p (p itself inside).
  Vec3 ClosestPoint(const Vec3& p) const;
  /// Where the segment from start to *end leaves the volume through a face other than the two
  /// excluded ones (-1 for none): true with *end moved to the hit point, the face and the first
  /// portal on that face holding the point (or null); false (face -1, no portal) when the
  /// segment stays inside.
  bool FindExit(const Vec3& start, Vec3* end, int32_t excludedA, int32_t excludedB, int32_t* face,
                VolumePortal** portal) const;

  VolumeSet* set;
  VolumeRecordHeader* record;
  int32_t index;
  /// The mean of the corner points; the largest corner distance from it (0 with 3 corners or
  /// fewer).
  Vec3 centre{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  int32_t island = kNoVolumeIsland;
  uint32_t mask;
  Array<VolumePortalLink> portals;
};

class VolumePortal final : public MemoryObject {
 public:
  /// `dynamicRecord`: the record when a join made it (freed with the portal), else null.
  VolumePortal(VolumeSet* owner, VolumePortalRecordHeader* data, Volume* a, Volume* b, bool dynamicRecord);

  int32_t VertexCount() const { return static_cast<int32_t>(record->vertexCount); }
  Vec3 Vertex(int32_t index) const;
  /// The volume on side 1 (A) or 0 (B).
  Volume* OnSide(int32_t side) const { return side == 1 ? sideA : sideB; }
  Volume* OppositeSide(int32_t side) const { return side == 1 ? sideB : sideA; }
  /// The other volume of the portal; null when `volume` is neither side.
  Volume* Other(const Volume* volume) const;
  /// Inside the polygon (within `tolerance` of an edge line counts as inside), on the plane
  /// through its first three vertices.
  bool Contains(const Vec3& point, float tolerance) const;
  /// The plane through the first three vertices; false when they are in one line.
  bool GetPlane(VolumePlane* out) const;

  VolumeSet* set;
  VolumePortalRecordHeader* record;
  Vec3 centroid{0.0f, 0.0f, 0.0f};
  Volume* sideA;
  Volume* sideB;
  bool dynamic;
};

class VolumeSet final : public MemoryObject {
 public:
  VolumeSet(Space* owner, const void* fromImage, VolumeSetHeader* data, int32_t setId);
  /// Frees its portals, volumes and join records.
  ~VolumeSet();
  VolumeSet(const VolumeSet&) = delete;
  VolumeSet& operator=(const VolumeSet&) = delete;

  Box GetBox() const;
  /// Deletes one of the set's portals (its join record with it).
  void DeletePortal(VolumePortal* portal);

  Space* space;
  const void* image;
  VolumeSetHeader* header;
  Array<Volume*> volumes;
  Array<VolumePortal*> portals;
  int32_t id;
};

}  // namespace bfx
