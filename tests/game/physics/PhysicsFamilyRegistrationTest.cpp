// The portable family and the two damage families in the object registry, and the portable
// family's messages reaching its reaction state.
#include <gtest/gtest.h>

#include "engine/instance/objects/ObjectRegistry.h"
#include "game/physics/families/reactions/DamageFamilyQuery.h"
#include "game/physics/families/PhysicsFamilyRegistration.h"
#include "game/physics/families/thrown/PortableFamily.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/reactions/ReactionTriggers.h"
#include "tests/game/physics/families/reactions/ReactionFixtures.h"

namespace {

TEST(PhysicsFamilyRegistration, RegistersThePortableAndDamageFamilies) {
  zyn::RegisterPhysicsObjectFamilies();
  const zyn::ObjectFamilyHandlers* portable = zyn::FindObjectFamily(zyn::kPortableFamily);
  ASSERT_NE(portable, nullptr);
  EXPECT_NE(portable->birth, nullptr);
  // One handler serves both birth and removal, so a change to it affects both ends of an object's
  // life.
  EXPECT_EQ(portable->birth, portable->removal);
  EXPECT_NE(portable->update, nullptr);
  EXPECT_EQ(portable->message, &zyn::PortableFamilyMessage);
  for (uint32_t family : {zyn::kDamageFamily36, zyn::kDamageFamily42}) {
    ASSERT_NE(zyn::FindObjectFamily(family), nullptr) << family;
    EXPECT_EQ(zyn::FindObjectFamily(family)->query, &zyn::DamageFamilyQuery);
  }
  // The registry is reached through free functions and outlives the test, so the families are
  // taken out again before other tests look at it.
  zyn::ClearObjectFamilies();
}

/// Finds the scene's state for the crate.
class SceneHost final : public zyn::ReactionStateHost {
 public:
  // The host keeps a reference, so the scene has to be declared before it and outlive it.
  explicit SceneHost(test::ReactionTableScene& scene) : scene_(scene) {}
  bool EnsureModifiableComponent(zyn::Instance&) override { return true; }
  // Matches by address: the crate alone has a state, and any other instance gets null.
  zyn::ReactionState* Find(zyn::Instance& i) override { return &i == &scene_.crate ? scene_.state.get() : nullptr; }
  // Never makes a state, so a message cannot bring one into being for an instance that lacks it.
  zyn::ReactionState* CreateAndReset(zyn::Instance&) override { return nullptr; }
  void Free(zyn::Instance&) override {}
  std::span<std::byte> StateList(zyn::Instance&) override { return scene_.table.StateList(); }
  std::span<std::byte> ReactionList(zyn::Instance&) override { return scene_.table.ReactionList(); }

 private:
  test::ReactionTableScene& scene_;
};

TEST(PhysicsFamilyRegistration, ThePortableFamilysMessagesReachItsReactionState) {
  test::ReactionTableBuilder b;
  b.AddState({b.AddReaction({.mask = zyn::kReactionElectricity, .value = 2.0f})});
  test::ReactionTableScene scene;
  scene.Use(b);
  SceneHost host(scene);
  // PortableFamilyMessage takes no host as a parameter, so the host is put in the slot for the
  // rest of the test.
  zyn::ScopedService<zyn::ReactionStateHost> useHost(zyn::ReactionStateHostSlot(), host);
  const zyn::ElectrifyPayload shock{0, 3};
  // Find returns null for this instance, and the crate's state must stay untouched, which the null
  // lastReaction shows.
  zyn::PortableFamilyMessage(&scene.other, zyn::kEventElectrify, &shock);  // no state: nothing
  EXPECT_EQ(scene.state->lastReaction, nullptr);
  zyn::PortableFamilyMessage(&scene.crate, zyn::kEventElectrify, &shock);
  EXPECT_EQ(scene.state->lastReaction, scene.table.Reaction(0));
}

}  // namespace
