// A cell's side of the scene lights: its light list, the records of the dynamic lights
// carried into it, the propagation of a light on through cell links and open portals, and
// the bin masks from which the entities in the cell are linked to those lights.

#include <algorithm>

#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/entities/LightViewVolumes.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/entities/SceneLightPath.h"
#include "engine/scene/visibility/FrameViewVolume.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

/// Drawable kind flags that decide whether an entity takes a dynamic light: lit, not
/// excluded, or a shadow receiver while the light casts shadows near it.
constexpr uint32_t kTakesLights = 0x40;
constexpr uint32_t kIgnoresLights = 0x20;
constexpr uint32_t kShadowReceiver = 0x01;

// The receiver bit is tested apart from the ignore bit: flags 0x40 pass, 0x60 fail, and 0x61 pass
// only while the light reports WithinFarShadow.
bool TakesLight(const SceneEntity& entity, const SceneLight& light) {
  const uint32_t flags = entity.KindFlags();
  return ((flags & kTakesLights) != 0 && (flags & kIgnoresLights) == 0) ||
         ((flags & kShadowReceiver) != 0 && light.WithinFarShadow());
}

// The shift is defined only for indices below 64, so callers check the index against kMaskBits
// first.
uint64_t MaskBit(uint32_t record) { return uint64_t{1} << record; }

/// The record keeps a copy of the volume and its packed tree after the others.
void AddViewVolume(SceneCellLightRecord& record, const ViewVolume& volume) {
  ViewVolume* kept = CopyHeapViewVolume(volume);
  record.viewVolumes.push_back(kept);
  // The write offset is taken before the buffer grows, and the address after, because resize may
  // move the bytes. Trees must lie back to back with no gaps: ShiftLightRecords steps from one to
  // the next by block size.
  const size_t at = record.packedTrees.size();
  record.packedTrees.resize(at + kept->SerialisedSize(), 0);
  kept->Serialise(reinterpret_cast<PackedOcclusionTree*>(record.packedTrees.data() + at));
}

/// The record becomes unclipped.
void DropViewVolumes(SceneCellLightRecord& record) {
  // The record owns one use of each kept copy and gives it back here. An empty list is also what
  // IsUnclipped tests, so on a record still holding a light this widens its reach to the whole
  // cell.
  for (ViewVolume* volume : record.viewVolumes) ReleaseViewVolume(volume);
  record.viewVolumes.clear();
  record.packedTrees.clear();
}

/// Whether the light of the record reaches the shape: unclipped, or through a view volume.
bool RecordReachesVolume(const SceneCellLightRecord& record, const BasicCullingVolume& volume) {
  if (record.IsUnclipped()) return true;
  for (const ViewVolume* view : record.viewVolumes) {
    if (view->ReachesVolume(volume, false)) return true;
  }
  // The view volumes act as a union: one that reaches the shape is enough, and the light is
  // refused only after each has missed.
  return false;
}

bool RecordReachesBox(const SceneCellLightRecord& record, const CentreExtentBox& box) {
  if (record.IsUnclipped()) return true;
  for (const ViewVolume* view : record.viewVolumes) {
    if (view->ReachesBox(box, false)) return true;
  }
  return false;
}

}  // namespace

void SceneCell::AddLight(SceneLight* light) {
  if (std::find(lights_.begin(), lights_.end(), light) == lights_.end()) lights_.push_back(light);
}

// The index returned doubles as the light's bit in the bin masks. Free records hold a null light,
// so a null argument would match the first free slot.
int32_t SceneCell::FindLightRecord(const SceneLight* light) const {
  for (size_t i = 0; i < lightRecords_.size(); ++i) {
    if (lightRecords_[i].light == light) return static_cast<int32_t>(i);
  }
  return -1;
}

