// A carried item's proxy rides on its holder's body: it joins the holder's proxy chain once,
// moves over from another holder, and is kept out of collision when taken quietly.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/components/inventory/InventoryItems.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace inventory_test {
namespace proxy_test {

using zyn::ProxyComponent;

class ItemProxies : public testing::Test {
 protected:
  ItemProxies() { zyn::ConstructProxyComponentArray(); }
  ~ItemProxies() override { zyn::ConstructProxyComponentArray(); }  // proxies go before the world

  /// A proxy definition (a root one, or one that chains to a carrier) in a low block.
  const zyn::ProxyDef* Definition(uint8_t chained) {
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
  ProxyComponent* Proxy(zyn::Instance& owner, bool root) {
    ProxyComponent* proxy = zyn::CreateProxyComponent(owner, Definition(root ? 0 : 1));
    EXPECT_NE(proxy, nullptr);
    return proxy;
  }

  ::test::MultibodyScene scene;
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), scene.client};

 private:
  std::vector<std::unique_ptr<zyn::ProxyAttachPoint>> points_;
  std::vector<std::unique_ptr<zyn::ProxyDef>> definitions_;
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
  zyn::AttachItemProxyToHolder(bow, hero, false);
  EXPECT_EQ(heroProxy->nextChained, bowProxy);
  EXPECT_EQ(bowProxy->nextChained, nullptr) << "already on the holder: not chained twice";
  EXPECT_EQ(bowProxy->mask, 2u) << "taken quietly: mask bit 1";

  zyn::AttachItemProxyToHolder(bow, guard, true);
  EXPECT_EQ(bowProxy->root, guardProxy);
  EXPECT_EQ(heroProxy->nextChained, nullptr) << "it left the first holder's chain";
  EXPECT_EQ(guardProxy->nextChained, bowProxy);
  zyn::AttachItemProxyToHolder(loose, hero, false);

  zyn::RemoveProxyComponent(bow);
  zyn::RemoveProxyComponent(guard);
  zyn::RemoveProxyComponent(hero);
}

}  // namespace proxy_test
}  // namespace inventory_test
