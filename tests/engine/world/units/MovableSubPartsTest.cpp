// Movable sub-parts: a sub-part follows its carrier's movement since the last frame with its
// cells, IMF models and box, the unit's free instances in the box ride along; a carrier first
// seen moves nothing, and a move of the whole unit is not taken for the carrier's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/imf/ImfModelResources.h"
#include "engine/world/imf/ImfObjectDrawable.h"
#include "engine/world/imf/ImfRecords.h"
#include "engine/world/units/MovableSubParts.h"
#include "engine/world/units/UnitOriginShift.h"
#include "engine/world/streaming/UnitStreamingPass.h"
#include "tests/support/ImfFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/RenderModelFakes.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

constexpr int32_t kFerryUnitId = 44;
constexpr uint32_t kFerryCarrier = 7501;
constexpr uint32_t kFerryImfPosition = 12;  // the IMF matrix row holding its position

// The one sub-part claims cell 1 and IMF record 0, so cell 0 and IMF record 1 are the controls
// that must stay put. Its box reaches 2 units from the origin on each axis. The carrier is named
// by intro id, and the single intro has that same id, so an instance added as 7501 is the ferry.
packer::UnitSource FerryLanding() {
  packer::UnitSource unit;
  unit.unitId = kFerryUnitId;
  unit.cellCount = 2;
  unit.intros = {{5, kFerryCarrier, -1, {0, 0, 0}, 0, 0}};
  unit.imfs = {{-1, ""}, {-1, ""}};
  unit.movableParts = {{.carrierIntroId = kFerryCarrier,
                        .cells = {1},
                        .imfs = {0},
                        .boundsMin = {-2, -2, -2},
                        .boundsMax = {2, 2, 2}}};
  return unit;
}

// Builds a loaded unit by hand in slot 0, without registering it, from bytes laid out as the
// packer would write them. The slot points into `placed_`, so the sub-part record, the cells and
// the IMF records that the tests read back are the very ones the moves write to.
class MovableSubPartsTest : public ::testing::Test {
 protected:
  // `placed_` is a member initialised before this body runs, so its bytes can be read here.
  MovableSubPartsTest() {
    ResetStreamUnits();
    unit_ = &GetStreamUnits()[0];
    unit_->unitId = kFerryUnitId;
    unit_->state = StreamUnit::kLoaded;
    std::strcpy(unit_->name, "ferry");
    unit_->unitData = placed_.As<UnitData>(0);
    unit_->unitDataSize = static_cast<uint32_t>(placed_.size());
    const UnitContents& contents = *unit_->unitData->contents;
    const UnitRecordLists lists{contents.intros.Get(), contents.introCount, contents.imfs.Get(), contents.imfCount,
                                placed_.data(), static_cast<uint32_t>(placed_.size())};
    char error[160] = {};
    // `release()` gives up the unique_ptr's ownership. `runtime_` is only a second pointer to the
    // same object, kept so that a test can take the runtime off the unit and put it back.
    runtime_ = UnitRuntime::Create(lists, false, error, sizeof error).release();
    unit_->runtime = runtime_;  // the slot owns it
  }
  // The instances go first, then the slots. Both happen before the members are destroyed, while
  // the world fixture and the placed bytes that the slot points into still exist.
  ~MovableSubPartsTest() override {
    RemoveAllInstances();
    ResetStreamUnits();
  }

  // The stream component's `currentUnitId` is what ties an instance to a unit, so another `unitId`
  // makes an instance that shares the space but belongs elsewhere. The id is narrowed to 16 bits.
  Instance& InUnit(uint32_t id, const Vector3& at, int32_t unitId = kFerryUnitId) {
    Instance& instance = world_.Add(id);
    instance.position = at;
    CreateStreamComponent(instance)->currentUnitId = static_cast<uint16_t>(unitId);
    return instance;
  }
  UnitMovablePart& Part() const { return unit_->unitData->contents->movableParts.Get()[0]; }
  UnitCell& Cell(uint32_t i) const { return *unit_->unitData->header->cells.Get()[i]; }
  // Points at element 12 of the 16-float matrix, so indexes 0, 1 and 2 of the result are x, y and
  // z of the translation row.
  const float* ImfPosition(uint32_t i) const {
    return &unit_->unitData->contents->imfs.Get()[i]->matrix[kFerryImfPosition];
  }