// Takes the light off the list by moving the last entry into its place, so the list keeps no
// order. The record is emptied but not erased, because erasing would shift the indices, and so the
// mask bits, of the records after it.
void SceneCell::RemoveLight(SceneLight* light) {
  const auto it = std::find(lights_.begin(), lights_.end(), light);
  if (it != lights_.end()) {
    *it = lights_.back();
    lights_.pop_back();
  }
  const int32_t at = FindLightRecord(light);
  if (at < 0) return;
  UnlinkLightFromTerrain(light);
  // The record stays as a free slot for the next light.
  ClearLightMasks(static_cast<uint32_t>(at));
  // The bin masks have to be cleared before the slot is freed; otherwise the next light given this
  // index would inherit the old light's bits.
  SceneCellLightRecord& record = lightRecords_[static_cast<uint32_t>(at)];
  DropViewVolumes(record);
  record.word = 0;
  record.light = nullptr;
}

// Finds a slot for the light, or returns -1. A light that links objects needs an index below 64.
// With 70 records its search stops at 64, while a light that links none may take a free slot among
// all 70 or be appended as number 70.
int32_t SceneCell::AddLightRecord(SceneLight* light) {
  const auto count = static_cast<uint32_t>(lightRecords_.size());
  const bool links = light->LinksObjects();
  const uint32_t limit = links && count >= SceneCellLightRecord::kMaskBits ? SceneCellLightRecord::kMaskBits : count;
  for (uint32_t i = 0; i < limit; ++i) {
    if (lightRecords_[i].light == nullptr) {
      lightRecords_[i].light = light;
      return static_cast<int32_t>(i);
    }
  }
  if (links) {
    for (uint32_t i = 0; i < limit; ++i) {
      // Such a light can change index without touching the bins, since ComputeLightMasks sets no
      // bits for it. The swap moves its whole record to the free slot and leaves an empty one here
      // for the new light.
      if (lightRecords_[i].light->LinksObjects()) continue;
      // A light that marks no bins gives its index up and moves past the mask bits.
      uint32_t free = limit;
      while (free < lightRecords_.size() && lightRecords_[free].light != nullptr) ++free;
      if (free == lightRecords_.size()) lightRecords_.emplace_back();
      lightRecords_[i].Swap(lightRecords_[free]);
      lightRecords_[i].light = light;
      return static_cast<int32_t>(i);
    }
    // All 64 mask indices belong to lights that link objects, so there is no room. With fewer
    // records the limit equals the count, and appending still gives an index of at most 63.
    if (limit == SceneCellLightRecord::kMaskBits) return -1;
  }
  lightRecords_.emplace_back().light = light;
  return static_cast<int32_t>(count);
}

// Gathers the reasons a cell refuses a light: inactive, marked by a query (unless ignoreMark is
// set), closed to directional lights, or outside the light's scope. The directional bar tests
// kDirectional alone, so a kDirectionalSphere light is not stopped by it.
bool SceneCell::CanLightEnter(const SceneLight& light, const SceneCell& target, bool ignoreMark) const {
  if (!target.active_) return false;
  if (!ignoreMark && target.queryMark_ != 0) return false;
  if (light.Kind() == SceneLight::kDirectional && target.BarsDirectionalLights()) return false;
  if (light.Scope() == SceneLight::kScopeOwnGroup && target.group_ != group_) return false;
  if (light.Scope() == SceneLight::kScopeListedCells && !light.ListsCellId(target.id_)) return false;
  return true;
}

