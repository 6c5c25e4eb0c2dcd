// Bullet strikes: where the effect is born and how it stands, its attachment, the two
// announcements with their intro ids, the weapon markers and the listeners' reply.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "game/physics/families/projectiles/BulletStrike.h"
#include "game/physics/families/projectiles/BulletStrikeParts.h"
#include "game/physics/families/spawning/SpawnParts.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::Vector3;

// The one id LoadedObjectData answers for; kEffectId + 1 serves as an id that is not loaded.
constexpr uint16_t kEffectId = 77;

/// A reply that counts its own destruction.
struct CountedReply final : zyn::BulletStrikeReply {
  // The counter belongs to the test and must outlive the reply, because the destructor writes
  // through the pointer.
  explicit CountedReply(int* destroyed) : destroyed(destroyed) {}
  ~CountedReply() override { ++*destroyed; }
  int* destroyed;
};

/// Hears the strike on any instance it is made for; may leave a reply in the message.
struct StrikeListener final : zyn::EventListener {
  explicit StrikeListener(const zyn::Instance* on)
      : EventListener(zyn::kEventObjectBulletStrike, on, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    // The copy is taken before the answer is written, so heard.reply shows what an earlier
    // listener left and never this listener's own answer.
    std::memcpy(&heard, msg->GetPayload(), sizeof heard);
    ++count;
    if (answer != nullptr) {
      auto* payload = static_cast<zyn::BulletStrikeMessage*>(msg->GetPayload());
      // Written into the live message, so whoever reads it next finds the reply there. The
      // listener gives up its pointer, which makes each answer a one-time gift whose reference
      // passes to the strike.
      payload->reply = answer;
      answer = nullptr;
    }
  }
  zyn::BulletStrikeMessage heard{};
  int count = 0;
  zyn::BulletStrikeReply* answer = nullptr;
};

/// Births the effect from the test's instances and records what the strike asked of its parts.
struct StrikeParts final : zyn::SpawnParts, zyn::BulletStrikeParts {
  // One object plays both services, so a test can follow a strike from its birth through its
  // attachment to its markers in a single place.
  explicit StrikeParts(::test::InstanceWorld& world) : world(world) {}
  // Spawn side.
  const zyn::ObjectData* FindObjectData(uint16_t) override { return nullptr; }
  bool SegmentMatrix(zyn::Instance&, int32_t, zyn::Matrix*) override { return false; }
  void WorldMatrix(zyn::Instance&, zyn::Matrix* out) override { out->SetIdentity(); }
  uint16_t StreamUnit(zyn::Instance&) override { return 12; }
  bool CastUp(const Vector3&, const Vector3&, Vector3*) override { return false; }
  bool NetworkGameRunning() override { return false; }
  // Sets up all that the announcement depends on before the strike code gets the instance back:
  // the flammable component, if wanted, and a listener on the newborn. Added any later, they would
  // miss the strike.
  zyn::Instance* Birth(uint16_t unitId, const Vector3& position, const zyn::Euler& rotation, const zyn::ObjectData&,
                       const zyn::NetBirthRecord*) override {
    unit = unitId;
    bornAt = position;
    bornTurn = rotation;
    // The running count makes the ids 900, 901 and so on, so that several strikes in one test stay
    // distinct from each other and from the test's own instances.
    zyn::Instance& born = world.Add(900 + static_cast<uint32_t>(births++));
    if (flammableEffect) zyn::CreateFlammableComponent(born, nullptr);
    bornListeners.push_back(std::make_unique<StrikeListener>(&born));
    bornListeners.back()->answer = bornAnswer;
    // Cleared once handed over, so a later birth does not leave the same reply a second time.
    bornAnswer = nullptr;
    return &born;
  }
  void CopyNetReference(zyn::Instance&, zyn::Instance&) override {}
  bool NearestPlayerPosition(const Vector3&, Vector3*) override { return false; }
  zyn::SpawnMotion Velocity(zyn::Instance&) override { return {}; }
  void SetVelocity(zyn::Instance&, const zyn::SpawnMotion&) override {}
  // Empty unless a test fills it, and then the strike returns the born instance itself.
  std::vector<zyn::Instance*> UberSections(zyn::Instance&) override { return sections; }
  void AttachTo(zyn::Instance& child, zyn::Instance& parent, uint8_t, int32_t) override {
    attached.push_back({&child, &parent});
  }
  // Strike side.
  const zyn::ObjectData* LoadedObjectData(uint16_t id) override { return id == kEffectId ? &effect : nullptr; }
  bool MoveWeaponMarker(zyn::Instance& instance, const Vector3& point) override {
    // An instance without a weapon records nothing, so the size of markers counts successful moves
    // only.
    if (!hasWeapon) return false;
    markers.push_back({&instance, point});
    return true;
  }