  ::test::InstanceWorld world_;
  ::test::PlacedLayout placed_{packer::LayOutUnitData(FerryLanding())};
  UnitRuntime* runtime_ = nullptr;
  StreamUnit* unit_ = nullptr;
};

// Goes through the per-frame entry point, where the later tests call the sub-part move directly.
// The first update only notes where the ferry stands. The second sees the step (3, 0, 1) and adds
// it to the box, cell 1, IMF record 0 and the passenger.
TEST_F(MovableSubPartsTest, TheSubPartFollowsItsCarrierWithTheInstancesInItsBox) {
  Instance& ferry = InUnit(kFerryCarrier, {0, 0, 0, 0});
  // z = 2 equals the box's upper bound, so this instance rides along only if the bounds are
  // inclusive.
  Instance& passenger = InUnit(9001, {1, 1, 2, 0});  // on the box's top face
  Instance& onShore = InUnit(9002, {5, 0, 0, 0});
  // Well inside the box, but in unit 45: standing in the box is not enough to be carried.
  Instance& otherUnits = InUnit(9003, {0, 1, 0, 0}, kFerryUnitId + 1);
  Instance& carried = InUnit(9004, {0, -1, 0, 0});
  // In the box and in the unit, so only the parent keeps the step from being added to it directly.
  // With its parent taking it along as well, it would move twice.
  carried.parent = &passenger;  // attached: its parent takes it along

  UpdateUnitsPerFrame();
  EXPECT_EQ(passenger.position.x, 1.0f) << "a carrier first seen moves nothing";

  // From (0, 0, 0) to (3, 0, 1): the passenger at (1, 1, 2) must end at (4, 1, 3).
  ferry.position = {3, 0, 1, 0};
  UpdateUnitsPerFrame();
  EXPECT_EQ(passenger.position.x, 4.0f);
  EXPECT_EQ(passenger.position.z, 3.0f);
  EXPECT_EQ(onShore.position.x, 5.0f);
  EXPECT_EQ(otherUnits.position.x, 0.0f);
  EXPECT_EQ(carried.position.x, 0.0f);
  // The box travels too, -2 + 3 = 1 here and 2 + 1 = 3 for the upper z. If it stayed behind, later
  // frames would look for passengers where the ferry no longer is.
  EXPECT_EQ(Part().boundsMin[0], 1.0f);
  EXPECT_EQ(Part().boundsMax[2], 3.0f);
  EXPECT_EQ(Cell(1).position.x, 3.0f);
  EXPECT_EQ(Cell(0).position.x, 0.0f) << "not the sub-part's";
  EXPECT_EQ(ImfPosition(0)[2], 1.0f);
  EXPECT_EQ(ImfPosition(1)[2], 0.0f);

  UpdateUnitsPerFrame();
  EXPECT_EQ(passenger.position.x, 4.0f) << "no movement since the last frame";
  // The parent pointer was set by hand. It is cleared so that the fixture's removal of the
  // instances meets unattached ones.
  carried.parent = nullptr;
}