// Records the light in this cell, then carries it on depth first through links and portals. A null
// volume means the light arrives unclipped. The path holds the cells being crossed, and callers
// test it before entering a cell, which keeps loops of cells from recursing without end.
void SceneCell::PropagateLight(SceneLight* light, SceneLightPath& path, ViewVolume* volume) {
  path.entries.push_back({this, volume});
  const auto entry = static_cast<int32_t>(path.entries.size() - 1);
  // A light casting near shadows is cut by the occluders of every cell it crosses.
  ViewVolume* carved = nullptr;
  // The answer is kept in a local so that raising the occluder counters here and lowering them at
  // the end stay paired, whatever happens in between.
  const bool cutsByOccluders = light->WithinNearShadow();
  if (cutsByOccluders) {
    ViewVolume* cut = AddOccludersToViewVolume(volume, 0, *light);
    // The same pointer comes back when the cell has no occluders. Only a different one is a new
    // copy, which this call then owns and has to release.
    if (cut != volume) carved = volume = cut;
  }
  bool goOn = true;
  const int32_t at = FindLightRecord(light);
  if (at >= 0) {
    SceneCellLightRecord& record = lightRecords_[static_cast<uint32_t>(at)];
    if (record.IsUnclipped()) {
      // The light reaches this cell unclipped already: nothing more comes through it.
      goOn = false;
    } else if (volume == nullptr) {
      DropViewVolumes(record);
    } else {
      // The light came by another route. Its volume joins those already kept, and the light goes
      // on from here once more, since cells beyond may be reached through the new volume.
      AddViewVolume(record, *volume);
    }
  } else if (const int32_t added = AddLightRecord(light); added >= 0) {
    // This block is skipped when AddLightRecord finds no slot. The cell then keeps nothing of the
    // light, but the light still travels on to its neighbours.
    AddLight(light);
    if (std::find(light->Cells().begin(), light->Cells().end(), this) == light->Cells().end()) light->AddCell(this);
    LinkLightToTerrain(light);
    if (volume != nullptr) AddViewVolume(lightRecords_[static_cast<uint32_t>(added)], *volume);
  }
  // A light that enters a cell of an exterior group from elsewhere stops there; only its home cell
  // in such a group passes it on.
  const bool mayLeave = active_ && light->Scope() != SceneLight::kScopeHomeCell &&
                        (light->HomeCell() == this || !group_->IsExterior());
  if (goOn && mayLeave) {
    bool opened = false;
    if (!linkedCells_.empty() || !outgoingLinks_.empty()) {
      // The first cell with links on the path opens a link walk. Cells reached within it follow
      // links only and leave their portals to the opener. If A links to B and B to C, the walk
      // gathers A, B and C before a portal is tried, so no portal leads back into one of them.
      if (path.linkStart == SceneLightPath::kNoLinkStart) {
        path.linkStart = entry;
        opened = true;
      }
      // The lists may change under a propagation that relights: walk copies.
      for (const std::vector<SceneCell*>* list : {&linkedCells_, &outgoingLinks_}) {
        const std::vector<SceneCell*> targets = *list;
        for (SceneCell* target : targets) {
          if (path.Contains(target) || !CanLightEnter(*light, *target, false)) continue;
          target->PropagateLight(light, path, volume);
        }
      }
    }
    if (path.linkStart == SceneLightPath::kNoLinkStart) {
      PropagateLightThroughPortals(light, path, volume);
    } else if (opened) {
      // Every cell the link walk reached carries the light through its own portals.
      const auto start = static_cast<size_t>(path.linkStart);
      const size_t end = path.entries.size();
      // The walk is closed before the portals are tried, so that cells beyond them can open link
      // walks of their own and drop their path entries on return.
      path.linkStart = SceneLightPath::kNoLinkStart;
      for (size_t i = start; i < end; ++i) {
        // Copied by value because the call below pushes onto path.entries, which may reallocate
        // and leave a reference dangling.
        const SceneLightPath::Entry reached = path.entries[i];
        reached.cell->PropagateLightThroughPortals(light, path, reached.volume);
      }
      path.entries.resize(start + 1);
    }
  }
  // Cells reached inside an open link walk stay on the path for its opener.
  if (path.linkStart == SceneLightPath::kNoLinkStart) path.entries.resize(static_cast<size_t>(entry));
  if (cutsByOccluders) LowerOccluderVisits();
  if (carved != nullptr) ReleaseViewVolume(carved);
}

// Picks the enabled occluders whose radius covers the eye and returns how many were kept. It
// raises the visit counter of every occluder in the cell, even those it rejects, so each call must
// be matched by one LowerOccluderVisits.
uint32_t SceneCell::SelectOccluders(const Vector4& eye, uint32_t key, SceneOccluder** kept) {
  uint32_t count = 0;
  for (uint32_t o = 0; o < data_->header->occluderCount; ++o) {
    SceneOccluder* occluder = data_->occluders.Get()[o].Get();
    // Each occluder is used once on a path.
    if (occluder->visitCounter++ != 0) continue;
    if ((occluder->flags & SceneOccluder::kEnabled) == 0) continue;
    if (key != 0 && occluder->data->skippedByLights != 0) continue;
    const float dx = occluder->centre[0] - eye.x, dy = occluder->centre[1] - eye.y, dz = occluder->centre[2] - eye.z;
    occluder->scratchDistanceSquared = dx * dx + dy * dy + dz * dz;
    const float reach = occluder->data->radius;
    // Squares are compared to avoid a root: an offset of (3, 4, 0) gives 25, which a radius of 5
    // still keeps. A full array skips the occluder rather than ending the loop, because the
    // remaining counters must still be raised.
    if (occluder->scratchDistanceSquared > reach * reach || count == kMaxCellOccluders) continue;
    kept[count++] = occluder;
  }
  SortOccludersByDistance(count, kept);
  return count;
}

