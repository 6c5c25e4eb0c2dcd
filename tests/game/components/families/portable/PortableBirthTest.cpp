// A portable object's birth: its state under the portable handler, its body brought to the
// object data's mass with the inertia scaled alike, nothing made again at teardown.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/families/portable/PortableBirth.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/components/families/FamilyFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace portable_birth_test {

using zyn::Instance;

class PortableBirthTest : public testing::Test {
 protected:
  PortableBirthTest() {
    zyn::ConstructRigidbodyComponentArray();
    std::memset(record_, 0, sizeof record_);
    const zyn::ObjectFamilyTag head = {0, 50, zyn::ObjectFamilyTag::kTag};
    std::memcpy(record_, &head, sizeof head);
    object_.familyRecord = record_;
    object_.familyRecordSize = sizeof record_;
    crate_.objectData = &object_;
    body_.Reset(nullptr);
    zyn::Matrix inertia = {};
    for (int i = 0; i < 3; ++i) inertia.m[i][i] = 1.0f;
    inertia.m[3][3] = 1.0f;
    zyn::MassProperties mass;
    mass.Set(2.0f, inertia);
    body_.SetMassProperties(mass);
    zyn::CreateRigidbodyComponent(crate_, nullptr)->body = &body_;
  }
  ~PortableBirthTest() override {
    zyn::DestroyUserDataComponent(crate_);
    zyn::ConstructRigidbodyComponentArray();
  }
  void SetMass(float mass) { std::memcpy(record_ + zyn::PortableBirthRecord::kMass, &mass, sizeof mass); }

  ::test::InstanceWorld world_;
  uint8_t record_[100];
  zyn::ObjectData object_{};
  zyn::PhysicsBody body_;
  Instance& crate_ = world_.Add(70);
};

// Born, it has its portable state under the portable handler; a data mass above 0 becomes the
// body's with the inertia scaled by the same ratio, and 0 leaves the body as it was.
TEST_F(PortableBirthTest, ABornPortableTakesItsStateAndTheDataMass) {
  struct Case {
    float dataMass;
    float mass;
    float inertia;
  };
  for (const Case c : {Case{0.0f, 2.0f, 1.0f}, Case{6.0f, 6.0f, 3.0f}}) {
    SetMass(c.dataMass);
    zyn::Family50Init(&crate_, nullptr);
    const zyn::Portable* state = zyn::FindPortable(&crate_);
    ASSERT_NE(state, nullptr) << c.dataMass;
    EXPECT_EQ(crate_.userData->head->stateHandler, &zyn::PortableMessageHandler);
    EXPECT_EQ(body_.mass, c.mass) << c.dataMass;
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(body_.inertia.m[i][i], c.inertia) << c.dataMass;
    zyn::DestroyUserDataComponent(crate_);
  }
}

// A teardown makes no state; a second birth keeps the first state.
TEST_F(PortableBirthTest, TeardownMakesNothingAndABirthKeepsItsState) {
  zyn::GetObjectComponent(&crate_)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  zyn::Family50Init(&crate_, nullptr);
  EXPECT_EQ(zyn::FindPortable(&crate_), nullptr);
  zyn::GetObjectComponent(&crate_)->stateFlags &= ~zyn::ObjectComponent::kBeingRemoved;
  zyn::Family50Init(&crate_, nullptr);
  const zyn::Portable* first = zyn::FindPortable(&crate_);
  zyn::Family50Init(&crate_, nullptr);
  EXPECT_EQ(zyn::FindPortable(&crate_), first);
}

// An animated portable takes the families' animation command handler at birth; one whose
// object does not animate keeps none.
TEST_F(PortableBirthTest, AnAnimatedPortableTakesTheFamiliesCommandHandler) {
  constexpr uint32_t kObjectNotAnimated = 0x10000000;
  ::test::RecordingAnimPlayer player;
  zyn::ScopedService<zyn::FamilyAnimPlayer> usePlayer(zyn::FamilyAnimPlayerSlot(), player);
  zyn::Family50Init(&crate_, nullptr);
  EXPECT_EQ(player.handler, &zyn::FamilyAnimCommandHandler);
  zyn::DestroyUserDataComponent(crate_);
  player.handler = nullptr;
  object_.headerFlags |= kObjectNotAnimated;
  zyn::Family50Init(&crate_, nullptr);
  EXPECT_EQ(player.handler, nullptr);
}

// The registration binds both init slots and leaves the family's query.
TEST_F(PortableBirthTest, TheRegistrationBindsBothInitSlots) {
  zyn::RegisterPortableQuery();
  zyn::RegisterPortableInit();
  const zyn::ObjectFamilyHandlers* handlers = zyn::FindObjectFamily(50);
  ASSERT_NE(handlers, nullptr);
  EXPECT_EQ(handlers->birth, &zyn::Family50Init);
  EXPECT_EQ(handlers->removal, &zyn::Family50Init);
  EXPECT_EQ(handlers->query, &zyn::PortableQuery);
}

}  // namespace portable_birth_test