  ::test::InstanceWorld& world;
  zyn::ObjectData effect{};
  int births = 0;
  uint16_t unit = 0;
  Vector3 bornAt = {};
  zyn::Euler bornTurn = {};
  std::vector<zyn::Instance*> sections;
  std::vector<std::unique_ptr<StrikeListener>> bornListeners;  ///< one on each effect born
  zyn::BulletStrikeReply* bornAnswer = nullptr;                ///< left by the next one's listener
  std::vector<std::pair<zyn::Instance*, zyn::Instance*>> attached;
  bool hasWeapon = false;
  bool flammableEffect = false;  ///< effects born from now on burn
  struct Marker {
    zyn::Instance* instance;
    Vector3 point;
  };
  std::vector<Marker> markers;
};

// Member order matters here: world comes before parts, which holds a reference to it, and parts
// before the two services that install it. Destruction runs the other way round.
class SpawnBulletStrikeTest : public testing::Test {
 protected:
  SpawnBulletStrikeTest()
      : parts(world), useSpawns(zyn::SpawnPartsSlot(), parts), useStrikes(zyn::BulletStrikePartsSlot(), parts) {
    zyn::InitEventSystem();
    zyn::ConstructFlammableComponentArray();
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  ~SpawnBulletStrikeTest() override {
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    zyn::TearDownFlammableComponentArray();
    zyn::UpdateEventSystem(0.0f, 0.0f);
  }

  ::test::InstanceWorld world;
  StrikeParts parts;
  zyn::ScopedService<zyn::SpawnParts> useSpawns;
  zyn::ScopedService<zyn::BulletStrikeParts> useStrikes;
  zyn::Instance& wall = world.Add(100);
};

TEST_F(SpawnBulletStrikeTest, NothingIsBornWithoutAnIdOrForAnObjectNotLoaded) {
  EXPECT_EQ(zyn::SpawnBulletStrike(&wall, 0, {}, {1, 0, 0, 0}, 0.0f, nullptr), nullptr);
  EXPECT_EQ(zyn::SpawnBulletStrike(&wall, kEffectId + 1, {}, {1, 0, 0, 0}, 0.0f, nullptr), nullptr);
  // With no birth at all, both refusals must have happened before an instance was made.
  EXPECT_EQ(parts.births, 0);
}

TEST_F(SpawnBulletStrikeTest, TheEffectStandsOnTheNormalOffsetFromTheHitInTheStruckUnit) {
  zyn::Instance* strike = zyn::SpawnBulletStrike(&wall, kEffectId, {10, 2, 3, 0}, {1, 0, 0, 0}, 0.5f, nullptr);
  ASSERT_NE(strike, nullptr);
  EXPECT_EQ(parts.unit, 12);
  // The hit at x = 10 plus the offset 0.5 along the normal (1, 0, 0) gives 10.5; y has no share in
  // the normal and stays 2.
  EXPECT_EQ(parts.bornAt.x, 10.5f);
  EXPECT_EQ(parts.bornAt.y, 2.0f);
  EXPECT_EQ(parts.bornTurn.x, 0.0f);
  // A quarter turn, which tips the effect from standing on +z to standing on +x.
  EXPECT_EQ(parts.bornTurn.y, 1.5707964f);
  EXPECT_EQ(parts.bornTurn.z, 0.0f);
  EXPECT_TRUE(parts.attached.empty()) << "no parent given";

  // A struck nothing (the static world) births in unit 0.
  ASSERT_NE(zyn::SpawnBulletStrike(nullptr, kEffectId, {}, {0, 0, 1, 0}, 0.0f, nullptr), nullptr);
  EXPECT_EQ(parts.unit, 0);
}

TEST_F(SpawnBulletStrikeTest, AnUberEffectStandsForItsFirstSectionWhichIsAttachedUnlessParented) {
  zyn::Instance& gun = world.Add(300);
  zyn::Instance& section = world.Add(301);
  // The second entry is there to show that only the first section is returned and attached.
  parts.sections = {&section, &gun};
  EXPECT_EQ(zyn::SpawnBulletStrike(&wall, kEffectId, {}, {0, 0, 1, 0}, 0.0f, &gun), &section);
  ASSERT_EQ(parts.attached.size(), 1u);
  EXPECT_EQ(parts.attached[0].first, &section);
  EXPECT_EQ(parts.attached[0].second, &gun);
  // A section that already hangs below something stays where it is.
  zyn::HierarchyComponent* hierarchy = zyn::HierarchyComponent::Create(section);
  ASSERT_NE(hierarchy, nullptr);
  hierarchy->parent = &wall;
  zyn::SpawnBulletStrike(&wall, kEffectId, {}, {0, 0, 1, 0}, 0.0f, &gun);
  // Still the one attachment from the first strike: the section's parent was already set, so the
  // second strike left it alone.
  EXPECT_EQ(parts.attached.size(), 1u);
  // Unhooks the section again before the fixture constructs the hierarchy table anew.
  hierarchy->parent = nullptr;
}

TEST_F(SpawnBulletStrikeTest, AStrikeIsAnnouncedOnItselfAndABurningOneOnTheStruckInstanceToo) {
  StrikeListener onWall(&wall);
  parts.hasWeapon = true;
  zyn::Instance* cold = zyn::SpawnBulletStrike(&wall, kEffectId, {4, 5, 6, 0}, {0, 0, 1, 0}, 0.0f, nullptr);
  ASSERT_NE(cold, nullptr);
  EXPECT_EQ(onWall.count, 0) << "a strike that does not burn tells only its own listeners";
  ASSERT_EQ(parts.markers.size(), 1u);
  EXPECT_EQ(parts.markers[0].instance, cold);
  // With an offset of 0 the marker point is the hit point itself.
  EXPECT_EQ(parts.markers[0].point.z, 6.0f);

  parts.markers.clear();
  parts.flammableEffect = true;
  zyn::Instance* hot = zyn::SpawnBulletStrike(&wall, kEffectId, {4, 5, 6, 0}, {0, 0, 1, 0}, 0.0f, nullptr);
  ASSERT_EQ(onWall.count, 1);
  EXPECT_EQ(onWall.heard.kind, zyn::kBulletStrikeKind);
  // The ids go crosswise: listeners on the struck instance get the strike's id, while the strike's
  // own listeners get the struck instance's id.
  EXPECT_EQ(onWall.heard.introId, zyn::IntroIdOfInstance(hot));
  // Guards the comparison above, which two ids of 0 would also satisfy.
  EXPECT_NE(onWall.heard.introId, 0u);
  ASSERT_EQ(parts.markers.size(), 2u);
  EXPECT_EQ(parts.markers[1].instance, &wall);
}

TEST_F(SpawnBulletStrikeTest, TheStrikesOwnListenersHearTheStruckIntroIdAndEveryReplyIsReleasedOnce) {
  int destroyed = 0;
  // Starts with a single reference and is picked up by the listener that Birth puts on the next
  // effect.
  parts.bornAnswer = new CountedReply(&destroyed);
  ASSERT_NE(zyn::SpawnBulletStrike(&wall, kEffectId, {}, {0, 0, 1, 0}, 0.0f, nullptr), nullptr);
  ASSERT_EQ(parts.bornListeners.back()->count, 1);
  EXPECT_EQ(parts.bornListeners.back()->heard.kind, zyn::kBulletStrikeKind);
  EXPECT_EQ(parts.bornListeners.back()->heard.introId, zyn::IntroIdOfInstance(&wall));
  EXPECT_EQ(parts.bornListeners.back()->heard.reply, nullptr);
  EXPECT_EQ(destroyed, 1) << "the strike drops the listener's one reference";

  // A burning strike carries its own listener's reply to the struck instance's listeners; one
  // that replaces it leaves the first released, and the last is released at the end.
  parts.flammableEffect = true;
  StrikeListener onWall(&wall);
  auto* first = new CountedReply(&destroyed);
  parts.bornAnswer = first;
  onWall.answer = new CountedReply(&destroyed);
  zyn::SpawnBulletStrike(&wall, kEffectId, {}, {0, 0, 1, 0}, 0.0f, nullptr);
  // Compares addresses only. The first reply has already been destroyed by now, so it must not be
  // dereferenced here.
  EXPECT_EQ(onWall.heard.reply, first);
  // One from the first strike, then the replaced reply, then its replacement: 1 + 1 + 1.
  EXPECT_EQ(destroyed, 3);

  // A reply kept alive elsewhere survives the strike's release.
  auto* shared = new CountedReply(&destroyed);
  // The extra reference belongs to the test. The strike's release brings the count from 2 to 1,
  // and the Release below brings it to 0 and destroys the reply.
  shared->AddRef();
  onWall.answer = shared;
  zyn::SpawnBulletStrike(&wall, kEffectId, {}, {0, 0, 1, 0}, 0.0f, nullptr);
  EXPECT_EQ(destroyed, 3);
  shared->Release();
  EXPECT_EQ(destroyed, 4);
}

}  // namespace