void SceneCell::LowerOccluderVisits() {
  if (data_ == nullptr) return;
  for (uint32_t o = 0; o < data_->header->occluderCount; ++o) --data_->occluders.Get()[o]->visitCounter;
}

// Returns the volume itself, possibly null, when there is nothing to cut with. Otherwise it cuts a
// new volume and leaves the source as it was, since other branches of the propagation still use
// it. A null volume starts from the light's own view volume.
ViewVolume* SceneCell::AddOccludersToViewVolume(ViewVolume* volume, uint32_t key, const SceneLight& light,
                                                Scene* frameMemory) {
  if (data_ == nullptr || data_->header->occluderCount == 0) return volume;
  ViewVolume* cut;
  if (volume == nullptr) {
    cut = light.MakeViewVolume(frameMemory);
  } else if (frameMemory != nullptr) {
    cut = CopyToFrameViewVolume(*frameMemory, *volume);
  } else {
    cut = CopyHeapViewVolume(*volume);
  }
  SceneOccluder* kept[kMaxCellOccluders];
  const uint32_t count = SelectOccluders(cut->eye, key, kept);
  for (uint32_t i = 0; i < count; ++i) cut->AddOccluder(*kept[i]);
  return cut;
}

void SceneCell::PropagateLightThroughPortals(SceneLight* light, SceneLightPath& path, ViewVolume* volume) {
  ViewVolume* made = nullptr;
  // A light with near shadows needs a volume for the portals to clip. One is made here, shared by
  // all the portals of this cell, and released once the last is done.
  if (light->WithinNearShadow() && volume == nullptr) made = volume = light->MakeViewVolume();
  const auto statics = static_cast<uint32_t>(portals_.size());
  const auto total = statics + static_cast<uint32_t>(dynamicPortals_.size());
  for (uint32_t k = 0; k < total; ++k) PropagateLightThroughPortal(k, path, light, volume);
  if (made != nullptr) ReleaseViewVolume(made);
}

