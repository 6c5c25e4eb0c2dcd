#pragma once
// The volume planner of flying agents: one system-wide instance (the module in slot 2) and
// one `bfx::Planner3D` per space, holding the volume sets loaded from images' volume chunks,
// the islands over them and the registry of live 3D paths. Loading checks the whole chunk
// before building anything, builds its sets, joins them by portals to every set loaded
// before, and gives the new volumes islands.
//
//   bfx::RegisterPlanner3D();                       // before bfx::Start
//   bfx::Planner3D* planner = bfx::GetPlanner3D(space);
//   bfx::Volume* volume = planner->FindClosestVolume(point, ~0u);
//   bfx::Path3D* path = planner->FindPath(start, volume, goal, goalVolume, &mask);

#include <cstdint>

#include "bfx/planner3d/islands/VolumeIslands.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class ChunkReader;
class Path3D;
class Space;
class Volume;
class VolumeSet;
struct VolumeChunkLayout;
struct VolumeSetLayout;

/// Where a straight flight through the volumes ends.
struct VolumeRayResult {
  Vec3 end;
  /// The blocking face's normal turned back into the volume, or zero.
  Vec3 wallNormal;
  uint8_t hit;
  float distance;
};

class Planner3DInstance final : public InstanceComponent {
 public:
  /// Makes the space's 3D planner and stores it in the space's slot.
  void CreateSpaceComponent(Space& space) override;

  uint8_t debugFlags[4] = {};
  /// The id of the next set loaded.
  int32_t setCounter = 0;
};

class Planner3D final : public SpaceComponent {
 public:
  explicit Planner3D(Space* owner);
  /// Frees the islands, the path registry and the set array (sets go with their images).
  ~Planner3D() override;
  Planner3D(const Planner3D&) = delete;
  Planner3D& operator=(const Planner3D&) = delete;

  Space* GetSpace() const override { return space_; }

  /// Checks and builds the chunk at the reader's cursor, placed at `placement` (world);
  /// false, with a warning and nothing built, for a chunk that fails its check.
  bool LoadChunk(ChunkReader* reader, const Vec3& placement);
  /// Removes every set loaded from the reader's image.
  void UnloadChunk(ChunkReader* reader);
  /// Changes a volume's mask: its island and its neighbours' are rebuilt and paths through
  /// it that the new mask shuts out lose their valid flag.
  void SetVolumeMask(Volume* volume, uint32_t mask);

  /// A registered path from start to goal (planner frame) entering only volumes whose mask
  /// shares a bit with *mask; null when none exists.
  Path3D* FindPath(const Vec3& start, Volume* startVolume, const Vec3& goal, Volume* goalVolume, const uint32_t* mask);
  void Unregister(Path3D* path);

  /// The closest volume whose mask shares a bit with `mask`; null when none.
  Volume* FindClosestVolume(const Vec3& point, uint32_t mask) const;
  /// The closest volume of an island reachable from the volume's island under `mask`; null
  /// when the volume has no island or nothing is found.
  Volume* FindClosestVolumeInIsland(Volume* volume, const Vec3& point, uint32_t mask);
  /// The straight flight from `point` along direction x distance.
  void Raycast(const Vec3& point, const Vec3& direction, float distance, uint32_t mask, VolumeRayResult* out) const;

  const Array<VolumeSet*>& GetSets() const { return sets_; }
  const Array<Path3D*>& GetPaths() const { return paths_; }
  VolumeIslandTable& GetIslands() { return islands_; }

 private:
  void BuildSet(VolumeSet* set, const VolumeSetLayout& layout, const VolumeChunkLayout& chunk,
                const Vec3& offset);
  void RemoveSet(VolumeSet* set);

  Space* space_;
  Array<VolumeSet*> sets_;
  Array<Path3D*> paths_;
  VolumeIslandTable islands_;
};

/// Registers the 3D planner module and its volume chunk handler, under the lock.
void RegisterPlanner3D();
/// The space's 3D planner, or null.
Planner3D* GetPlanner3D(Space* space);

}  // namespace bfx
