/*
 * Places mesh chunks as tiles in a layer's slots and takes them out again, keeping the tile index,
 * the islands, the bridges between tiles and the links in step. AddTile prepares the chunk in
 * place and registers its islands, and only then stores the tile, indexes it and stitches it.
 * RemoveTile works from the outside in: bridges and links that touch the tile go while its areas
 * still exist, then its islands, then the tile itself. Both mark the cross-graph out of date and
 * raise the change count. Slots below highWater_ may be empty.
 */
#include "bfx/planner/layers/PlannerLayer.h"

#include <cstring>
#include <initializer_list>

#include "bfx/planner/crossgraph/XGraphImpl.h"
#include "bfx/planner/geometry/SideTests.h"
#include "bfx/planner/layers/EdgeCosts.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/HalfLinkPairs.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/AreaRecords.h"
#include "bfx/planner/mesh/TileAreaCursor.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/stitching/BridgeArea.h"
#include "bfx/planner/stitching/TileStitcher.h"
#include "bfx/runtime/boxtree/AreaTreeLayout.h"
#include "bfx/runtime/boxtree/BoxTreeQueries.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// The edge word a tile's edges hold while the cross-graph is on: no node yet.
constexpr uint32_t kNoCrossGraphNode = 0xFFFFFF;
constexpr uint32_t kLayerWordMask = 0x1F;

bool IsIdentityPlacement(const TilePlacement& placement) {
  return placement.position == Vec3{0.0f, 0.0f, 0.0f} && placement.orientation.w == 1.0f &&
         placement.orientation.x == 0.0f && placement.orientation.y == 0.0f && placement.orientation.z == 0.0f;
}

// The chunk's neighbour offsets become references; the run-time words start empty.
void LinkAreas(MeshChunk* chunk) {
  auto* base = reinterpret_cast<uint8_t*>(chunk);
  for (Area* area = FirstArea(chunk); area != AreaBlockEnd(chunk); area = NextArea(area)) {
    area->handleBlock = nullptr;
    area->pieces = nullptr;
    area->halfLinks = nullptr;
    area->searchParent = nullptr;
    SetIsland(*area, IslandTable::kNoIsland);  // islands are given at load
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      AreaEdge& edge = area->Edges()[i];
      // Offsets count bytes from the chunk's start, and 0 marks a wall, whose reference stays
      // null. A second run on the same chunk would take pointers for offsets.
      const uint32_t offset = edge.neighbour.Word();
      if (offset != 0) edge.neighbour = reinterpret_cast<Area*>(base + offset);
    }
  }
}

void PlaceAreas(MeshChunk* chunk, const Matrix4& placement) {
  chunk->box = TransformBox(chunk->box, placement);
  for (Area* area = FirstArea(chunk); area != AreaBlockEnd(chunk); area = NextArea(area)) {
    area->centre = TransformPoint(area->centre, placement);
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      area->Edges()[i].vertex = TransformPoint(area->Edges()[i].vertex, placement);
    }
  }
}

// Every edge's cost at the running unit length: between the centres across a neighbour, 0 on a wall.
void RecomputeChunkCosts(MeshChunk* chunk) {
  for (Area* area = FirstArea(chunk); area != AreaBlockEnd(chunk); area = NextArea(area)) {
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      if (area->Edges()[i].neighbour == nullptr) area->Edges()[i].cost = 0;
    }
    RecomputeEdgeCosts(area);
  }
}

bool StrictlyInside(const Box& inner, const Box& outer) {
  return inner.min.x > outer.min.x && inner.min.y > outer.min.y && inner.min.z > outer.min.z &&
         inner.max.x < outer.max.x && inner.max.y < outer.max.y && inner.max.z < outer.max.z;
}

}  // namespace

PlannerLayer::PlannerLayer(Space* space, int32_t index)
    : space_(space),
      index_(index),
      crossGraph_(new (kCategoryCrossGraph) XGraphImpl(this)),
      indexItems_(kCategoryPlanner),
      stitchList_(kCategoryPlanner) {}

PlannerLayer::~PlannerLayer() {
  // A bridge can stand in the extraAreas of two tiles but has one entry in stitchList_, so going
  // through that list frees it once.
  for (const StitchEntry& entry : stitchList_) FreeBridge(entry.bridge);
  for (int32_t slot = 0; slot < highWater_; ++slot) delete tiles_[slot];
  delete crossGraph_;
}