// Static and dynamic portals share one numbering: with three static portals, k = 4 is
// dynamicPortals_[1]. An index past both is ignored.
void SceneCell::PropagateLightThroughPortal(uint32_t k, SceneLightPath& path, SceneLight* light, ViewVolume* volume) {
  const auto statics = static_cast<uint32_t>(portals_.size());
  if (k >= statics + dynamicPortals_.size()) return;
  ScenePortal& portal = k < statics ? portals_[k] : dynamicPortals_[k - statics]->GetRecord();
  SceneCell* target = portal.targetCell;
  if (portal.visiting != 0 || portal.open == 0 || target == nullptr || !target->active_) return;
  // Guards the portal against being entered again deeper in the recursion. There must be no return
  // between here and the reset at the end, or the portal would stay shut to later propagations.
  portal.visiting = 1;
  if (!path.Contains(target) && CanLightEnter(*light, *target, false)) {
    const Plane& plane = portal.plane;
    bool facingAway;
    if (light->Kind() == SceneLight::kDirectional || light->Kind() == SceneLight::kDirectionalSphere) {
      const Vector4 d = light->Direction();
      // The portal's normal points back into this cell, so light passes when it travels against
      // it. With normal (0, 0, 1), direction (0, 0, -1) gives -1 and passes; a direction parallel
      // to the portal gives 0 and does not.
      facingAway = plane.nx * d.x + plane.ny * d.y + plane.nz * d.z >= 0.0f;
    } else {
      const Vector4 p = light->Position();
      // A positioned light must stand strictly in front of the plane: with normal (0, 0, 1) and w
      // = 2, z = 3 gives 1 and passes, while z = 2 gives 0 and counts as facing away.
      facingAway = !(plane.nx * p.x + plane.ny * p.y + plane.nz * p.z - plane.w > 0.0f);
    }
    if (facingAway) {
      // A light standing in the portal lights the cells on both sides.
      if (light->HomeCell() == this && light->SecondCell() == target) target->PropagateLight(light, path, volume);
    } else {
      const CentreExtentBox box{portal.boxCentre, portal.boxHalfExtent};
      if (ClassifyBoxAgainstVolume(light->Volume(), box) == kCullingApart) {
        // The light's volume misses the portal.
      } else if (light->WithinNearShadow() && volume != nullptr) {
        // What of the light's view volume shows through the portal goes on.
        ViewVolume* through = NewHeapViewVolume();
        const ScenePortal* portals[] = {&portal};
        // When nothing of the volume shows through the portal the build fails and the light stops
        // here. The target's record makes its own copy, so this one can be released straight
        // after.
        if (through->BuildFromPortals(*volume, portals, 1, nullptr)) target->PropagateLight(light, path, through);
        ReleaseViewVolume(through);
      } else if (target->queryMark_ == 0) {
        // Without near shadows the volume is handed on uncut; a null one stays null, so the next
        // cell records the light as unclipped.
        target->PropagateLight(light, path, volume);
      }
    }
  }
  portal.visiting = 0;
}

// Uses the record's own bin lists to visit just the bins that carry the bit; index 3, for
// instance, clears 0x8 in each. The lists point into bins_, so the bins must stay in place while a
// record names them.
void SceneCell::ClearLightMasks(uint32_t index) {
  if (index >= lightRecords_.size()) return;
  SceneCellLightRecord& record = lightRecords_[index];
  if (index < SceneCellLightRecord::kMaskBits) {
    const uint64_t keep = ~MaskBit(index);
    for (SceneCellBin* bin : record.fullBins) bin->insideLightMask &= keep;
    for (SceneCellBin* bin : record.partialBins) bin->partlyInsideLightMask &= keep;
  }
  record.fullBins.clear();
  record.partialBins.clear();
}

// Rebuilds the light's bits in this cell's bins, then links the entities in the marked bins. Old
// bits are cleared first, so it can be run again after the light moves. Lights without a mask
// index are left alone.
void SceneCell::ComputeLightMasks(SceneLight* light) {
  const int32_t at = FindLightRecord(light);
  if (!light->LinksObjects() || at < 0 || at >= static_cast<int32_t>(SceneCellLightRecord::kMaskBits)) return;
  const auto index = static_cast<uint32_t>(at);
  ClearLightMasks(index);
  SceneCellLightRecord& record = lightRecords_[index];
  const uint64_t bit = MaskBit(index);
  if (hasBounds_) {
    for (SceneCellBin& bin : bins_) {
      const int answer = ClassifyBoxAgainstVolume(light->Volume(), CentreExtentBox{bin.centre, bin.halfExtent});
      if (answer == kCullingOverlapping) {
        if (!RecordReachesBox(record, CentreExtentBox{bin.centre, bin.halfExtent})) continue;
        bin.partlyInsideLightMask |= bit;
        record.partialBins.push_back(&bin);
      } else if (answer == kCullingInside) {
        bin.insideLightMask |= bit;
        record.fullBins.push_back(&bin);
      }
    }
  } else {
    // Without bounds there is no box to classify, so the first bin is marked as partly covered and
    // its entities are tested one by one.
    bins_[0].partlyInsideLightMask |= bit;
    record.partialBins.push_back(&bins_[0]);
  }
  // An entity may sit in several bins, even of different cells. The stamp marks what this light
  // update has already decided for it, so the volume test is not repeated.
  const uint64_t stamp = light->UpdateStamp();
  for (SceneCellBin* bin : record.fullBins) {
    for (uint32_t e = 0; e < bin->litCount; ++e) {
      SceneEntity* entity = bin->entities[e];
      if (entity->lightStamp == stamp && entity->stampLinked != 0) continue;
      if (!TakesLight(*entity, *light)) continue;
      entity->lightStamp = stamp;
      // Setting both marks makes the partial pass below skip this entity, which is why the full
      // bins go first.
      entity->stampLinked = entity->stampTouched = 1;
      if (!entity->HasLight(light)) entity->LinkLight(light);
    }
  }
  for (SceneCellBin* bin : record.partialBins) {
    for (uint32_t e = 0; e < bin->litCount; ++e) {
      SceneEntity* entity = bin->entities[e];
      const bool fresh = entity->lightStamp != stamp;
      // An entity seen before is tried again only if the light's volume touched it but no view
      // volume reached it: another cell's record of the same light may hold a view volume that
      // does.
      if (!fresh && !(entity->stampTouched != 0 && entity->stampLinked == 0)) continue;
      if (!TakesLight(*entity, *light)) continue;
      if (fresh) {
        entity->lightStamp = stamp;
        entity->stampTouched = VolumesOverlap(light->Volume(), entity->WorldBounds()) ? 1 : 0;
        entity->stampLinked = 0;
      }
      if (entity->stampTouched != 0 && entity->stampLinked == 0 && RecordReachesVolume(record, entity->WorldBounds())) {
        if (!entity->HasLight(light)) entity->LinkLight(light);
        entity->stampLinked = 1;
      }
    }
  }
}

