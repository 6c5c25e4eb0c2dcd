/*
 * Builds volume sets from chunks into a space's planner and keeps portals, islands and registered
 * paths in step as sets come and go or masks change. Loading runs in a fixed order: build the
 * sets, join them by portals, then assign islands, because islands flood through portals. Removal
 * drops islands first, then invalidates paths, unlinks portals and deletes the set last. Volumes
 * and portals work directly on the chunk's records, which BuildSet modifies in place.
 */
#include "bfx/planner3d/planner/Planner3D.h"

#include "bfx/planner3d/paths/Path3D.h"
#include "bfx/planner3d/planner/VolumeJoining.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/planner3d/volumes/VolumeChunkCheck.h"
#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ChunkReader.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/ResourceRegistry.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

Planner3DInstance* GetPlanner3DInstance() {
  return static_cast<Planner3DInstance*>(g_system->modules->GetInstance(kPlanner3DSlot));
}

void MoveFloats(float* at, const Vec3& offset) {
  at[0] += offset.x;
  at[1] += offset.y;
  at[2] += offset.z;
}

bool AddVolumeChunk(Space* space, uint32_t, ChunkReader* reader, const PlacementRecord* placement) {
  Planner3D* planner = GetPlanner3D(space);
  if (planner == nullptr) return false;
  // A chunk without a placement record is loaded at the world origin.
  return planner->LoadChunk(reader, placement != nullptr ? placement->position : Vec3{0.0f, 0.0f, 0.0f});
}

void RemoveVolumeChunk(Space* space, uint32_t, ChunkReader* reader) {
  if (Planner3D* planner = GetPlanner3D(space)) planner->UnloadChunk(reader);
}

bool IsVolumeChunkVersion(bool swapped, const void* body) { return LoadWord(body, swapped) == kVolumeChunkVersion; }

// Whether any waypoint of the path crosses one of the listed portals.
bool CrossesAny(const Path3D& path, const Array<VolumePortal*>& portals) {
  for (const Waypoint3D& waypoint : path.waypoints) {
    for (const VolumePortal* portal : portals) {
      if (waypoint.portal == portal) return true;
    }
  }
  return false;
}

}  // namespace

void Planner3DInstance::CreateSpaceComponent(Space& space) {
  space.SetComponent(kPlanner3DSlot, new (kCategoryPlanner3D) Planner3D(&space));
}

Planner3D::Planner3D(Space* owner) : space_(owner), sets_(kCategoryPlanner3D), paths_(kCategoryPlanner3D) {}

Planner3D::~Planner3D() = default;

bool Planner3D::LoadChunk(ChunkReader* reader, const Vec3& placement) {
  VolumeChunkLayout layout;
  const VolumeChunkFault fault = CheckVolumeChunk(reader, &layout);
  if (fault != VolumeChunkFault::kNone) {
    LogWarning("Volume chunk refused: %s\n", VolumeChunkFaultText(fault));
    return false;
  }
  // Everything stored in the planner is in the space's local frame, so the world placement is
  // converted once here.
  const Vec3 offset = space_->WorldToLocal(placement);
  const int32_t firstNew = sets_.Count();
  Planner3DInstance* instance = GetPlanner3DInstance();
  for (const VolumeSetLayout& setLayout : layout.sets) {
    const int32_t id = instance != nullptr ? instance->setCounter++ : 0;
    auto* set = new (kCategoryPlanner3D) VolumeSet(space_, reader->Image(), setLayout.header, id);
    BuildSet(set, setLayout, layout, offset);
    sets_.Push(set);
  }
  for (int32_t i = firstNew; i < sets_.Count(); ++i) {
    for (int32_t j = 0; j < sets_.Count(); ++j) {
      if (j != i) JoinVolumeSets(sets_[i], sets_[j]);
    }
  }
  // Islands wait until all portals exist. A volume already reached by an earlier flood is skipped.
  // Running out of ids still counts as a successful load: the sets stay and the remaining volumes
  // have no island.
  for (int32_t i = firstNew; i < sets_.Count(); ++i) {
    for (Volume* volume : sets_[i]->volumes) {
      if (volume->island == kNoVolumeIsland && !islands_.Assign(volume)) return true;
    }
  }
  return true;
}

