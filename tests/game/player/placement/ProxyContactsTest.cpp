// Her proxy's contacts after the physics step: what it overlaps pushes her out (once per wall,
// however many of its contacts overlap), steep contacts become her walls, and nothing moves
// her while the proxy reports no contacts or overlaps nothing.
#include <gtest/gtest.h>

#include <vector>

#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/PlayerFrame.h"
#include "game/player/motion/PlayerMotionState.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace proxy_contacts_test {

using zyn::ProxyComponent;
using zyn::Vector3;

// A contact whose normal points away from her proxy; a negative separation overlaps.
struct Touch {
  Vector3 normal;
  float separation;
};

// The component array is shared by the whole program, so the fixture builds it before adding the
// proxy and resets it afterwards; without that, a proxy of one test would still be there in the
// next. The proxy is added under the hero's own slot index and unique id, which ties it to her.
class ProxyContactsTest : public testing::Test {
 protected:
  ProxyContactsTest() {
    zyn::ConstructProxyComponentArray();
    proxy = zyn::ProxyComponentArray().Add(rig.hero->handle.slotIndex, rig.hero->handle.uniqueId);
    proxy->flags = ProxyComponent::kCollisionOn;
    rig.player->ResetPosition({0.0f, 0.0f, 100.0f, 0.0f});
    // The frame counts add up across calls and the first test checks their totals, so they have to
    // start from zero.
    zyn::GetPlayerFrameCounts() = {};
  }
  ~ProxyContactsTest() override { zyn::ProxyComponentArray().Reset(); }
  // The count restarts at zero, so a call replaces the previous contact list instead of adding to
  // it. Slots past the new count keep their old content.
  void Touching(const std::vector<Touch>& touches) {
    proxy->acceptedContacts = 0;
    for (const Touch& t : touches) {
      zyn::ProxyContact& c = proxy->contacts[proxy->acceptedContacts++];
      c = {};
      c.normal = t.normal;
      c.separation = t.separation;
      c.point = rig.hero->position;
      c.accepted = true;
    }
  }

  MotionRig rig;
  ProxyComponent* proxy = nullptr;
};

TEST_F(ProxyContactsTest, WhatHerProxyOverlapsPushesHerOutOnceAWay) {
  struct Case {
    const char* what;
    std::vector<Touch> touches;
    Vector3 pushed;
    uint32_t walls;
  };
  // The push is the normal times the separation: a normal of +1 on x with separation -3 moves her
  // by -3 on x, back out of the wall.
  const Vector3 wallAhead = {1.0f, 0.0f, 0.0f, 0.0f};  // a wall on her +x side
  const Vector3 floor = {0.0f, 0.0f, -1.0f, 0.0f};
  // Two contacts of one wall at -3 and -1 push by the deeper 3, not by 4, yet both count as wall
  // contacts. Opposite walls do add up: -3 and +1 give -2. The floor is not counted as a wall, and
  // a positive separation neither pushes nor counts.
  const Case cases[] = {
      {"into a wall", {{wallAhead, -3.0f}}, {-3.0f, 0.0f, 0.0f, 0.0f}, 1},
      {"sunk in the floor", {{floor, -2.0f}}, {0.0f, 0.0f, 2.0f, 0.0f}, 0},
      {"two contacts of one wall push once", {{wallAhead, -3.0f}, {wallAhead, -1.0f}}, {-3.0f, 0.0f, 0.0f, 0.0f}, 2},
      {"a corner of wall and floor", {{wallAhead, -3.0f}, {floor, -2.0f}}, {-3.0f, 0.0f, 2.0f, 0.0f}, 1},
      {"walls on both sides", {{wallAhead, -3.0f}, {{-1.0f, 0.0f, 0.0f, 0.0f}, -1.0f}}, {-2.0f, 0.0f, 0.0f, 0.0f}, 2},
      {"touching without overlap", {{wallAhead, 1.0f}}, {0.0f, 0.0f, 0.0f, 0.0f}, 0},
  };
  for (const Case& c : cases) {
    rig.player->ResetPosition({0.0f, 0.0f, 100.0f, 0.0f});
    Touching(c.touches);
    rig.player->ProcessProxyContacts();
    const Vector3& p = rig.hero->position;
    EXPECT_NEAR(p.x, c.pushed.x, 1e-5f) << c.what;
    EXPECT_NEAR(p.y, c.pushed.y, 1e-5f) << c.what;
    EXPECT_NEAR(p.z, 100.0f + c.pushed.z, 1e-5f) << c.what;
    EXPECT_NEAR(rig.player->collisionOffset.x, c.pushed.x, 1e-5f) << c.what;
    EXPECT_NEAR(rig.player->collisionOffset.z, c.pushed.z, 1e-5f) << c.what;
    EXPECT_NEAR(rig.player->motion.translationBySource[zyn::kSourceGroundSnap].z, c.pushed.z, 1e-5f)
        << c.what << ": booked as the ground snap's source";
    EXPECT_EQ(rig.player->wallContactCount, c.walls) << c.what;
  }
  // Five of the six cases overlap something; the contact with separation 1 adds no frame.
  EXPECT_EQ(zyn::GetPlayerFrameCounts().pushOutFrames, 5u);
  // The distance adds the length of the net push per frame. The corner counts as sqrt(9 + 4) =
  // 3.6055513, and the two opposite walls as 2, not as the 4 of their separate pushes.
  EXPECT_NEAR(zyn::GetPlayerFrameCounts().pushOutDistance, 3.0f + 2.0f + 3.0f + 3.6055513f + 2.0f, 1e-4f);
}

TEST_F(ProxyContactsTest, AProxyThatReportsNoContactsOrIsLeftAloneMovesNothing) {
  Touching({{{1.0f, 0.0f, 0.0f, 0.0f}, -3.0f}});
  // The overlapping contact stays in the list, so the cleared flag is what stops the push.
  proxy->flags = 0;
  rig.player->ProcessProxyContacts();
  EXPECT_EQ(rig.hero->position.x, 0.0f) << "no contacts reported";
  proxy->flags = ProxyComponent::kCollisionOn;
  // With the proxy reporting contacts again, this bit on the player is the one thing left that can
  // hold her still.
  rig.player->physicsFlags |= zyn::Player::kPhysicsNoProxyContacts;
  rig.player->ProcessProxyContacts();
  EXPECT_EQ(rig.hero->position.x, 0.0f) << "her contacts left alone";
  EXPECT_EQ(rig.player->wallContactCount, 0u);
  // A frame time of 0.005 already counts as stopped. The contacts are still resolved into an
  // offset of -3, but it is not applied to her position.
  rig.clock.frameTime = 0.005f;
  rig.player->physicsFlags &= ~zyn::Player::kPhysicsNoProxyContacts;
  rig.player->ProcessProxyContacts();
  EXPECT_EQ(rig.hero->position.x, 0.0f) << "a stopped clock moves nothing";
  EXPECT_NEAR(rig.player->collisionOffset.x, -3.0f, 1e-5f) << "but the offset is kept";
}

}  // namespace proxy_contacts_test
}  // namespace test_player
