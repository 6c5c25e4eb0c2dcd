// The markup manager's creation and destruction of markups from data: model markup tables,
// unit markup records and sensor boxes, and the volumes each gets.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/components/MarkupComponent.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupServices.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "engine/world/markup/UnitMarkups.h"

namespace zyn {
namespace {

// Unit-made data records keep only these of the bits they start with.
constexpr uint32_t kUnitDataFlagsKept = 0x1FEE;

Vector3 CreationPoint(const float* xyz) { return {xyz[0], xyz[1], xyz[2], 0.0f}; }

void StoreCreationPoint(float* xyz, const Vector3& v) {
  xyz[0] = v.x;
  xyz[1] = v.y;
  xyz[2] = v.z;
}

// Segments of a record with points, with the closed-loop flag when its ends coincide.
int32_t CountRecordSegments(MarkupManager& manager, MarkupData& data, uint32_t& flags) {
  flags |= Markup::kHasSegments;
  const int32_t segments = manager.CountSegments(data);
  const MarkupPointBlock* block = data.points.Get();
  // A count outside the block would make the end comparison read past its points, so it is
  // returned without the loop test.
  if (segments < 1 || segments >= block->count) return segments;
  // A loop repeats its first point at the end: 5 points make 4 segments, and point 0 is compared
  // with point 4.
  if (MarkupPointsCoincide(block->Points()[0], block->Points()[segments])) flags |= Markup::kClosedLoop;
  return segments;
}

// InitDataFromUnitRecord: the data's kind, ids and flags from the record; its segments.
int32_t InitDataFromUnitRecord(MarkupManager& manager, MarkupData& data, const UnitMarkupRecord& record) {
  data.kind = record.kind;
  data.type = 0;
  data.markupId = record.markupId;
  data.introId = record.introId;
  data.flags &= kUnitDataFlagsKept;
  std::memset(data.reserved, 0, sizeof data.reserved);
  // For this kind the type's flags replace whatever was kept above, and data.type stays 0, leaving
  // the type to be read from the record. Other kinds take data.type from the first extra byte, if
  // there is one.
  if (record.kind == MarkupData::kKindTypeFlags) {
    data.flags = manager.GetTypeFlags(record.type) | manager.GetTypeExtraFlags(record.type);
  } else if (const uint8_t* extra = record.extra.Get()) {
    data.type = extra[0];
  }
  // Set after the branch, because the assignment there would wipe it out.
  data.flags |= Markup::kFromUnitRecord;
  if (data.points.Get() == nullptr) return 0;
  return CountRecordSegments(manager, data, data.flags);
}

}  // namespace

// Reads the markup's data, flags, segmentCount, owner and attached state, so these must be set
// before the call. Each volume's id holds the segment in the high 16 bits and the pool index in
// the low 16: segment 2 of pool index 5 is 0x20005.
void MarkupManager::InsertMarkupVolumes(Markup* markup) {
  MarkupVolumeIndex& index = MarkupVolumeIndexSlot().Get();
  const uint32_t poolIndex = GetPoolIndex(markup);
  const MarkupData& data = *markup->data;
  const MarkupPointBlock* block = markup->Points();
  if (block == nullptr || markup->segmentCount <= 0) {
    const Vector3 centre = CreationPoint(data.centre);
    // The data's box corners are offsets from the centre: centre 10 with -2 and 3 spans 8 to 13.
    Vector3 lo = centre, hi = centre;
    lo += CreationPoint(data.boxMinimum);
    hi += CreationPoint(data.boxMaximum);
    MarkupBox box;
    if ((markup->flags & Markup::kBoxMarkup) != 0) {
      // A box markup's centre is already a world position, so the corners are not sent through
      // TransformPoint; the frame is handed over separately.
      box = TurnedBoxVolume(centre, lo, hi, markup->GetFrame());
    } else {
      lo = markup->TransformPoint(lo);
      hi = markup->TransformPoint(hi);
      // Turning can swap the corners on an axis, so they are sorted again: a half turn about z
      // takes x from 8 and 13 to -8 and -13, and the box must run from -13 to -8.
      box = {{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::min(lo.z, hi.z), 0.0f},
             {std::max(lo.x, hi.x), std::max(lo.y, hi.y), std::max(lo.z, hi.z), 0.0f}};
    }
    markup->volumes = index.AddVolume((kWholeMarkup << 16) | poolIndex, box, false);
    return;
  }
  const MarkupGrowth growth = GetVolumeGrowth(*markup);
  // A new markup has no motion yet, so its boxes are not stretched by a velocity.
  const Vector3 still = {0.0f, 0.0f, 0.0f, 0.0f};
  MarkupVolume* last = nullptr;
  for (int32_t segment = 0; segment < markup->segmentCount; ++segment) {
    const MarkupBox box =
        SegmentVolumeBox(markup->GetWorldPoint(segment), markup->GetWorldPoint(segment + 1), growth, still);
    MarkupVolume* volume = index.AddVolume((static_cast<uint32_t>(segment) << 16) | poolIndex, box, false);
    if (volume == nullptr) return;  // the tree is full: the markup keeps what it got
    // The first volume becomes the head and later ones are linked behind it in segment order;
    // ReleaseVolumes walks this chain to give them all back.
    if (last == nullptr) markup->volumes = volume;
    else index.LinkVolumes(last, volume);
    last = volume;
  }
}

void MarkupManager::AddMarkups(MarkupData* records, uint32_t count, uint32_t mask, Instance* owner) {
  MarkupComponent* component = FindMarkupComponent(owner);
  for (uint32_t i = 0; i < count; ++i) {
    MarkupData& data = records[i];
    uint32_t flags = data.flags;
    // The flags go into a local copy only, leaving the model's table as it was.
    if (flags == 0 && data.type != 0) flags = GetTypeFlags(data.type) | GetTypeExtraFlags(data.type);
    int32_t segments = 0;
    if (data.points.Get() != nullptr) {
      segments = CountRecordSegments(*this, data, flags);
      // Zero flags match no mask, so a record with points but no segment is skipped even when all
      // types are asked for.
      if (segments < 1) flags = 0;
    }
    if ((mask & flags) == 0) continue;
    // Markups with an owner are attached: their points are in bone space and go through the
    // owner's frame.
    Markup* markup = AllocMarkup(owner != nullptr ? 1 : 0);
    if (markup == nullptr) return;  // the pool is used up: the rest are not made
    markup->owner = owner;
    markup->data = &data;
    markup->flags = flags;
    markup->segmentCount = segments;
    InsertMarkupVolumes(markup);
    markup->stamp = GetFrameNumber();
    if (component != nullptr) component->entries.push_back(markup);
    OnMarkupAdded(markup);
  }
}

void MarkupManager::AddInstanceMarkups(Instance& instance, uint32_t mask) {
  MarkupData* table = nullptr;
  uint32_t count = 0;
  // Having no table counts as having nothing to add.
  if (MarkupServicesSlot().Get().ModelMarkups(instance, table, count)) AddMarkups(table, count, mask, &instance);
}

void MarkupManager::RemoveMarkups(MarkupData* records, uint32_t count, Instance* owner) {
  // The list must be the one AddMarkups allocated from: attached with an owner, world without.
  const MarkupList& list = owner != nullptr ? AttachedList() : WorldList();
  for (uint32_t i = 0; i < count; ++i) {
    for (Markup* markup = list.First(); markup != nullptr; markup = markup->next) {
      // Records are matched by address, and the owner is compared too because instances of one
      // model can share a table.
      if (markup->data != &records[i] || (owner != nullptr && markup->owner != owner)) continue;
      DestroyDataMarkup(markup);
      // Stopping here keeps the loop from reading the next link of a markup just destroyed.
      break;
    }
  }
}

void MarkupManager::RemoveInstanceMarkups(Instance& instance) {
  MarkupData* table = nullptr;
  uint32_t count = 0;
  // The table must be the same one the markups were made from, since they are found by their
  // records' addresses.
  if (MarkupServicesSlot().Get().ModelMarkups(instance, table, count)) RemoveMarkups(table, count, &instance);
}

// Builds a data record and, except for boxes, a point block on the game heap. The markup holds
// both until DestroyUnitRecordMarkup frees them.
Markup* MarkupManager::CreateUnitRecordMarkup(StreamUnit& unit, UnitMarkupRecord& record) {
  if (GetFreeMarkupCount() == 0) return nullptr;  // nothing is built for a markup that cannot be made
  // A negative count would turn into a huge size in the allocation below.
  const int32_t pointCount = std::max(record.pointCount, 0);
  const bool box = record.type == kBoxType;
  auto* data = static_cast<MarkupData*>(GameHeap().Alloc(sizeof(MarkupData), kMemMisc));
  // The zeroes matter: InitDataFromUnitRecord masks the existing flags and tests the points
  // pointer.
  std::memset(data, 0, sizeof(MarkupData));
  MarkupPointBlock* block = nullptr;
  if (!box && pointCount > 0) {
    const size_t bytes = sizeof(MarkupPointBlock) + sizeof(Vector3) * static_cast<size_t>(pointCount);
    block = static_cast<MarkupPointBlock*>(GameHeap().Alloc(bytes, kMemMisc));
    std::memset(block, 0, bytes);
    block->count = pointCount;
  }
  // A child unit is placed by its parent's scene offset, though the markup still remembers the
  // child as its unit.
  StreamUnit& sceneUnit = unit.parent != nullptr ? *unit.parent : unit;
  const Vector3 offset = MarkupServicesSlot().Get().UnitSceneOffset(sceneUnit);
  MarkupShape shape{};
  if (box && pointCount > 0) shape = BuildUnitMarkupBox(record, offset);
  else if (block != nullptr) shape = BuildUnitMarkupPoints(record, offset, block->Points());
  StoreCreationPoint(data->centre, shape.centre);
  StoreCreationPoint(data->boxMinimum, shape.boxMinimum);
  StoreCreationPoint(data->boxMaximum, shape.boxMaximum);
  // Must precede InitDataFromUnitRecord, which counts segments from these points.
  data->points = block;

  int32_t segments = InitDataFromUnitRecord(*this, *data, record);
  // The type's flags are known only now and may make this a box. Its points are then dropped, and
  // with 0 segments it gets a single whole-markup volume.
  if ((data->flags & Markup::kBoxMarkup) != 0 && block != nullptr) {
    segments = 0;
    data->points = nullptr;
    GameHeap().Free(block);
  }
  // The free count tested on entry is why the result is used without a null check.
  Markup* markup = AllocMarkup(0);
  markup->segmentCount = segments;
  markup->unit = &unit;
  markup->unitRecord = &record;
  // This back link lets CreateUnitMarkups skip the record and DestroyUnitRecordMarkup find the
  // markup.
  record.markup = markup;
  markup->data = data;
  markup->flags = data->flags;
  markup->stamp = GetFrameNumber();
  InsertMarkupVolumes(markup);
  MarkupServicesSlot().Get().AddMarkupEffect(*markup);
  OnMarkupAdded(markup);
  return markup;
}

uint32_t MarkupManager::CreateUnitMarkups(StreamUnit& unit, uint32_t key) {
  uint32_t made = 0;
  const UnitMarkupRecords records = GetUnitMarkupRecords(unit);
  for (uint32_t i = 0; i < records.count; ++i) {
    UnitMarkupRecord& record = records.records[i];
    // Records that already have a markup are passed over, so a repeated call makes only those
    // still lacking one.
    if (record.key != key || record.markup.Get() != nullptr) continue;
    // A null result means the pool is used up, so the remaining records would fail as well.
    if (CreateUnitRecordMarkup(unit, record) == nullptr) break;
    ++made;
  }
  return made;
}

void MarkupManager::DestroyUnitRecordMarkup(UnitMarkupRecord& record) {
  Markup* markup = record.markup.Get();
  if (markup == nullptr) return;
  // The notifications come first, while the markup still has its data and record; creation ran
  // them in the opposite order.
  OnMarkupRemoved(markup);
  MarkupServicesSlot().Get().DropMarkupEffect(*markup);
  MirrorRemove(*markup);
  ClearHolder(markup);
  if (markup->data != nullptr) {
    // The block goes before the data, which holds the only pointer to it used here.
    if (MarkupPointBlock* block = markup->data->points.Get()) GameHeap().Free(block);
    GameHeap().Free(markup->data);
  }
  markup->data = nullptr;
  markup->unitRecord = nullptr;
  markup->segmentCount = 0;
  FreeMarkup(markup);
  // With the link cleared, CreateUnitMarkups can build this record's markup again.
  record.markup = nullptr;
}

void MarkupManager::DestroyUnitMarkups(StreamUnit& unit, uint32_t key, bool all) {
  const UnitMarkupRecords records = GetUnitMarkupRecords(unit);
  for (uint32_t i = 0; i < records.count; ++i) {
    if (all || records.records[i].key == key) DestroyUnitRecordMarkup(records.records[i]);
  }
}

Markup* MarkupManager::CreateBoxMarkup(const Vector3& centre, const Vector3& halfExtent, uint8_t attached) {
  Markup* markup = AllocMarkup(attached);
  if (markup == nullptr) return nullptr;
  Vector3 lo = centre, hi = centre;
  lo.SubAssign(halfExtent);
  hi += halfExtent;
  lo.w = hi.w = 0.0f;
  // The volume is added directly because InsertMarkupVolumes needs a data record, which this
  // markup lacks. Centre 5 with half extent 2 spans 3 to 7.
  markup->volumes = MarkupVolumeIndexSlot().Get().AddVolume((kWholeMarkup << 16) | GetPoolIndex(markup), {lo, hi}, true);
  // A box without its volume is given back to the pool, whereas InsertMarkupVolumes leaves a
  // markup with the volumes it got.
  if (markup->volumes == nullptr) {
    FreeMarkup(markup);
    return nullptr;
  }
  markup->stamp = GetFrameNumber();
  return markup;
}

Markup* MarkupManager::CreateDynamicMarkup(Instance* owner, MarkupData* data, uint32_t flags) {
  if (data == nullptr) return nullptr;
  Markup* markup = AllocMarkup(0);  // its points are world points: no frame moves them
  if (markup == nullptr) return nullptr;
  markup->owner = owner;
  // The data is referenced, not copied, so it must outlive the markup; when null is returned it
  // has not been touched.
  markup->data = data;
  markup->flags = flags;
  const MarkupPointBlock* points = data->points.Get();
  // 5 points make 4 segments. A single point makes none, and the markup then gets one volume from
  // the data's centre and box.
  markup->segmentCount = points != nullptr && points->count > 1 ? points->count - 1 : 0;
  InsertMarkupVolumes(markup);
  markup->stamp = GetFrameNumber();
  OnMarkupAdded(markup);
  return markup;
}

void MarkupManager::CreateSpecialMarkup(Instance* source, Markup** outHolder, uint32_t flags) {
  // Cleared first, so the holder reads null when neither flag is set. With both flags set the box
  // wins.
  if (outHolder != nullptr) *outHolder = nullptr;
  if ((flags & Markup::kBoxMarkup) != 0) CreateInstanceBoxMarkup(source, outHolder, flags);
  else if ((flags & Markup::kOwnerSegment) != 0) CreateOwnerSegmentMarkup(source, outHolder, flags);
}

}  // namespace zyn
