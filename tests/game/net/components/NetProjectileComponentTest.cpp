// The projectile's replicated twin over a real projectile: owners taken once and only after the
// thrower's replicated instance is bound, an attachment to the world kept absolute, one to an
// instance relative to its segment, and a segment the instance does not have taken as no
// skeleton.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/net/components/NetProjectileComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/InstanceFrameFakes.h"

namespace net_projectile_twin {

// These ids repeat the places the classes take when the whole game is linked: NetObject gets 39
// there, NetInstance 45 from a file that starts at 44, and NetProjectileComponent 64. The fixture
// sets up just three declaration files, so it has to give each one its starting id by hand.
constexpr uint32_t kObjectRootId = 39;
constexpr uint32_t kNetInstanceFileId = 44;
constexpr uint32_t kProjectileId = 64;
constexpr int16_t kSegment = 2;

// Joins a small world of real instances to the replicated classes, so that a test can drive the
// twin through PreUpdate or a remote method and then read the outcome from the real
// ProjectileComponent. Every test calls Arrow first and binds further instances with Replicated.
class NetProjectileTwinTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetProjectileTwinTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectRootId);
    InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kNetInstanceFileId);
    // The component file starts six ids before the projectile class, at 64 - 6 = 58. Any other
    // start would move NetProjectileComponent off 64, and the lookups by kProjectileId would miss
    // it.
    InitFileAt(Corvane::GetNetComponent_DDLDeclarations(), kProjectileId - 6);
    zyn::ConstructRigidbodyComponentArray();
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    body_.Reset(nullptr);
    zyn::Matrix segment;
    segment.SetIdentity();
    // The segment has no rotation, so a position relative to it is a plain difference: a hit at x
    // 110, z 55 becomes 10, 5.
    segment.SetTranslation({100.0f, 0.0f, 50.0f, 0.0f});
    parts.modelSegments[kSegment] = segment;
  }
  // The component arrays are global, so they are constructed anew here as well as in the
  // constructor, and the next test does not meet this one's components.
  ~NetProjectileTwinTest() override {
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    zyn::ConstructRigidbodyComponentArray();
  }

  /// A replicated instance of the local station, bound to `instance` unless told otherwise.
  zyn::NetInstance* Replicated(zyn::Instance* instance, uint32_t objectId) {
    auto* twin = Master<zyn::NetInstance>(Corvane::_DO_NetInstance::StaticClassId(), objectId);
    twin->SetGameInstance(instance);
    // The real instance has to carry its twin's handle, because the tests and Arrow name an
    // instance on the network by netHandle.
    if (instance != nullptr) instance->netHandle = twin->GetHandle().GetValue();
    return twin;
  }
  /// An arrow with a projectile component and its twin (a duplica of station 2's).
  zyn::NetProjectileComponent* Arrow(zyn::ProjectileComponent** projectile) {
    zyn::Instance& arrow = instances.Add(60);
    // All arrows share the fixture's single body_, which suits tests that make one arrow each.
    zyn::CreateRigidbodyComponent(arrow, nullptr)->body = &body_;
    *projectile = zyn::CreateProjectileComponent(arrow, nullptr);
    EXPECT_NE(*projectile, nullptr);
    Replicated(&arrow, 60);
    auto* twin = Duplica<zyn::NetProjectileComponent>(kProjectileId, 8);
    // The owner handle is filled in before OnSetUp, in the order a received duplica would have it:
    // data first, then set-up.
    twin->m_ComponentOwner.m_Handle = Corvane::DOHandle(arrow.netHandle);
    twin->OnSetUp();
    twins.push_back(twin);
    return twin;
  }
  // GoogleTest runs this before the fixture's destructor, so the twins are deleted while the
  // instances and component arrays they refer to still exist.
  void TearDown() override {
    for (zyn::NetProjectileComponent* twin : twins) Corvane::DOClass::FromClassID(kProjectileId)->DeleteObject(twin);
  }

  ::test::InstanceWorld instances;
  test::FakeTransformParts parts;
  // Declared after parts and therefore destroyed before it, so the service is released while the
  // fake still exists.
  zyn::ScopedService<zyn::InstanceTransformParts> useParts{zyn::InstanceTransformPartsSlot(), parts};
  std::vector<zyn::NetProjectileComponent*> twins;

 private:
  zyn::PhysicsBody body_;
};

