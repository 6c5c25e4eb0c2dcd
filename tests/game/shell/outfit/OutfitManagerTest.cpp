// Outfits looked up in a placed table, swapped in through a spawner that serves when told,
// reported with "evOutfitManager", preloaded and dropped, and registrations that withdraw a
// pending load before their record goes.
#include "game/shell/outfit/OutfitManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/actiongraph/ActionGraphServices.h"  // OutfitReport
#include "game/physics/multibody/MultibodySystem.h"
#include "game/ui/spawn/ObjectSpawner.h"
#include "tests/support/EventSystemUp.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietServices.h"
#include "tools/packer/archives/ByteLayout.h"

namespace zyn::test {
namespace outfit_manager_test {

// The plain object has no entry in the table and stands for an object without outfits.
constexpr uint32_t kHeroObject = 11, kPlainObject = 12;
constexpr uint16_t kCoat = 501, kCloak = 502, kCloakHood = 503;

/// Requests kept until the test serves them.
class HeldSpawner final : public ObjectSpawner {
 public:
  // One request as it came in. Its position in the list is the number that Serve takes, and its
  // ticket is what later withdrawals and releases are compared with.
  struct Asked {
    uint32_t objectId = 0;
    int32_t unitId = 0;
    SpawnCallback* callback = nullptr;
    uint32_t ticket = 0;
  };
  uint32_t Request(uint32_t objectId, int32_t unitId, SpawnCallback* callback, int) override {
    // The counter is raised before use, so tickets start at 1 and 0 is not handed out.
    asked.push_back({objectId, unitId, callback, ++lastTicket});
    return lastTicket;
  }
  void Update() override {}
  // The ticket is written down and the request stays in the list, so the positions of later
  // requests don't shift: after one withdrawn load the next is still request 1.
  bool Withdraw(uint32_t ticket) override {
    withdrawn.push_back(ticket);
    return true;
  }
  // Kept apart from withdrawals, so a test can tell a load dropped while pending from one let go
  // after it was served.
  bool Release(uint32_t ticket, bool) override {
    released.push_back(ticket);
    return true;
  }
  bool ReleaseInstance(const Instance*) override { return false; }
  bool ReleaseObject(uint32_t, bool) override { return false; }
  // Plays the spawner's answer by calling the request's callback at once. A null instance stands
  // for a load from which nothing was born.
  void Serve(size_t request, Instance* with) {
    asked[request].callback->Call(with, static_cast<int>(asked[request].ticket));
  }

