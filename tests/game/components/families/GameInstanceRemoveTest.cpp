// The removal hook frees what the game gave an instance, and only on removals that run the
// family's teardown.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/Instance.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace game_instance_remove_test {

// Calls the removal hook three times on one instance that both birth hooks have set up: without
// the teardown flag, with it, and once more when the game's data is gone. The render neighbour
// here records the overlays handed back to it, and the scene's player records the instances
// released, so the freeing shows as list contents.
class ReleaseLog final : public RenderNeighbour {
 public:
  SkinOverlay* CreateSkinOverlay(Instance&, uint32_t, const uint8_t[4]) override { return nullptr; }
  void DestroySkinOverlay(SkinOverlay* overlay) override { overlays.push_back(overlay); }
  void SetSkinOverlayChannel(SkinOverlay&, uint32_t, int32_t, float) override {}
  void StopEffects(Instance&, int32_t) override {}
  bool FindEffectFade(Instance&, float&) override { return false; }
  void SetEffectFade(Instance&, float) override {}
  std::vector<SkinOverlay*> overlays;
};

class Later final : public InstanceUserData {};

TEST(GameInstanceRemoveTest, FreesAnimationGameDataOverlayFamilyStateAndGameFlagsOnTeardownOnly) {
  ::test::FamilyScene scene;
  ReleaseLog log;
  ScopedService<RenderNeighbour> useRender(RenderNeighbourSlot(), log);
  Instance& crate = scene.world.Add(9);
  Later* later = new Later();
  // Two records of different types share the instance's user data, so the checks can tell a
  // selective release from one that empties the list.
  GetOrCreateUserDataComponent(crate).Push(later);
  GetOrCreateUserDataComponent(crate).Push(new FamilyState());
  GameInstanceBirthStart(&crate, nullptr);
  GameInstanceBirthEnd(&crate, nullptr);
  // The address is a token that is only stored and compared, so nothing has to live there.
  auto* overlay = reinterpret_cast<SkinOverlay*>(uintptr_t{0x1000});
  FindGameInstanceData(crate)->skinOverlay = overlay;

  GameInstanceRemove(&crate, nullptr);
  EXPECT_TRUE(scene.player.released.empty()) << "a removal without teardown leaves everything";
  EXPECT_NE(crate.gameFlags, nullptr);

  // The hook tells the two kinds of removal apart by this flag. It is set by hand because the test
  // calls the hook directly.
  GetObjectComponent(&crate)->stateFlags |= ObjectComponent::kBeingRemoved;
  GameInstanceRemove(&crate, nullptr);
  EXPECT_EQ(scene.player.released, std::vector<Instance*>{&crate});
  EXPECT_EQ(log.overlays, std::vector<SkinOverlay*>{overlay});
  EXPECT_EQ(crate.gameData, nullptr);
  EXPECT_EQ(crate.gameFlags, nullptr);
  EXPECT_EQ(crate.userData->head, later) << "only the family's state object goes";

  // The flag is still set, so the teardown path runs again with gameData and gameFlags already
  // null.
  GameInstanceRemove(&crate, nullptr);  // a record of another kind is not the hook's to free
  EXPECT_EQ(crate.userData->head, later);
}

}  // namespace game_instance_remove_test
}  // namespace zyn