void Planner3D::BuildSet(VolumeSet* set, const VolumeSetLayout& setLayout, const VolumeChunkLayout& chunk,
                         const Vec3& offset) {
  const VolumeSetHeader& header = *setLayout.header;
  for (uint32_t v = 0; v < header.volumeCount; ++v) {
    auto* volume = new (kCategoryPlanner3D) Volume(set, chunk.volumes[setLayout.firstVolume + static_cast<int32_t>(v)],
                                                   static_cast<int32_t>(v));
    VolumePlane planes[kMaxVolumePlanes];
    const int32_t count = volume->CopyPlanes(planes);
    Vec3 corners[kMaxVolumeCorners];
    const int32_t cornerCount = VolumeCorners(planes, count, corners, kMaxVolumeCorners);
    constexpr int32_t kFewestCornersWithRadius = 4;
    // The centre is the average of the corners and the radius reaches the farthest one, giving the
    // bounding sphere that VolumeCollector rejects by. A cube with side 2 gets a radius of about
    // 1.73. With fewer than four corners both keep their constructed values.
    if (cornerCount >= kFewestCornersWithRadius) {
      Vec3 sum{0.0f, 0.0f, 0.0f};
      for (int32_t i = 0; i < cornerCount; ++i) sum = sum + corners[i];
      volume->centre = sum * (1.0f / static_cast<float>(cornerCount));
      for (int32_t i = 0; i < cornerCount; ++i) volume->radius = MaxFloat(volume->radius, Vec3Length(corners[i] - volume->centre));
    }
    set->volumes.Push(volume);
  }
  for (uint32_t p = 0; p < header.portalCount; ++p) {
    VolumePortalRecordHeader* record = chunk.portals[setLayout.firstPortal + static_cast<int32_t>(p)];
    // Record indices count within the set, so the volumes must have been pushed in record order
    // before this loop. The final false goes with a record lying in the chunk; MakePortal passes
    // true for one it allocates.
    set->portals.Push(new (kCategoryPlanner3D) VolumePortal(set, record, set->volumes[record->volumeA],
                                                            set->volumes[record->volumeB], false));
    // The indices are overwritten once turned into pointers, so the record can't be resolved by
    // index a second time.
    record->volumeA = kConsumedIndex;
    record->volumeB = kConsumedIndex;
  }
  // Volumes name their portals by index too, which is why this needs its own pass after all
  // portals are made.
  for (Volume* volume : set->volumes) {
    VolumePortalRef* refs = volume->PortalRefs();
    for (uint32_t r = 0; r < volume->record->portalRefCount; ++r) {
      volume->portals.Push({set->portals[refs[r].portal], refs[r].face});
      refs[r].portal = kConsumedIndex;
    }
  }
  // Moving the set happens before LoadChunk joins it, as joining compares planes and corners of
  // different sets in one frame. Normals and radii don't change under a shift.
  if (offset == Vec3{0.0f, 0.0f, 0.0f}) return;
  MoveFloats(setLayout.header->boxMin, offset);
  MoveFloats(setLayout.header->boxMax, offset);
  for (Volume* volume : set->volumes) {
    volume->centre = volume->centre + offset;
    auto* planes = reinterpret_cast<VolumePlaneRecord*>(volume->record + 1);
    for (uint32_t i = 0; i < volume->record->planeCount; ++i) {
      // A plane holds the points with normal · x = d, so a shift adds normal · offset. With normal
      // (0, 1, 0), d = 2 and offset (5, 3, 0), d becomes 5.
      planes[i].d += Dot({planes[i].normal[0], planes[i].normal[1], planes[i].normal[2]}, offset);
    }
  }
  for (VolumePortal* portal : set->portals) {
    portal->centroid = portal->centroid + offset;
    auto* vertices = reinterpret_cast<float*>(portal->record + 1);
    for (int32_t i = 0; i < portal->VertexCount(); ++i) MoveFloats(vertices + kVertexWords * static_cast<size_t>(i), offset);
  }
}

void Planner3D::UnloadChunk(ChunkReader* reader) {
  const void* image = reader->Image();
  // RemoveSet closes the gap by moving later sets down, so walking backwards skips none.
  for (int32_t i = sets_.Count() - 1; i >= 0; --i) {
    if (sets_[i]->image == image) RemoveSet(sets_[i]);
  }
}