XGraph* PlannerLayer::SwapCrossGraph(XGraph* graph) {
  XGraph* previous = crossGraph_;
  crossGraph_ = graph;
  return previous;
}

int32_t PlannerLayer::PickSlot() const {
  // Equal counts mean there is no hole below highWater_, so the next slot is highWater_ itself, or
  // -1 at 2048. Otherwise the first hole is taken: with tiles in 0, 1 and 3, tileCount_ is 3,
  // highWater_ is 4 and the pick is 2.
  if (tileCount_ == highWater_) return highWater_ < kTileSlots ? highWater_ : -1;
  for (int32_t slot = 0; slot < highWater_; ++slot) {
    if (tiles_[slot] == nullptr) return slot;
  }
  return -1;
}

void PlannerLayer::BuildTile(NavTile& tile, const TilePlacement& placement) {
  MeshChunk* chunk = tile.chunk;
  LinkAreas(chunk);
  const Matrix4 transform = MatrixFromQuatPosition(QuatNormalize(placement.orientation), placement.position);
  if (!IsIdentityPlacement(placement)) PlaceAreas(chunk, transform);
  tile.box = chunk->box;

  const uint32_t tileBits = static_cast<uint32_t>(tile.tileIndex) << kAreaTileShift;
  for (Area* area = FirstArea(chunk); area != AreaBlockEnd(chunk); area = NextArea(area)) {
    area->searchWord = (area->searchWord & ~kAreaTileMask) | tileBits;
    if (placement.layerOffset != 0) {
      // Wraps within the 32 layers: layer 30 with offset 3 gives 33, masked to 1, and layer 0 with
      // offset -1 gives 31.
      const uint32_t layer = ((area->shape >> kAreaLayerShift) + static_cast<uint32_t>(placement.layerOffset)) & kLayerWordMask;
      area->shape = (area->shape & ~kAreaLayerMask) | (layer << kAreaLayerShift);
    }
  }
  if (GetPlannerInstance()->crossGraphSwitch != 0) {
    for (Area* area = FirstArea(chunk); area != AreaBlockEnd(chunk); area = NextArea(area)) {
      // With the cross-graph on, the cost field holds a node word instead of a cost, so no costs
      // are worked out in this case.
      for (uint32_t i = 0; i < area->EdgeCount(); ++i) area->Edges()[i].cost = kNoCrossGraphNode;
    }
  } else if (chunk->unitLength != GetWorldScale()) {
    // Costs stored for another unit length are worked out again. This needs the neighbour pointers
    // from LinkAreas and the centres PlaceAreas moved, so it comes after both.
    RecomputeChunkCosts(chunk);
  }

  chunk->layer += placement.layerOffset;
  if (tileCount_ > 0) std::memcpy(chunk->layerParameters, parameters_, sizeof(parameters_));
  tile.tree.treeStart = AreaTreeStart(chunk);
  tile.tree.root = AreaTreeRoot(tile.tree.treeStart);
  tile.tree.owned = false;
  tile.tree.inversePlacement = RigidInverse(transform);
  tile.islandState = islands_.AddTileAreas(tile) ? TileIslandState::kRegistered : TileIslandState::kFailed;
}

bool PlannerLayer::AddTile(MeshChunk* chunk, const TilePlacement& placement) {
  const int32_t slot = PickSlot();
  if (slot < 0) return false;
  auto* tile = new (kCategoryPlanner) NavTile(space_, this, chunk, slot);
  BuildTile(*tile, placement);
  // The tile enters tiles_ only once its islands are registered, so a failure leaves the slot, the
  // counts and the index as they were.
  if (tile->islandState == TileIslandState::kFailed) {
    // The islands the registration did give go too, so that no area keeps an id.
    islands_.ReleaseTileAreas(*tile);
    TearDown(*tile);
    delete tile;
    return false;
  }
  // Tested before the count rises: a tile entering an empty layer lends its parameters, also when
  // earlier tiles have all been removed. BuildTile has already written the layer's parameters into
  // the chunk of a later tile.
  if (tileCount_ == 0) std::memcpy(parameters_, chunk->layerParameters, sizeof(parameters_));
  ++tileCount_;
  if (slot >= highWater_) highWater_ = slot + 1;
  tiles_[slot] = tile;
  // Indexing comes before stitching because it sets the tile's indexEntry, which AddExtraArea
  // refits when a bridge makes the tile's box grow.
  RebuildTileIndex();
  crossGraph_->MarkOutOfDate();
  StitchTile(*this, *tile);
  ++changeCount_;
  return true;
}