// The reverse of ComputeLightMasks: one entity picks up lights from the masks its bin already
// carries. A fully covered bin links at once, while a partly covered one needs the volume and view
// tests. Records from 64 on own no bit and are passed over.
void SceneCell::LinkEntityLights(SceneEntity* entity, SceneCellBin* bin) {
  const auto count = std::min<size_t>(lightRecords_.size(), SceneCellLightRecord::kMaskBits);
  for (uint32_t i = 0; i < count; ++i) {
    const SceneCellLightRecord& record = lightRecords_[i];
    SceneLight* light = record.light;
    if (light == nullptr || entity->HasLight(light)) continue;
    const uint64_t bit = MaskBit(i);
    if ((bin->insideLightMask & bit) != 0) {
      entity->LinkLight(light);
    } else if ((bin->partlyInsideLightMask & bit) != 0 && VolumesOverlap(light->Volume(), entity->WorldBounds()) &&
               RecordReachesVolume(record, entity->WorldBounds())) {
      entity->LinkLight(light);
    }
  }
}

// Empties the cell while telling the other side first: entities forget their bins and lights drop
// the cell before the lists naming them are cleared. A light in both lists gets RemoveCell twice,
// so that call has to accept a cell already removed.
void SceneCell::ReleaseLightsAndEntities() {
  for (SceneCellBin& bin : bins_) {
    for (SceneEntity* entity : bin.entities) entity->ForgetBin(&bin);
    bin.entities.clear();
    bin.litCount = 0;
    bin.insideLightMask = bin.partlyInsideLightMask = 0;
  }
  for (SceneLight* light : lights_) light->RemoveCell(this);
  for (SceneCellLightRecord& record : lightRecords_) {
    if (record.light != nullptr) record.light->RemoveCell(this);
  }
  // The records hold plain pointers, so clearing the vector alone would leak the view volumes.
  for (SceneCellLightRecord& record : lightRecords_) DropViewVolumes(record);
  lights_.clear();
  lightRecords_.clear();
}

// Moves the kept volumes and their packed trees by the same offset, since both describe the same
// space and must agree.
void SceneCell::ShiftLightRecords(const Vector4& delta) {
  for (SceneCellLightRecord& record : lightRecords_) {
    for (ViewVolume* volume : record.viewVolumes) volume->Shift(delta);
    for (size_t at = 0; at < record.packedTrees.size();) {
      auto* tree = reinterpret_cast<PackedOcclusionTree*>(record.packedTrees.data() + at);
      tree->Shift(delta);
      // The size of a block follows from its node count: blocks of 96 and 64 bytes are visited at
      // 0 and 96, and the loop ends at 160.
      at += PackedOcclusionTree::BlockBytes(tree->NodeCount());
    }
  }
}

}  // namespace zyn
