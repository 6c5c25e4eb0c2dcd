// The part object's family routines: birth spawns one part per definition (the parts' own
// births make no state), a broken record leaves an object with no parts, a pending release
// frees the parts and counts them, and removal takes the parts with it.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/PlacedFamilyParts.h"
#include "game/components/families/partobject/PartObjectFamily.h"
#include "game/components/families/partobject/PartObjectMessages.h"
#include "game/components/families/partobject/PartObjectSave.h"
#include "game/components/families/partobject/PartObjectTriggers.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/game/components/families/FamilyFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietServices.h"
#include "tools/packer/objects/PartObjectRecordWriter.h"

namespace zyn {
namespace part_object_family_test {

/// Serves the test's record as every object's own.
class RecordParts final : public PlacedFamilyParts {
 public:
  std::span<const std::byte> IntroFamilyRecord(Instance&) override { return {}; }
  std::span<const std::byte> ObjectFamilyRecord(Instance&) override { return record; }
  bool UnitMarker(Instance&, uint16_t, Vector3*) override { return false; }
  PhysicsBody* PieceBody(Instance&, uint8_t) override { return nullptr; }
  void* AcquireMarkupEntry(Instance&, uint32_t) override { return nullptr; }
  void ReleaseMarkupEntry(void*) override {}
  void SetModelVariant(Instance&, uint8_t) override {}
  void SetColourParameter(Instance&, const float[4]) override {}
  void AdvanceAnimation(Instance&, float) override {}
  void ClearEffectFlag(Instance&, uint32_t) override {}
  void ReleasePhysics(Instance&) override {}
  std::span<const std::byte> record;
};

/// The event manager's sends reach the part object's state handler, as the families' shared
/// message forward hands them on.
class ToStateHandler final : public EventInstances {
 public:
  uint32_t IntroIdOf(const Instance& instance) const override { return instance.uniqueId; }
  Instance* FindInstanceByIntroID(uint32_t id) const override { return zyn::FindInstanceByIntroID(id); }
  bool AllowsAnyInstanceListeners(const Instance&) const override { return false; }
  Instance* FindInstance(uint32_t slot, uint32_t id) const override { return zyn::FindInstance(slot, id); }
  void SendMessage(Instance& instance, EventId id, const void* data) override {
    ObjectFamily30::OnMessage(&instance, {id, reinterpret_cast<uintptr_t>(data)});
  }
};

class PartObjectFamilyTest : public testing::Test {
 protected:
  PartObjectFamilyTest() {
    InitEventSystem();
    ConstructRigidbodyComponentArray();
    RegisterPartObjectFamily();
    packer::PartObjectContents fence;
    fence.fields.hitsNeeded = 1;
    fence.parts.resize(3);
    for (uint8_t i = 0; i < 3; ++i) {
      fence.parts[i].fields.pieceId = i;
      fence.parts[i].fields.hitPoints = 2;
      fence.parts[i].fields.destroyedAnim = 255;
    }
    packer::TriggerContents byAnyone;
    byAnyone.trigger.flags = TriggerDefinition::kAnyoneKind6;
    byAnyone.action.id = 4;
    byAnyone.action.kind = PartTriggerAction::kRelease;
    byAnyone.action.releaseAnim = 255;
    byAnyone.action.armedAnim = 255;
    fence.triggers = {byAnyone};
    packer::ByteLayout out;
    const uint32_t at = packer::AppendPartObjectRecord(out, fence);
    placed_ = std::make_unique<::test::PlacedLayout>(out);
    parts_.record = {reinterpret_cast<const std::byte*>(placed_->At(at)), placed_->size() - at};
    fenceData_.objectId = 35;
    fenceData_.familyRecord = &fenceFamily_;
  }
  ~PartObjectFamilyTest() override {
    RemoveAllInstances();
    ConstructRigidbodyComponentArray();
    ClearObjectFamilies();
  }
  /// A fence born through its family's birth.
  Instance& Fence() {
    Instance& fence = world_.Add(900);
    fence.objectData = &fenceData_;
    fence.position = {2, 3, 4, 0};
    GetObjectComponent(&fence)->InstallFamilyHandlers(kPartObjectFamily);
    ObjectFamily30::Init(&fence, nullptr);
    return fence;
  }