  std::vector<Asked> asked;
  std::vector<uint32_t> withdrawn, released;
  uint32_t lastTicket = 0;
};

// Listens for the manager's reports. The tests read them straight after Serve, with no event
// update between, hence the immediate flag.
class Reports final : public EventListener {
 public:
  Reports()
      : EventListener("evOutfitManager", nullptr, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate) {}
  // The payload is copied out, so a report can still be checked once the message is gone. Messages
  // without a payload are ignored.
  void HandleEvent(EventId, Msg* msg) override {
    if (msg != nullptr && msg->GetPayload() != nullptr)
      taken.push_back(*static_cast<const OutfitReport*>(msg->GetPayload()));
  }
  std::vector<OutfitReport> taken;
};

/// Counts the instances taken out of simulation.
class RemovalCounter final : public ::test::QuietMultibodyClient {
 public:
  void RemoveInstance(Instance& instance) override { removed.push_back(&instance); }
  std::vector<Instance*> removed;
};

/// The hero's object: index 0 the coat, or the cloak with its hood as the alternate; index 1
/// lists no variant.
packer::ByteLayout HeroTable() {
  // The four blocks follow one another: head at 0, entry at 8, index lists at 24, variants at 40,
  // 64 bytes in all. The look-up test cuts the table at sizes chosen from these bounds, so a
  // changed block size changes those numbers too.
  packer::ByteLayout layout;
  const uint32_t table = layout.Append(8);
  const uint32_t entry = layout.Append(16);
  const uint32_t lists = layout.Append(16);
  const uint32_t variants = layout.Append(24);
  layout.Put<uint32_t>(table, 1);
  layout.Point(table + 4, entry);
  layout.Put<uint32_t>(entry, kHeroObject);
  layout.Put<uint32_t>(entry + 8, 2);
  layout.Point(entry + 12, lists);
  layout.Put<uint32_t>(lists, 2);
  layout.Point(lists + 4, variants);
  // A count of 0 needs no variant pointer, so none is written.
  layout.Put<uint32_t>(lists + 8, 0);
  layout.Put<uint16_t>(variants, kCoat);
  // A variant takes 12 bytes, with the outfit object at 0 and the alternate at 8. The second
  // variant therefore starts at 12 and its alternate lies at 20; the coat's alternate is left
  // unwritten.
  layout.Put<uint16_t>(variants + 12, kCloak);
  layout.Put<uint16_t>(variants + 20, kCloakHood);
  return layout;
}

class OutfitManagerTest : public ::testing::Test {
 protected:
  // The object id must be in place before the outfits are used, since it picks the entry in the
  // table. The hero needs a drawable because the override model is kept there.
  OutfitManagerTest() : placed_(HeroTable()) {
    heroData_.objectId = kHeroObject;
    hero_ = &world_.Add(60);
    hero_->objectData = &heroData_;
    InstanceDrawable::Create(*hero_);
    MeshComponent::Create(*hero_);
    outfits_.SetTable(OutfitTable(placed_.data(), static_cast<uint32_t>(placed_.size())));
    outfits_.ReplaceSpawner(&spawner_);
    outfits_.RegisterInstance(*hero_);
  }
  // Clears the marker pointers before the world and its drawables are destroyed, so that teardown
  // doesn't treat a marker byte as a model.
  ~OutfitManagerTest() override {
    for (Instance* outfit : outfits)
      if (InstanceDrawable* drawable = InstanceDrawable::Of(outfit)) drawable->models[0] = nullptr;  // not a real model
  }
  /// An instance born as an outfit: a drawable whose first model is a marker.
  Instance* Outfit(uint32_t id) {
    Instance* outfit = &world_.Add(id);
    InstanceDrawable* drawable = InstanceDrawable::Create(*outfit);
    drawable->models.reset(new RenderModelInstance*[1]);
    // The number of outfits made so far picks the byte, so each outfit has a model address of its
    // own to compare. Eight bytes allow eight outfits in a test.
    drawable->models[0] = reinterpret_cast<RenderModelInstance*>(&modelMarkers_[outfits.size()]);
    drawable->modelCount = 1;
    outfits.push_back(outfit);
    return outfit;
  }
  RenderModelInstance* OverrideOfHero() { return InstanceDrawable::Of(hero_)->overrideModel; }

