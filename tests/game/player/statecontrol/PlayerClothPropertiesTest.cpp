// Entry 593 picks her cloth's configuration; her frame applies the request only while her
// cloth still has the configuration it had when asked.

#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothDefs.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/statecontrol/StateValues.h"

namespace player_cloth_properties_test {

using namespace test::state_values;

using zyn::StateControlValue;
namespace props = zyn::player_properties;

/// Her cloth, inert but for the configuration it reports and the switch it defers while a job
/// runs (which shows the configuration applied).
class ClothRig {
 public:
  // The component array must be constructed before her cloth can be added to it. Configuration 1
  // is the one she starts with, which the cases rely on, and the job in flight makes a switch wait
  // as pending instead of being carried out.
  explicit ClothRig(uint32_t configurations) {
    zyn::ClothComponentArray().Construct("ClothComponentArray");
    data.configurationCount = configurations;
    cloth = zyn::ClothComponentArray().Add(p.hero->handle.slotIndex, p.hero->handle.uniqueId);
    cloth->owner = p.hero;
    cloth->data = &data;
    cloth->configuration = 1;
    cloth->model = &model;
    cloth->jobInFlight = 1;
  }
  ~ClothRig() {
    // Undoes the pretended job and the bare model before the component is removed, so that the
    // removal does not meet either of them.
    cloth->jobInFlight = 0;
    cloth->model = nullptr;
    zyn::ClothComponentArray().RemoveAll();
  }
  // Declared first, so she exists before the constructor's body uses her handle and outlives the
  // cloth that points to her. The cloth also points into data and model, which is why they are
  // members.
  test::PlayerStateControlRig p{kOneController};
  zyn::ClothData data{};
  zyn::ClothModelDef model{};
  zyn::ClothComponent* cloth = nullptr;
};

TEST(PlayerClothProperties, TheRequestedConfigurationByValue) {
  struct Case {
    const char* what;
    StateControlValue value;
    uint32_t configurations;  ///< in her cloth's table
    bool crouch;
    bool requested;
    // Compared only where a request is expected; in the other rows its 0 has no meaning.
    int32_t wanted;
  };
  // Results count from 0, so the third configuration is 2 and none is -1. Name 1607 means index 1,
  // which her cloth already has, so nothing is asked for. Name 1606 gives 0 as a rule, 2 in crouch
  // cover, and -1 where the table is empty.
  const Case cases[] = {
      {"an integer", Typed(593, StateControlValue::kInt, 2), 3, false, true, 2},
      {"1606 the first", Typed(593, StateControlValue::kEnum, 1606), 3, false, true, 0},
      {"1607 the second is the one she has", Typed(593, StateControlValue::kEnum, 1607), 3, false, false, 0},
      {"1604 none", Typed(593, StateControlValue::kEnum, 1604), 3, false, true, -1},
      {"crouch cover the third", Typed(593, StateControlValue::kEnum, 1606), 3, true, true, 2},
      {"no table: none", Typed(593, StateControlValue::kEnum, 1606), 0, false, true, -1},
      {"another name", Typed(593, StateControlValue::kEnum, 1605), 3, false, false, 0},
      {"another type", Typed(593, StateControlValue::kFloat, 2), 3, false, false, 0},
  };
  for (const Case& c : cases) {
    ClothRig r(c.configurations);
    // Set in each round, also to false, before the property runs, since the property reads it to
    // choose between the first and the third configuration.
    zyn::VariableRef::MakeInstanceVariable(*r.p.hero, "cover_crouch").SetBool(c.crouch ? 1 : 0);
    props::ClothConfiguration(&r.p.Controller(0), &c.value);
    EXPECT_EQ(r.p.player->clothRequest.pending, c.requested ? 1 : 0) << c.what;
    if (c.requested) {
      EXPECT_EQ(r.p.player->clothRequest.wanted, c.wanted) << c.what;
    }
  }
}

TEST(PlayerClothProperties, TheFrameDropsARequestWhoseConfigurationChangedMeanwhile) {
  for (const bool changed : {false, true}) {
    ClothRig r(3);
    // The request is made while configuration 1 is in use, and that is remembered with it. The
    // change to 0 in the second round makes the two differ.
    r.p.player->RequestClothConfiguration(2);
    if (changed) r.cloth->configuration = 0;
    r.p.player->ApplyClothRequest();
    // The request is used up in both rounds: a dropped one must not come back in a later frame.
    // Whether it was applied shows only in the cloth's own pending switch.
    EXPECT_EQ(r.p.player->clothRequest.pending, 0) << changed;
    EXPECT_EQ(r.cloth->hasPending, !changed) << changed;
    if (!changed) {
      EXPECT_EQ(r.cloth->pendingConfiguration, 2);
    }
  }
}

}  // namespace player_cloth_properties_test
