// A carried item's proxy rides on its holder's body: it joins the holder's proxy chain once,
// moves over from another holder, and is kept out of collision when taken quietly.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"

namespace inventory_test {
namespace proxy_test {

using zyn::ProxyComponent;

// Fixture for both tests: it supplies the scene, empty component arrays, and storage for the
// definitions and packed data that components point at, so a test body only builds instances and
// links them.
class ItemProxies : public testing::Test {
 protected:
  // Members are initialised before this body runs, so the scene and the client slot are already in
  // place when the arrays are constructed.
  ItemProxies() { ConstructArrays(); }
  // A destructor body runs before the members are destroyed, so the arrays are rebuilt while the
  // scene, definitions and placed data still exist.
  ~ItemProxies() override { ConstructArrays(); }  // proxies and items go before the world
  static void ConstructArrays() {
    zyn::ConstructProxyComponentArray();
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
  }
  /// A placed copy of the packer's output (kept for the test).
  template <typename T, typename Contents, typename Append>
  T* Place(const Contents& contents, Append append) {
    packer::ByteLayout layout;
    append(layout, contents);
    // The layout is local to this call, so the placed copy is what has to last. Holding it through
    // a unique_ptr keeps its address fixed when a later call grows the vector.
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed_.back()->As<T>(0);
  }

  /// A proxy definition (a root one, or one that chains to a carrier) in a low block.
  const zyn::ProxyDef* Definition(uint8_t chained) {
    // Each point is its own heap object, because the definition below keeps a raw pointer to it
    // and growth of the vector must not move it.
    points_.emplace_back(new zyn::ProxyAttachPoint{});
    zyn::ProxyAttachPoint& point = *points_.back();
    point.offset[2] = 10.0f;
    point.length = 40.0f;
    point.radius = 8.0f;
    definitions_.emplace_back(new zyn::ProxyDef{});
    zyn::ProxyDef& definition = *definitions_.back();
    definition.chained = chained;
    definition.defaultPoint = &point;
    definition.collisionClass = 6;
    definition.mass = 10.0f;
    return &definition;
  }
  // Passing root as true gives a definition with chained 0, and false gives chained 1. The check
  // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  ProxyComponent* Proxy(zyn::Instance& owner, bool root) {
    ProxyComponent* proxy = zyn::CreateProxyComponent(owner, Definition(root ? 0 : 1));
    EXPECT_NE(proxy, nullptr);
    return proxy;
  }

  ::test::MultibodyScene scene;
  // Declared after scene so that it is destroyed first: the slot refers to scene.client and must
  // let go of it while the scene is alive.
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), scene.client};

 private:
  std::vector<std::unique_ptr<zyn::ProxyAttachPoint>> points_;
  std::vector<std::unique_ptr<zyn::ProxyDef>> definitions_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
};

TEST_F(ItemProxies, ATakenItemJoinsItsHoldersChainOnceAndMovesToANewHolder) {
  zyn::Instance& hero = scene.instances.Add(10);
  zyn::Instance& guard = scene.instances.Add(11);
  zyn::Instance& bow = scene.instances.Add(12);
  zyn::Instance& loose = scene.instances.Add(13);  // no proxy: nothing to attach
  ProxyComponent* heroProxy = Proxy(hero, true);
  ProxyComponent* guardProxy = Proxy(guard, true);
  ProxyComponent* bowProxy = Proxy(bow, false);

  zyn::AttachItemProxyToHolder(bow, hero, true);
  EXPECT_EQ(bowProxy->root, heroProxy);
  EXPECT_EQ(heroProxy->nextChained, bowProxy);
  EXPECT_EQ(bowProxy->mask, 0u) << "taken with notice: collision stays as the chain has it";
  // The same pair again, now with the last argument false. The chain must stay one link long while
  // the mask still goes from 0 to 2, so an item that is already attached must not skip the mask
  // step.
  zyn::AttachItemProxyToHolder(bow, hero, false);
  EXPECT_EQ(heroProxy->nextChained, bowProxy);
  EXPECT_EQ(bowProxy->nextChained, nullptr) << "already on the holder: not chained twice";
  EXPECT_EQ(bowProxy->mask, 2u) << "taken quietly: mask bit 1";

  // Nothing detaches the bow beforehand: the one call has to unlink it from the hero and link it
  // to the guard.
  zyn::AttachItemProxyToHolder(bow, guard, true);
  EXPECT_EQ(bowProxy->root, guardProxy);
  EXPECT_EQ(heroProxy->nextChained, nullptr) << "it left the first holder's chain";
  EXPECT_EQ(guardProxy->nextChained, bowProxy);
  // The last argument is false, so a missing proxy has to be tolerated on the masking path too.
  // Getting past this call is the whole check.
  zyn::AttachItemProxyToHolder(loose, hero, false);

  // The chained bow goes first, then the guard that carries it, then the hero, whose chain is
  // already empty.
  zyn::RemoveProxyComponent(bow);
  zyn::RemoveProxyComponent(guard);
  zyn::RemoveProxyComponent(hero);
}

// Reaches the same attachment through the inventory: AddItem must link and mask the proxy, and
// RemoveItem must unlink it.
TEST_F(ItemProxies, AnItemTakenQuietlyRidesMaskedUntilItIsTakenOut) {
  zyn::Instance& hero = scene.instances.Add(20);
  zyn::Instance& bow = scene.instances.Add(21);
  zyn::ObjectData heroObject;
  zyn::ObjectData bowObject;
  bowObject.objectId = 300;
  hero.objectData = &heroObject;
  bow.objectData = &bowObject;
  const auto* data = Place<zyn::InventoryData>(packer::InventoryDataContents{}, packer::AppendInventoryData);
  zyn::InventoryComponent* inventory = zyn::CreateInventoryComponent(hero, data);
  ASSERT_NE(inventory, nullptr);
  packer::ItemDefinitionContents item;
  item.fields.itemKind = 1;
  // All three states get the same plain record, so the item's state makes no difference to the
  // outcome.
  item.fields.stowed = item.fields.equipped = item.fields.holstered = packer::PlainStateRecord();
  ASSERT_NE(zyn::CreateInventoryMemberComponent(bow, Place<zyn::ItemDefinition>(item, packer::AppendItemDefinition)),
            nullptr);
  ProxyComponent* heroProxy = Proxy(hero, true);
  ProxyComponent* bowProxy = Proxy(bow, false);

  inventory->AddItem(&bow, false);
  EXPECT_EQ(bowProxy->root, heroProxy);
  // Only bit 1 is tested here, unlike the exact comparisons in the test above, so other mask bits
  // may be set without failing.
  EXPECT_EQ(bowProxy->mask & 2u, 2u) << "taken without notice: mask bit 1";
  inventory->RemoveItem(bow);
  EXPECT_EQ(bowProxy->root, nullptr) << "taken out: off the holder's body";
  EXPECT_EQ(heroProxy->nextChained, nullptr);
  EXPECT_EQ(inventory->SlotCount(), 0u);

  zyn::RemoveProxyComponent(bow);
  zyn::RemoveProxyComponent(hero);
}

}  // namespace proxy_test
}  // namespace inventory_test