TEST_F(MovableSubPartsTest, AnIMFModelsDrawableIsDrawnWhereItsRecordWent) {
  static const int kFerryModel = 0;
  ImfModelResourceEntry entry{};
  entry.state = 2;
  entry.model = &kFerryModel;
  ::test::RecordingRenderModels models;
  ::test::RecordingImfServices services;
  constexpr uint32_t kFerryModelKey = 5;
  // The record finds its model by key: the same 5 is set as the record's `modelKey` below, before
  // the drawable is created.
  services.resources[kFerryModelKey] = &entry;
  UnitImfRecord& record = *unit_->unitData->contents->imfs.Get()[0];
  record.modelKey = kFerryModelKey;
  CreateImfObjectDrawable(record, *unit_);
  ASSERT_NE(GetImfObjectDrawable(record), nullptr);

  Instance& ferry = InUnit(kFerryCarrier, {0, 0, 0, 0});
  // The first call notes the ferry's position; without it the call after the move would be the
  // first sight and would move nothing.
  MoveMovableSubParts(*unit_);
  ferry.position = {0, 6, 0, 0};
  MoveMovableSubParts(*unit_);
  // `m[3][1]` is the y of the translation row, 0 + 6. The drawable keeps a matrix of its own, so
  // moving only the record would leave the model drawn at the old place.
  EXPECT_EQ(GetImfObjectDrawable(record)->KeptMatrix().m[3][1], 6.0f);
  // Released here, while the fake model and resource services, which are locals of this test, are
  // still alive.
  ReleaseImfObjectDrawable(record, *unit_);
}

TEST_F(MovableSubPartsTest, ThePhysicsWorldTakesTheSubPartsIMFCollisionWhereItWent) {
  static const int kFerryMesh = 0;
  // The struct has room for one item itself, so the space of one more makes two.
  auto* items = static_cast<ImfCollisionItems*>(::operator new(sizeof(ImfCollisionItems) + sizeof(ImfCollisionItem)));
  items->count = 2;
  items->items[0] = {&kFerryMesh, 3};
  items->items[1] = {&kFerryMesh, -1};
  ImfModelResourceEntry entry{};
  entry.collision = items;
  ::test::RecordingImfServices services;
  constexpr uint32_t kFerryModelKey = 6;
  services.resources[kFerryModelKey] = &entry;
  UnitImfRecord& deck = *unit_->unitData->contents->imfs.Get()[0];
  UnitImfRecord& pier = *unit_->unitData->contents->imfs.Get()[1];  // not the sub-part's
  for (UnitImfRecord* record : {&deck, &pier}) {
    record->modelKey = kFerryModelKey;
    record->collisionMaterial = -1;  // the items' own materials
    // `i % 5 == 0` picks elements 0, 5, 10 and 15, the diagonal of the 4x4 matrix: the identity.
    for (int i = 0; i < 16; ++i) record->matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;  // at the unit's origin
  }
  // The deck is built first, so the list starts as deck, deck, pier, pier. The indexes used below
  // depend on that order.
  BuildImfCollision(deck, *unit_, *runtime_);
  BuildImfCollision(pier, *unit_, *runtime_);
  ASSERT_EQ(services.collisions.size(), 4u);
  // The pointers are copied because the list is reordered when the deck's instances are taken out
  // and added again.
  const std::vector<ImfCollisionInstance*> pierItems(services.collisions.begin() + 2, services.collisions.end());

  Instance& ferry = InUnit(kFerryCarrier, {0, 0, 0, 0});
  MoveMovableSubParts(*unit_);
  // Forgets the places noted while building, so that what is found below comes from the move
  // alone. `log` is not cleared, so its count of 2 also shows that nothing was removed earlier.
  services.addedAt.clear();
  ferry.position = {0, 6, 2, 0};
  MoveMovableSubParts(*unit_);

  EXPECT_EQ(std::count(services.log.begin(), services.log.end(), "collision removed"), 2);
  ASSERT_EQ(services.addedAt.size(), 2u) << "the deck's two instances taken again";
  for (const Vector3& at : services.addedAt) {
    EXPECT_EQ(at.y, 6.0f);
    EXPECT_EQ(at.z, 2.0f);
  }
  ASSERT_EQ(services.collisions.size(), 4u);
  for (ImfCollisionInstance* item : pierItems) {
    EXPECT_EQ(item->matrix.m[3][1], 0.0f);
    EXPECT_EQ(item->flags & ImfCollisionInstance::kTransformed, 0u) << "the pier stays where it was built";
  }
  // The deck's two instances went to the end when they were added again, behind the pier's two,
  // hence indexes 2 and 3.
  for (int i = 0; i < 2; ++i) {
    const ImfCollisionInstance& moved = *services.collisions[2 + i];
    EXPECT_EQ(moved.matrix.m[3][1], 6.0f);
    EXPECT_NE(moved.flags & ImfCollisionInstance::kTransformed, 0u) << "no longer at the identity";
  }
  EXPECT_EQ(services.collisions[2]->material, 3) << "the instance itself, not a new one";

  // The step (0, -6, -2) brings the deck's matrix back to the identity, and the flag must go
  // again. It follows the current matrix, not whether the item has ever been moved.
  ferry.position = {0, 0, 0, 0};  // back home: at the identity again
  MoveMovableSubParts(*unit_);
  EXPECT_EQ(services.collisions[2]->flags & ImfCollisionInstance::kTransformed, 0u);
  // Both releases come before the block of items is freed and before the recording services go out
  // of scope.
  ReleaseImfCollision(deck, *runtime_);
  ReleaseImfCollision(pier, *runtime_);
  ::operator delete(items);
}

