#pragma once
// A flying mover's contact with the planner's volumes: its position, a counted reference to
// the volume it is in, and the faces it slides along (none, one face, an edge of two, a corner
// of three). Moving casts the step against the volume's faces, crosses portals into volumes
// the surfer accepts and slides along the faces it cannot cross.
//
//   bfx::Surfer3D surfer(space);
//   surfer.Place(point, volume);
//   surfer.Move(velocity, dt);

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace bfx {

class Space;
class Volume;

class Surfer3D {
 public:
  enum Contact : int32_t { kFree = 0, kOnFace = 1, kOnEdge = 2, kInCorner = 3 };

  explicit Surfer3D(Space* owner) : space(owner) {}
  /// Releases the volume reference.
  virtual ~Surfer3D() = default;
  Surfer3D(const Surfer3D&) = delete;
  Surfer3D& operator=(const Surfer3D&) = delete;

  /// Whether the surfer may enter the volume.
  virtual bool AcceptsVolume(const Volume& volume) const {
    (void)volume;
    return true;
  }
  /// Stands at the point in the volume (null: none), free of every face.
  void Place(const Vec3& point, Volume* in);
  /// Moves by velocity x dt through the volumes, sliding along faces, in at most 10 passes.
  void Move(const Vec3& velocity, float dt);
  /// The live volume, or null.
  Volume* GetVolume() const;

  Space* space;
  Vec3 position{0.0f, 0.0f, 0.0f};
  ResourceHandle volume;
  int32_t contact = kFree;
  int32_t faces[3] = {-1, -1, -1};

 private:
  // One pass; the share of `time` left.
  float Pass(Volume* in, Vec3* v, float time, bool* done);
  // Casts the step within the volume with up to two faces excluded; the share of time left.
  float Cast(Volume* in, Vec3* v, float time, int32_t excludedA, int32_t excludedB, bool* done);
  // The volume beyond a portal of the face near the position that the surfer accepts, or null.
  Volume* PortalNear(Volume* in, int32_t face) const;
  void Enter(Volume* next);
};

}  // namespace bfx