void Planner3D::RemoveSet(VolumeSet* set) {
  // Done while the set's volumes and portals are all still in place.
  for (Volume* volume : set->volumes) islands_.Remove(volume, nullptr);
  Array<VolumePortal*> joins(kCategoryPlanner3D);
  for (Volume* volume : set->volumes) {
    for (const VolumePortalLink& link : volume->portals) {
      // The test compares volumes, not sets, so portals inside the set are gathered along with
      // those leading to other sets. An inner portal is met from both of its volumes, hence
      // PushUnique.
      if (link.portal->sideA != link.portal->sideB) PushUnique(&joins, link.portal);
    }
  }
  // Paths crossing what goes, or ending in it, hold pointers into it: they become invalid.
  for (Path3D* path : paths_) {
    if ((path->goalVolume != nullptr && path->goalVolume->set == set) || CrossesAny(*path, joins)) path->valid = 0;
  }
  for (VolumePortal* portal : joins) {
    Volume* const sides[] = {portal->sideA, portal->sideB};
    for (Volume* side : sides) {
      // Walking down is what makes removal by swap work here: the entry moved into the hole comes
      // from the end and has already been looked at.
      for (int32_t k = side->portals.Count() - 1; k >= 0; --k) {
        if (side->portals[k].portal == portal) side->portals.RemoveBySwap(k);
      }
    }
    // A join belongs to the set that was being loaded when it was made, which may be the other
    // one. It has to leave that owner's array before it is deleted.
    VolumeSet* owner = portal->set;
    for (int32_t k = 0; k < owner->portals.Count(); ++k) {
      if (owner->portals[k] == portal) {
        owner->portals.RemoveBySwap(k);
        break;
      }
    }
    owner->DeletePortal(portal);
  }
  for (int32_t i = 0; i < sets_.Count(); ++i) {
    if (sets_[i] == set) {
      // Keeps the load order, which the joins and island assignment follow.
      for (int32_t k = i + 1; k < sets_.Count(); ++k) sets_[k - 1] = sets_[k];
      sets_.PopBack();
      break;
    }
  }
  // Last, because the steps above still read the set's volumes and compare its address.
  delete set;
}

void Planner3D::SetVolumeMask(Volume* volume, uint32_t mask) {
  if (volume->mask == mask) return;
  Array<Volume*> collected(kCategoryPlanner3D);
  // The islands of the volume and of its direct neighbours are dissolved, since the new mask may
  // split one or merge several. Every volume that loses its island is collected for a new one.
  islands_.Remove(volume, &collected);
  for (const VolumePortalLink& link : volume->portals) {
    if (Volume* next = link.portal->Other(volume); next != nullptr && next->island != kNoVolumeIsland) {
      islands_.Remove(next, &collected);
    }
  }
  // Remove does nothing for a volume that had no island, so it is added here; otherwise the new
  // mask would never get it one.
  if (volume->island == kNoVolumeIsland) PushUnique(&collected, volume);
  volume->mask = mask;
  for (Path3D* path : paths_) {
    // Path mask 6 against new mask 1 gives 0, so the path is checked further; against new mask 2
    // it may still enter and stays valid. The mask is read through the caller's pointer, which
    // must therefore outlive the registration. Paths ending in this volume are passed over.
    if ((*path->mask & mask) != 0 || path->goalVolume == volume || path->WaypointCount() == 0) continue;
    for (int32_t i = 0; i < path->WaypointCount(); ++i) {
      if (path->EnteredVolume(i) == volume) {
        path->valid = 0;
        break;
      }
    }
  }
  for (Volume* reset : collected) {
    // One flood can cover several collected volumes, so those that have an island again are
    // skipped. The loop ends once no id is free.
    if (reset->island == kNoVolumeIsland && !islands_.Assign(reset)) break;
  }
}

void Planner3D::Unregister(Path3D* path) {
  // A path that is not in the list is ignored.
  for (int32_t i = 0; i < paths_.Count(); ++i) {
    if (paths_[i] == path) {
      paths_.RemoveBySwap(i);
      return;
    }
  }
}

void RegisterPlanner3D() {
  const MiddlewareLock lock;
  g_system->modules->Register(kPlanner3DSlot, new (kCategoryPlanner3D) Planner3DInstance());
  RegisterChunkHandler(kPlanner3DChunkId, &AddVolumeChunk, &RemoveVolumeChunk, &IsVolumeChunkVersion);
}

Planner3D* GetPlanner3D(Space* space) {
  return space != nullptr ? static_cast<Planner3D*>(space->GetComponent(kPlanner3DSlot)) : nullptr;
}

}  // namespace bfx
