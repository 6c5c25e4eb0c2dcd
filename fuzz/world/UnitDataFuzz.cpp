// A whole unit's data as the packer lays it out (linked, with cells, parts, intros, IMF
// records and portals), placed in a low block as the section loader leaves it and then
// mutated: the input is a list of (offset, word) pairs written over the placed section, a
// word with the top bit set becoming an address inside it. The unit check must refuse what
// does not fit; an accepted unit's light descriptors are built into light records, its IMF
// records' parent chains, overrides and condition lists are walked, it is indexed by the unit
// runtime and searched, its movable sub-parts follow a carrier that moves twice (with an
// instance of the unit standing where the sub-part's box was written, and a collision list on
// every IMF record) and a move of the whole unit, its cinematic names are read, its
// placements that part loads never request are marked, its cells and their collision items
// move, and its scene description is marked.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/GameGlobalData.h"
#include "engine/world/imf/ImfRecords.h"
#include "engine/world/lights/LightDescriptors.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/units/MovableSubParts.h"
#include "engine/world/drawing/RenderModelObjects.h"
#include "engine/world/units/UnitOriginShift.h"
#include "engine/world/units/UnitPartObjects.h"
#include "engine/world/units/UnitSceneMarks.h"
#include "fuzz/LowBlock.h"
#include "fuzz/PlacedLayout.h"
#include "tests/support/ImfFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/UnitFixtures.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace {

// The harbour with a collision item in its first cell, so that mutations reach the check of
// the item and of its model's arrays.
const packer::ByteLayout& BaseLayout() {
  static const packer::ByteLayout layout = [] {
    packer::UnitSource source = test::HarbourUnit();
    packer::StaticItemSource triangle;
    triangle.mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    triangle.mesh.triangles = {{.vertices = {0, 1, 2}}};
    triangle.offset = {2, 3, 0, 0};
    source.cellCollision.push_back(triangle);
    source.cinematics = {"flyover", "harbour_intro"};
    return packer::LayOutUnitData(source);
  }();
  return layout;
}

constexpr int32_t kHarbourId = 10;
constexpr uint32_t kCarrierId = 101;  // the harbour's movable sub-part's carrier
constexpr uint32_t kRiderId = 9001;

// The carrier and a rider of the harbour, made once; each input puts them back in place.
struct MovableWorld {
  MovableWorld() : carrier(world.Add(kCarrierId)), rider(world.Add(kRiderId)) {
    zyn::CreateStreamComponent(rider)->currentUnitId = kHarbourId;
  }
  test::InstanceWorld world;
  zyn::Instance& carrier;
  zyn::Instance& rider;
};

void FollowCarrier(zyn::StreamUnit& slot) {
  static MovableWorld movable;
  movable.carrier.position = {0, 0, 0, 0};
  movable.rider.position = {0, 0, 0, 0};
  zyn::MoveMovableSubParts(slot);
  movable.carrier.position = {1, 2, 3, 0};
  zyn::MoveMovableSubParts(slot);
  zyn::ShiftMovableSubParts(slot, {-4, 0, 0, 0});
  movable.carrier.position = {-3, 2, 3, 0};
  zyn::MoveMovableSubParts(slot);
}

// The base unit placed in `section` as the loader leaves it, the input's (offset, word) pairs
// written over it.
void PlaceMutated(uint8_t* section, const uint8_t* data, size_t size) {
  fuzz::PlaceMutatedLayout(BaseLayout(), section, data, size);
}