TEST_F(NetProjectileTwinTest, OwnersWaitForTheThrowersInstanceAndAreTakenOnce) {
  zyn::ProjectileComponent* projectile = nullptr;
  zyn::NetProjectileComponent* twin = Arrow(&projectile);
  zyn::Instance& hunter = instances.Add(20);
  // Passing null leaves the thrower's twin without a game instance, which is the state the first
  // PreUpdate has to wait out.
  zyn::NetInstance* thrower = Replicated(nullptr, 20);
  twin->ds_ProjectileData.throwerHandle = thrower->GetHandle().GetValue();
  twin->ds_ProjectileData.bFired = true;
  twin->PreUpdate();
  EXPECT_FALSE(twin->IsDataApplied()) << "the thrower's replicated instance has no instance yet";
  thrower->SetGameInstance(&hunter);
  twin->PreUpdate();
  EXPECT_TRUE(twin->IsDataApplied());
  EXPECT_EQ(projectile->shooter, hunter.handle);
  // Taken once: a later change of the dataset is not applied.
  zyn::Instance& other = instances.Add(21);
  twin->ds_ProjectileData.throwerHandle = Replicated(&other, 21)->GetHandle().GetValue();
  // Called directly to get past any check in PreUpdate: the method itself must refuse a second
  // application.
  twin->ApplyProjectileData();
  EXPECT_EQ(projectile->shooter, hunter.handle);
}

TEST_F(NetProjectileTwinTest, AWorldAttachmentIsAbsoluteAndAnInstanceAttachmentFollowsItsSegment) {
  zyn::ProjectileComponent* projectile = nullptr;
  zyn::NetProjectileComponent* twin = Arrow(&projectile);
  // Handle 0 stands for the world, so the position and rotation reach the owner unchanged and no
  // segment is consulted.
  twin->RMC_SynchronizeAttachment(0, 0, zyn::ToNetVector({5.0f, 6.0f, 7.0f, 0.0f}),
                                  zyn::ToNetVector({0.1f, 0.2f, 0.3f, 0.0f}));
  EXPECT_TRUE(twin->IsAttachmentApplied());
  EXPECT_EQ(projectile->owner->position.x, 5.0f);
  EXPECT_EQ(projectile->owner->position.z, 7.0f);
  EXPECT_EQ(projectile->owner->rotation.y, 0.2f);
  EXPECT_NE(projectile->flags & zyn::ProjectileComponent::kAttachedToWorld, 0u);

  zyn::Instance& boar = instances.Add(30);
  Replicated(&boar, 30);
  twin->RMC_SynchronizeAttachment(static_cast<int32_t>(boar.netHandle), kSegment,
                                  zyn::ToNetVector({110.0f, 0.0f, 55.0f, 0.0f}), zyn::ToNetVector({}));
  // 110 - 100 = 10 and 55 - 50 = 5: the message carries a world position, while the dataset keeps
  // the offset from the segment.
  EXPECT_EQ(twin->ds_ProjectileAttachmentData.m_RelativeX, 10.0f);
  EXPECT_EQ(twin->ds_ProjectileAttachmentData.m_RelativeZ, 5.0f);
  EXPECT_EQ(projectile->attachedTo, boar.handle);
  // The segment moves: the next application follows it.
  parts.modelSegments[kSegment].SetTranslation({200.0f, 0.0f, 50.0f, 0.0f});
  twin->RMC_SynchronizeAttachment(static_cast<int32_t>(boar.netHandle), kSegment,
                                  zyn::ToNetVector({210.0f, 0.0f, 55.0f, 0.0f}), zyn::ToNetVector({}));
  // The offset is 210 - 200 = 10 and the arrow lands at 200 + 10. Mixing the old and new segment
  // positions would give 110 or 310 instead.
  EXPECT_EQ(projectile->owner->position.x, 210.0f);
}

TEST_F(NetProjectileTwinTest, ASegmentTheInstanceDoesNotHaveCountsAsNoSkeleton) {
  zyn::ProjectileComponent* projectile = nullptr;
  zyn::NetProjectileComponent* twin = Arrow(&projectile);
  zyn::Instance& crate = instances.Add(31);
  Replicated(&crate, 31);
  projectile->owner->position = {1.0f, 2.0f, 3.0f, 1.0f};
  // The dataset is written directly, as if it had been replicated, so PreUpdate and not the remote
  // method has to apply it.
  twin->ds_ProjectileAttachmentData.m_bAttached = true;
  twin->ds_ProjectileAttachmentData.m_AttachedToHandle = Corvane::DOHandle(crate.netHandle);
  twin->ds_ProjectileAttachmentData.m_Segment = 40;  // no such segment
  twin->PreUpdate();
  // The attachment counts as applied even though nothing was placed, and the arrow keeps the
  // position set above.
  EXPECT_TRUE(twin->IsAttachmentApplied());
  EXPECT_EQ(projectile->owner->position.x, 1.0f) << "not placed";
}

}  // namespace net_projectile_twin