TEST_F(MovableSubPartsTest, AMoveOfTheWholeUnitIsNotTheCarriersOwn) {
  Instance& ferry = InUnit(kFerryCarrier, {0, 0, 0, 0});
  MoveMovableSubParts(*unit_);
  const Vector3 shift = {10, 0, 0, 0};
  ferry.position = {10, 0, 0, 0};  // the unit's instances move with it
  // Shifts the box (-2 + 10 = 8) and the cell (0 + 10). The remembered carrier position has to
  // shift as well, or the next pass would see the ferry 10 further on and put the cell at 20.
  MoveUnit(*unit_, shift);
  EXPECT_EQ(Part().boundsMin[0], 8.0f);
  EXPECT_EQ(Cell(1).position.x, 10.0f);

  MoveMovableSubParts(*unit_);
  EXPECT_EQ(Cell(1).position.x, 10.0f) << "moved once, by the unit's move";
  EXPECT_EQ(Part().boundsMin[0], 8.0f);
}

TEST_F(MovableSubPartsTest, ACarrierGoneAndBackStartsAgainFromWhereItStands) {
  InUnit(kFerryCarrier, {0, 0, 0, 0});
  MoveMovableSubParts(*unit_);
  RemoveAllInstances();
  // This pass finds no carrier, so the later one at x = 30 counts as first seen. Against the
  // remembered x = 0 the cell would be dragged 30 units.
  MoveMovableSubParts(*unit_);
  Instance& back = InUnit(kFerryCarrier, {30, 0, 0, 0});
  MoveMovableSubParts(*unit_);
  EXPECT_EQ(Cell(1).position.x, 0.0f) << "a carrier born again elsewhere does not drag the sub-part";
  // One unit on from the new starting point of 30, so the cell moves from 0 to 1.
  back.position = {31, 0, 0, 0};
  MoveMovableSubParts(*unit_);
  EXPECT_EQ(Cell(1).position.x, 1.0f);
}

TEST_F(MovableSubPartsTest, AUnitWithoutItsRuntimeOrSubPartsIsLeftAlone) {
  Instance& ferry = InUnit(kFerryCarrier, {0, 0, 0, 0});
  // Hides the runtime without destroying it. Two passes with a moved ferry are needed, since the
  // first would move nothing in any case.
  unit_->runtime = nullptr;
  MoveMovableSubParts(*unit_);
  ferry.position = {1, 0, 0, 0};
  MoveMovableSubParts(*unit_);
  EXPECT_EQ(Cell(1).position.x, 0.0f);
  unit_->runtime = runtime_;
  // Only the count goes to zero. The record stays in the bytes, so `Part()` can still show that
  // the shift by 5 did not touch it.
  unit_->unitData->contents->movablePartCount = 0;
  MoveMovableSubParts(*unit_);
  ShiftMovableSubParts(*unit_, {5, 0, 0, 0});
  EXPECT_EQ(Part().boundsMin[0], -2.0f);
  unit_->unitData->contents->movablePartCount = 1;
}

}  // namespace
}  // namespace zyn