  ::test::EventSystemUp eventsUp_;  // first: the report listener registers as it is built
  ::test::InstanceWorld world_;
  ::test::PlacedLayout placed_;
  ObjectData heroData_;
  Instance* hero_ = nullptr;
  HeldSpawner spawner_;
  // Declared after the world, the table bytes and the spawner, so it is destroyed before them and
  // its pointers hold for its whole life.
  OutfitManager outfits_;
  Reports reports_;
  RemovalCounter physics_;
  // Puts the counter in the physics slot for the life of the fixture; physics_ has to be declared
  // before it.
  ScopedService<MultibodySystem> usePhysics_{MultibodyClientSlot(), physics_};
  std::vector<Instance*> outfits;
  alignas(8) uint8_t modelMarkers_[8] = {};
};

TEST_F(OutfitManagerTest, LookUpsTakeTheFirstVariantForANegativeOrLargeOneAndRefuseTheRest) {
  struct Case {
    uint32_t object;
    int32_t index, variant;
    int32_t expected;  // outfit object, 0: none
  } const cases[] = {
      {kHeroObject, 0, 1, kCloak}, {kHeroObject, 0, -1, kCoat}, {kHeroObject, 0, 7, kCoat},
      {kHeroObject, 1, 0, 0},      {kHeroObject, 2, 0, 0},      {kHeroObject, -1, 0, 0},
      {kPlainObject, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // With two variants at index 0, both -1 and 7 lie outside and give the first, the coat. An
    // index gets no such fallback here: index 1 exists but is empty, and 2 and -1 don't exist.
    const OutfitVariant* found = outfits_.FindOutfit(c.object, c.index, c.variant);
    EXPECT_EQ(found != nullptr ? found->outfitObject : 0, c.expected) << c.object << " " << c.index << " " << c.variant;
  }
  // A table whose entries, index lists or head lie past its record is refused whole.
  EXPECT_FALSE(OutfitTable(placed_.data(), 20).IsValid());
  // The entry ends at 24 and fits, but the index lists run from 24 to 40, past 36. At 20 the entry
  // itself is cut, and at 4 the 8-byte head.
  EXPECT_FALSE(OutfitTable(placed_.data(), 36).IsValid());
  EXPECT_FALSE(OutfitTable(placed_.data(), 4).IsValid());
  EXPECT_TRUE(OutfitTable(placed_.data(), 40).IsValid()) << "the variants are checked when looked up";
  // The 40 bytes end where the variants begin, so the table passes its check and the look-up has
  // to refuse the variant.
  EXPECT_EQ(OutfitTable(placed_.data(), 40).Find(kHeroObject, 0, 0), nullptr);
}

TEST_F(OutfitManagerTest, AnOutfitSetTwiceStartsOneLoadAndItsModelReplacesTheOwnWhenServed) {
  // The load is only asked for here. The result is a request id, which the later report repeats; 0
  // means that nothing was started.
  const int32_t first = outfits_.SetOutfit(*hero_, 0, 0, false, 0, true);
  ASSERT_NE(first, 0);
  ASSERT_EQ(spawner_.asked.size(), 1u);
  EXPECT_EQ(spawner_.asked[0].objectId, kCoat);
  EXPECT_EQ(outfits_.SetOutfit(*hero_, 0, 0, false, 0, true), 0) << "a load is pending";
  Instance* coat = Outfit(300);
  spawner_.Serve(0, coat);
  EXPECT_EQ(OverrideOfHero(), InstanceDrawable::Of(coat)->models[0]);
  EXPECT_NE(InstanceDrawable::Of(coat)->flags & InstanceDrawable::kHidden, 0) << "the coat lends its model";
  EXPECT_EQ(physics_.removed, std::vector<Instance*>{coat}) << "and leaves the simulation";
  ASSERT_EQ(reports_.taken.size(), 1u);
  EXPECT_EQ(reports_.taken[0].instance, hero_);
  EXPECT_EQ(reports_.taken[0].loaded, 1);
  EXPECT_EQ(reports_.taken[0].requestId, static_cast<uint32_t>(first));
  EXPECT_EQ(outfits_.SetOutfit(*hero_, 0, 0, false, 0, true), 0) << "the current choice";
  EXPECT_EQ(spawner_.asked.size(), 1u);

  int32_t index = 0, variant = 0;
  // Starts as true so that the false read back proves the value was written.
  bool alternate = true;
  ASSERT_TRUE(outfits_.GetOutfit(*hero_, &index, &variant, &alternate));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(alternate);

  // Index -1: her own model again, the coat let go, a fresh request id and no load.
  const int32_t own = outfits_.SetOutfit(*hero_, -1, -1, false, 0, true);
  EXPECT_GT(own, first);
  EXPECT_EQ(OverrideOfHero(), nullptr);
  // The coat had been served, so its ticket is released and not withdrawn.
  EXPECT_EQ(spawner_.released, std::vector<uint32_t>{spawner_.asked[0].ticket});
  EXPECT_EQ(spawner_.asked.size(), 1u);
}

TEST_F(OutfitManagerTest, AnUnknownVariantFallsBackAndAMissingAlternateOrRecordIsRefused) {
  // Variant 1 at index 0 is the cloak; with the alternate asked for, the request must name 503 and
  // not 502.
  EXPECT_EQ(outfits_.SetOutfit(*hero_, 0, 1, true, 0, true) != 0, true);
  EXPECT_EQ(spawner_.asked.back().objectId, kCloakHood) << "the alternate object";
  // A null instance ends the load as failed. The record is then free again, which the successful
  // request for index 5 below depends on.
  spawner_.Serve(0, nullptr);
  ASSERT_EQ(reports_.taken.size(), 1u);
  EXPECT_EQ(reports_.taken[0].failed, 1) << "nothing was born";
  EXPECT_EQ(reports_.taken[0].instance, nullptr);
  EXPECT_TRUE(physics_.removed.empty());
  EXPECT_EQ(outfits_.SetOutfit(*hero_, 0, 0, true, 0, true), 0) << "the coat has no alternate";
  // Setting is more lenient than FindOutfit, which gives nothing for an index past the list.
  EXPECT_NE(outfits_.SetOutfit(*hero_, 5, 0, false, 0, true), 0) << "index 5 of none: index 0's variant";
  EXPECT_EQ(spawner_.asked.back().objectId, kCoat);

  Instance& stranger = world_.Add(61);
  EXPECT_EQ(outfits_.SetOutfit(stranger, 0, 0, false, 0, true), 0) << "not registered";
  // All three outputs may be null here, as the missing record is what decides the answer.
  EXPECT_FALSE(outfits_.GetOutfit(stranger, nullptr, nullptr, nullptr));
}

TEST_F(OutfitManagerTest, UnregisteringWithdrawsThePendingLoadBeforeTheRecordGoes) {
  ASSERT_NE(outfits_.SetOutfit(*hero_, 0, 0, false, 0, true), 0);
  outfits_.UnregisterInstance(*hero_);
  EXPECT_EQ(spawner_.withdrawn, std::vector<uint32_t>{spawner_.asked[0].ticket});
  EXPECT_FALSE(outfits_.IsRegistered(*hero_));
  outfits_.UnregisterInstance(*hero_);  // twice: nothing
  EXPECT_EQ(spawner_.withdrawn.size(), 1u);

  // Worn when she goes: the override goes and the outfit is let go.
  outfits_.RegisterInstance(*hero_);
  ASSERT_NE(outfits_.SetOutfit(*hero_, 0, 0, false, 0, true), 0);
  // Request 1, since the withdrawn request 0 is still in the fake's list.
  spawner_.Serve(1, Outfit(302));
  ASSERT_NE(OverrideOfHero(), nullptr);
  outfits_.UnregisterInstance(*hero_);
  EXPECT_EQ(OverrideOfHero(), nullptr);
  EXPECT_EQ(spawner_.released, std::vector<uint32_t>{spawner_.asked[1].ticket});
}

TEST_F(OutfitManagerTest, PreloadsAreKeptOnceAndDroppedByTheirFourValues) {
  // A preload is named by object id, index, variant and alternate. No instance takes part.
  const int32_t id = outfits_.Preload(kHeroObject, 0, 1, true);
  ASSERT_NE(id, 0);
  EXPECT_EQ(spawner_.asked[0].objectId, kCloakHood);
  EXPECT_EQ(spawner_.asked[0].unitId, ObjectSpawner::kNoUnit) << "a load alone";
  EXPECT_EQ(outfits_.Preload(kHeroObject, 0, 1, true), 0) << "already preloading";
  EXPECT_EQ(outfits_.Preload(kHeroObject, 0, 0, true), 0) << "no alternate";
  EXPECT_EQ(outfits_.Preload(kHeroObject, -1, 0, false), 0);
  EXPECT_EQ(outfits_.Preload(kPlainObject, 0, 0, false), 0);
  EXPECT_EQ(outfits_.PreloadCount(), 1u);
  // Three of the four values match but the alternate differs, so the preload stays.
  EXPECT_FALSE(outfits_.CancelPreload(kHeroObject, 0, 1, false));
  EXPECT_TRUE(outfits_.CancelPreload(kHeroObject, 0, 1, true));
  EXPECT_EQ(spawner_.withdrawn, std::vector<uint32_t>{spawner_.asked[0].ticket}) << "still loading";
  EXPECT_EQ(outfits_.PreloadCount(), 0u);

  // A served swap with its request value drops the matching preload.
  ASSERT_NE(outfits_.Preload(kHeroObject, 0, 0, false), 0);
  // A load without a unit bears no instance, so null is its normal answer. The preload is kept as
  // loaded, and is therefore released and not withdrawn at the end.
  spawner_.Serve(1, nullptr);
  // The 1 is the request value that makes the served swap drop its preload; the other tests pass
  // 0. The swap asks for the coat anew, as request 2.
  ASSERT_NE(outfits_.SetOutfit(*hero_, 0, 0, false, 1, true), 0);
  spawner_.Serve(2, Outfit(301));
  EXPECT_EQ(outfits_.PreloadCount(), 0u);
  EXPECT_EQ(spawner_.released, std::vector<uint32_t>{spawner_.asked[1].ticket});
}

}  // namespace outfit_manager_test
}  // namespace zyn::test