  const ObjectFamilyTag fenceFamily_ = {0, static_cast<uint16_t>(kPartObjectFamily), ObjectFamilyTag::kTag};
  ObjectData fenceData_ = {};
  ::test::InstanceWorld world_;
  ::test::QuietMultibodyClient physicsClient_;
  ScopedService<MultibodySystem> useClient_{MultibodyClientSlot(), physicsClient_};
  std::unique_ptr<::test::PlacedLayout> placed_;  // the loaded record
  RecordParts parts_;
  ScopedService<PlacedFamilyParts> useParts_{PlacedFamilyPartsSlot(), parts_};
};

TEST_F(PartObjectFamilyTest, BirthSpawnsOnePartPerDefinitionAndThePartsGetNoStateOfTheirOwn) {
  Instance& fence = Fence();
  PartObjectFamilyState* holder = FindPartObjectState(&fence);
  ASSERT_NE(holder, nullptr);
  const PartObjectState& state = holder->part;
  EXPECT_EQ(holder->stateFlags, PartObjectState::kHeaderWord);
  ASSERT_EQ(state.parts.Size(), 3u);
  EXPECT_EQ(state.hitsLeft, 1);
  EXPECT_FLOAT_EQ(state.origin.z, 4.0f);
  for (uint32_t i = 0; i < 3; ++i) {
    const Instance* part = state.parts.pieces[i];
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part, &fence);
    EXPECT_EQ(FindPartObjectState(part), nullptr) << "a part's own birth is not a part object's";
    EXPECT_FLOAT_EQ(part->position.y, 3.0f) << "born at the owner's place";
    EXPECT_EQ(state.parts.records[i].hitPoints, 2);
  }
  EXPECT_EQ(ObjectFamily30::Query(&fence, 334), 3u);
  EXPECT_EQ(ObjectFamily30::Query(&fence, 209), 0u);
}

// The object animation is the object's own: one layer whose animation ends reach the family
// handler; the parts' births make none (a model without segments sets no channel range).
TEST_F(PartObjectFamilyTest, BirthGivesTheObjectAKeyframePlayerOfOneLayerWithTheFamilyHandler) {
  ::test::RecordingAnimPlayer player;
  player.present = false;
  ScopedService<FamilyAnimPlayer> usePlayer(FamilyAnimPlayerSlot(), player);
  Fence();
  EXPECT_EQ(player.log, std::vector<std::string>{"create 1"});
  EXPECT_EQ(player.handler, &FamilyAnimCommandHandler);
}

TEST_F(PartObjectFamilyTest, ABrokenRecordLeavesAnObjectWithoutParts) {
  parts_.record = parts_.record.first(sizeof(PartObjectDefinition));  // cut before its lists
  Instance& fence = Fence();
  ASSERT_NE(FindPartObjectState(&fence), nullptr);
  EXPECT_EQ(FindPartObjectState(&fence)->part.parts.Size(), 0u);
  ObjectFamily30::Process(&fence, nullptr);  // nothing to do, nothing touched
  EXPECT_EQ(ObjectFamily30::Query(&fence, 209), 0u);
}

TEST_F(PartObjectFamilyTest, AHitReleasesThePartsAtTheNextProcessAndTheyAreCounted) {
  Instance& fence = Fence();
  const uint32_t before = CountReleasedParts();
  DamageMessage hit = {};
  hit.kind = 6;  // from anyone
  StateMessage message = {kPartHitMessage, reinterpret_cast<uintptr_t>(&hit)};
  EXPECT_EQ(ObjectFamily30::OnMessage(&fence, message), 1u);
  EXPECT_EQ(CountReleasedParts(), before);
  ObjectFamily30::Process(&fence, nullptr);
  EXPECT_EQ(ObjectFamily30::Query(&fence, 209), 1u);
  EXPECT_EQ(CountReleasedParts(), before + 3);
  ObjectFamily30::Process(&fence, nullptr);
  EXPECT_EQ(CountReleasedParts(), before + 3) << "released once";
}

// The save reads query 23 as a block {length, bytes} and the reload sends those bytes back
// through the event manager, which gives their count: a fence born again from them is broken,
// where a bare record read as that block once gave the save a length of its header word.
TEST_F(PartObjectFamilyTest, TheSavedRecordGoesOutAsABlockAndComesBackThroughTheEventManager) {
  Instance& broken = Fence();
  DamageMessage hit = {};
  hit.kind = 6;  // from anyone
  ObjectFamily30::OnMessage(&broken, {kPartHitMessage, reinterpret_cast<uintptr_t>(&hit)});
  ObjectFamily30::Process(&broken, nullptr);
  ASSERT_EQ(ObjectFamily30::Query(&broken, 209), 1u);
  EXPECT_EQ(FindRigidbodyComponent(&broken), nullptr) << "a broken fence is no body of its own";

  const auto* blob = reinterpret_cast<const StateBlob*>(ObjectFamily30::Query(&broken, 23));
  ASSERT_NE(blob, nullptr);
  ASSERT_EQ(blob->byteCount, kPartObjectRecordHeader + 3 * kPartObjectRecordPerPart);
  ASSERT_NE(blob->bytes, nullptr);
  const auto* bytes = static_cast<const std::byte*>(blob->bytes);
  const std::vector<std::byte> saved(bytes, bytes + blob->byteCount);

  Instance& again = Fence();
  ASSERT_EQ(ObjectFamily30::Query(&again, 209), 0u);
  ToStateHandler handler;
  ScopedService<EventInstances> useHandler{EventInstancesSlot(), handler};
  ApplySavedData(again, saved.data(), static_cast<uint32_t>(saved.size()), nullptr, 0);
  EXPECT_EQ(ObjectFamily30::Query(&again, 209), 1u) << "the restore released it";
  EXPECT_EQ(FindRigidbodyComponent(&again), nullptr);
}

// Hiding the object is hiding its parts: the hide word goes to every part through the event
// manager, and the object's own drawable is left as it is.
TEST_F(PartObjectFamilyTest, HidingTheObjectHidesEveryPartAndNotTheObjectItself) {
  DrawableTable().Construct("DrawableArray");
  Instance& fence = Fence();
  const PartList& parts = FindPartObjectState(&fence)->part.parts;
  ASSERT_EQ(parts.Size(), 3u);
  const InstanceDrawable* own = InstanceDrawable::Create(fence);
  for (uint32_t i = 0; i < parts.Size(); ++i) ASSERT_NE(InstanceDrawable::Create(*parts.pieces[i]), nullptr);
  const auto hidden = [](const Instance* instance) {
    return (InstanceDrawable::Of(instance)->flags & InstanceDrawable::kHidden) != 0;
  };
  ToStateHandler handler;
  ScopedService<EventInstances> useHandler{EventInstancesSlot(), handler};
  for (const uintptr_t hide : {uintptr_t{1}, uintptr_t{0}}) {
    SCOPED_TRACE(testing::Message() << "hide " << hide);
    EXPECT_EQ(ObjectFamily30::OnMessage(&fence, {kPartHideMessage, hide}), 1u);
    for (uint32_t i = 0; i < parts.Size(); ++i) EXPECT_EQ(hidden(parts.pieces[i]), hide != 0);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(hidden(&fence));
  }
  RemoveAllInstances();
  DrawableTable().Construct("DrawableArray");
}

TEST_F(PartObjectFamilyTest, RemovalTakesThePartsWithIt) {
  const uint32_t objects = CountPartObjects();
  Instance& fence = Fence();
  EXPECT_EQ(CountPartObjects(), objects + 1);
  const PartList parts = FindPartObjectState(&fence)->part.parts;
  GetObjectComponent(&fence)->stateFlags |= ObjectComponent::kBeingRemoved;
  ObjectFamily30::Init(&fence, nullptr);
  EXPECT_EQ(FindPartObjectState(&fence)->part.parts.Size(), 0u);
  for (uint32_t i = 0; i < parts.Size(); ++i) EXPECT_TRUE(QueuedForRemoval(*parts.pieces[i]));
  EXPECT_EQ(CountPartObjects(), objects);
}

}  // namespace part_object_family_test
}  // namespace zyn