void PlannerLayer::RebuildTileIndex() {
  indexItems_.Clear();
  for (int32_t slot = 0; slot < highWater_; ++slot) {
    NavTile* tile = tiles_[slot];
    // The entered box is larger than tile->box by the stitch reach, so a hit in the index does not
    // yet mean that the tile's own box is met.
    if (tile != nullptr) indexItems_.Push({GrowBox(tile->box, StitchReach(*tile)), tile, nullptr});
  }
  tileIndex_.Build(indexItems_.begin(), indexItems_.Count());
  for (const BoxTreeItem& item : indexItems_) static_cast<NavTile*>(item.user)->indexEntry = item.leaf;
}

void PlannerLayer::TilesInBox(const Box& box, Array<NavTile*>* out) const {
  if (tileCount_ == 0) return;
  if (StrictlyInside(tileIndex_.Bounds(), box)) {
    for (int32_t slot = 0; slot < highWater_; ++slot) {
      if (tiles_[slot] != nullptr) out->Push(tiles_[slot]);
    }
    return;
  }
  // The tree is searched by sphere, so the sphere around the box is used: a box 2 on a side has a
  // half-diagonal of about 1.73, which reaches past its faces at 1. The box test then drops tiles
  // found only in that excess or in their index margin.
  const Vec3 centre = (box.min + box.max) * 0.5f;
  for (BoxTreeSphereQuery query(tileIndex_, centre, BoxHalfDiagonal(box)); !query.IsDone(); query.Next()) {
    auto* tile = static_cast<NavTile*>(query.GetItem());
    if (!BoxesDisjoint(tile->box, box)) out->Push(tile);
  }
}

void PlannerLayer::AddExtraArea(NavTile* tile, Area* area) {
  tile->extraAreas.Push(area);
  tile->box = BoxUnion(tile->box, BoundsOfArea(*area));
  if (tile->indexEntry != nullptr) BoxTree::Refit(tile->indexEntry, GrowBox(tile->box, StitchReach(*tile)));
}

void PlannerLayer::RemoveTile(NavTile* tile) {
  if (tile == nullptr || tile->layer != this) return;
  Array<Area*> bridges(kCategoryPlanner);
  // The order matters: the stitch list points at the tile, so its entries go first, and links are
  // matched by reading their areas, so they are detached while the tile's areas and the bridges
  // still exist. Memory is freed only after that.
  UnlistBridgesOf(*tile, &bridges);
  DetachLinksOf(*tile, bridges);
  FreeBridges(*tile, bridges);
  islands_.ReleaseTileAreas(*tile);
  TearDown(*tile);
  tiles_[tile->tileIndex] = nullptr;
  delete tile;
  // highWater_ then falls past trailing holes: with tiles in 0, 1 and 3, removing 3 leaves it at
  // 2, equal to tileCount_, so PickSlot appends again.
  --tileCount_;
  while (highWater_ > 0 && tiles_[highWater_ - 1] == nullptr) --highWater_;
  RebuildTileIndex();
  crossGraph_->MarkOutOfDate();
  ++changeCount_;
}

void PlannerLayer::UnlistBridgesOf(const NavTile& tile, Array<Area*>* bridges) {
  Array<NavTile*> noted(kCategoryPlanner);
  int32_t kept = 0;
  for (int32_t k = 0; k < stitchList_.Count(); ++k) {
    const StitchEntry entry = stitchList_[k];
    if (entry.first != &tile && entry.second != &tile) {
      stitchList_[kept++] = entry;
      continue;
    }
    bridges->Push(entry.bridge);
    for (NavTile* joined : {entry.first, entry.second}) {
      if (joined == nullptr) continue;
      for (int32_t e = 0; e < joined->extraAreas.Count(); ++e) {
        if (joined->extraAreas[e] != entry.bridge) continue;
        for (int32_t m = e + 1; m < joined->extraAreas.Count(); ++m) joined->extraAreas[m - 1] = joined->extraAreas[m];
        joined->extraAreas.PopBack();
        break;
      }
      bool known = false;
      for (NavTile* seen : noted) known = known || seen == joined;
      if (!known) noted.Push(joined);
    }
  }
  while (stitchList_.Count() > kept) stitchList_.PopBack();
  for (NavTile* joined : noted) {
    // A union cannot be shrunk by taking one member out, so the box restarts from the chunk's and
    // takes in the extra areas left. Index entries keep their old boxes until RemoveTile rebuilds
    // the index.
    joined->box = joined->chunk->box;
    for (Area* extra : joined->extraAreas) joined->box = BoxUnion(joined->box, BoundsOfArea(*extra));
  }
}