// What the world reads of an accepted unit's contents before its registration: its light
// descriptors, its IMF records and the unit runtime's index (which writes into the section).
void ReadContents(uint8_t* section, const zyn::SectionSpan& span) {
  const auto* unit = reinterpret_cast<const zyn::UnitData*>(section);
  if (unit->contents == nullptr) return;
  const zyn::UnitContents& contents = *unit->contents;
  for (uint32_t i = 0; i < contents.lightDescriptorCount; ++i) {
    zyn::LightRecord light;
    zyn::BuildLightFromDescriptor(light, *contents.lightDescriptors.Get()[i]);
  }
  // The cinematic names scripts hand to the stream table, which opens none longer than this.
  constexpr size_t kLongestStreamName = 255;
  for (uint32_t i = 0; i < contents.cinematicCount; ++i)
    if (strlen(contents.cinematics.Get()[i].Get()) > kLongestStreamName) return;
  zyn::StreamUnit slot;
  std::unique_ptr<zyn::PlacedModelInstance> model = zyn::GetRenderModelFactory().CreateModelInstance(nullptr);
  for (uint32_t i = 0; i < contents.imfCount; ++i) {
    const zyn::UnitImfRecord& record = *contents.imfs.Get()[i];
    float scale = 0.0f, offset = 0.0f;
    zyn::ComposeImfScale(scale, offset, &record, record.scale, record.offset);
    zyn::ImfRecordKindFlag(record, *model);
    zyn::SetupImfRenderModel(record, *model, slot, true);
    if (record.override != nullptr) scale += record.override->scale[3];
  }
  zyn::UnitRecordLists lists;
  lists.intros = contents.intros.Get();
  lists.introCount = contents.introCount;
  lists.imfs = contents.imfs.Get();
  lists.imfCount = contents.imfCount;
  lists.section = section;
  lists.sectionSize = span.size;
  char reason[160];
  std::unique_ptr<zyn::UnitRuntime> runtime = zyn::UnitRuntime::Create(lists, false, reason, sizeof reason);
  if (!runtime) return;
  for (uint32_t id : {100u, 101u, 102u, 7u}) runtime->FindIntro(lists, id);
  for (int32_t part = -1; part <= 2; ++part) runtime->OnPartDataArrived(lists, part);
  slot.unitId = kHarbourId;
  slot.state = zyn::StreamUnit::kLoaded;
  slot.unitData = const_cast<zyn::UnitData*>(unit);
  slot.runtime = runtime.get();
  // Every IMF record gets a collision list in the physics world, so the sub-part's move
  // takes its records' lists along.
  static const int kMesh = 0;
  static const zyn::ImfCollisionItems kItems = {1, {{&kMesh, -1}}};
  zyn::ImfModelResourceEntry entry{};
  entry.collision = &kItems;
  test::RecordingImfServices physics;
  for (uint32_t i = 0; i < contents.imfCount; ++i) physics.resources[contents.imfs.Get()[i]->modelKey] = &entry;
  for (uint32_t i = 0; i < contents.imfCount; ++i) zyn::BuildImfCollision(*contents.imfs.Get()[i], slot, *runtime);
  FollowCarrier(slot);
  for (uint32_t i = 0; i < contents.imfCount; ++i) zyn::ReleaseImfCollision(*contents.imfs.Get()[i], *runtime);
  static const uint16_t kNeverRequested[] = {100, 7};
  zyn::GetGlobalData().neverRequested = {2, kNeverRequested};
  zyn::MarkNeverRequestedIntros(slot);
  slot.runtime = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const packer::ByteLayout& layout = BaseLayout();
  const size_t sectionSize = layout.bytes.size();
  fuzz::LowBlock block(layout.bytes.data(), sectionSize);
  uint8_t* section = block.get();
  PlaceMutated(section, data, size);

  const zyn::SectionSpan span{section, static_cast<uint32_t>(sectionSize)};
  const auto* unit = reinterpret_cast<const zyn::UnitData*>(section);
  char reason[160];
  if (!zyn::CheckUnitData(unit, span, reason, sizeof reason)) return 0;
  ReadContents(section, span);
  // An origin shift moves every cell and its collision items' positions.
  const zyn::UnitHeader& header = *unit->header;
  for (uint32_t c = 0; c < header.cellCount; ++c) zyn::MoveUnitCell(*header.cells.Get()[c], {1, 0, 0, 0});
  // Registration comes last, as in the world, over whatever the readers above wrote.
  zyn::MarkUnitSceneDescription(*unit, span);
  return 0;
}