void PlannerLayer::FreeBridges(const NavTile& tile, const Array<Area*>& bridges) {
  if (bridges.Count() == 0) return;
  Array<Area*> released(kCategoryPlanner);
  for (Area* bridge : bridges) {
    ForEachInUse(bridge, [&](Area* record) {
      if (IslandOf(*record) != IslandTable::kNoIsland) islands_.Release(record, &released);
    });
  }
  for (Area* bridge : bridges) {
    ForEachInUse(bridge, [&](Area* record) {
      for (uint32_t e = 0; e < record->EdgeCount(); ++e) {
        Area* beyond = record->Edges()[e].neighbour;
        if (beyond == nullptr) continue;
        for (uint32_t b = 0; b < beyond->EdgeCount(); ++b) {
          // Areas beyond the bridge drop their references to the record, which would otherwise
          // point to freed memory.
          if (beyond->Edges()[b].neighbour.Get() == record) beyond->Edges()[b].neighbour = nullptr;
        }
      }
    });
  }
  // What the releases reached outside the bridges and the tile going settles into islands
  // again once the bridges are gone.
  const auto tileIndex = static_cast<uint32_t>(tile.tileIndex);
  Array<Area*> settle(kCategoryPlanner);
  for (Area* area : released) {
    // Sorted out before the bridges are freed, since the test needs them.
    if (!IsRecordOf(area, bridges) && area->Tile() != tileIndex) settle.Push(area);
  }
  for (Area* bridge : bridges) FreeBridge(bridge);
  for (Area* area : settle) {
    // One flood can reach several of the listed areas; those that have an island by then are
    // skipped.
    if (IslandOf(*area) == IslandTable::kNoIsland) islands_.FloodFrom(area);
  }
}

void PlannerLayer::DetachLinksOf(const NavTile& tile, const Array<Area*>& bridges) {
  Planner* planner = GetPlanner(space_);
  if (planner == nullptr) return;
  IslandChangeList changes;
  for (LinkBase* link : planner->GetLinks()) {
    bool touches = false;
    for (const HalfLink* half : link->halfLinks) {
      // Tile indices are counted per layer, so the layer is compared first; another layer may have
      // a tile with the same index.
      touches = touches || (half->layer == this && (half->area->Tile() == static_cast<uint32_t>(tile.tileIndex) ||
                                                    IsRecordOf(half->area, bridges)));
    }
    // Decided before detaching, since that shortens link->halfLinks. The link loses its pairs on
    // this layer, including those that do not touch the tile.
    if (touches) DetachLinkFromLayer(*link, *this, &changes);
  }
  // The tile's own islands go next; those of the other ends learn of it now.
  IslandChangeList others;
  for (const IslandChange& change : changes.Entries()) {
    if (change.area->Tile() != static_cast<uint32_t>(tile.tileIndex)) others.Note(change.island, change.area);
  }
  islands_.RefreshLinkPairs(others);
}

void PlannerLayer::TearDown(NavTile& tile) {
  const auto release = [](Area* area) {
    if (area->handleBlock != nullptr) area->handleBlock->LoseArea();
    FreeAreaPieces(area->pieces);
    area->pieces = nullptr;
  };
  for (Area* area = FirstArea(tile.chunk); area != AreaBlockEnd(tile.chunk); area = NextArea(area)) release(area);
  // When RemoveTile calls this, the freed bridges have already left extraAreas, so the loop does
  // not reach them.
  for (Area* area : tile.extraAreas) release(area);
  tile.extraAreas.Clear();
}

void PlannerLayer::ClearSearchStamps() {
  for (int32_t slot = 0; slot < highWater_; ++slot) {
    if (tiles_[slot] == nullptr) continue;
    // The stamp shares searchWord with the tile index, so just the stamp bits are cleared.
    TileAreaCursor cursor(*tiles_[slot]);
    while (Area* area = cursor.Next()) area->searchWord &= ~kAreaStampMask;
  }
}

NavTile* PlannerLayer::FindTileOfChunk(const MeshChunk* chunk) const {
  for (int32_t slot = 0; slot < highWater_; ++slot) {
    if (tiles_[slot] != nullptr && tiles_[slot]->chunk == chunk) return tiles_[slot];
  }
  return nullptr;
}

}  // namespace bfx
