// Entry 46's attachment effects: what entering stops and starts by entry 99's value, what
// leaving stops, and the binding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"
#include "game/player/activities/AttachmentEffects.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace attachment_effects_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

// Records the attachment calls as "stop" and "start N".
class RecordingEffects final : public zyn::PlayerEffectService {
 public:
  void SpawnAlarmEffect(zyn::Instance&, uint32_t, const uint8_t*, uint32_t, bool) override {}
  bool GetEffectTable(zyn::Instance&, const uint8_t**, uint32_t*) override { return false; }
  bool ToAnimatedFrame(zyn::Instance&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  bool FromAnimatedFrame(zyn::Instance&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  bool GetEffectValue(zyn::Instance&, float*) override { return false; }
  void SetEffectValue(zyn::Instance&, float) override {}
  void SetFadeWord(zyn::Instance&, float) override {}
  void ApplyTimedEffect(uint32_t, zyn::Instance&, zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&) override {}
  void StartAttachmentEffect(zyn::Instance& player, uint32_t index) override {
    calls.push_back("start " + std::to_string(index));
    owners.push_back(&player);
  }
  void StopAttachmentEffects(zyn::Instance& player) override {
    calls.push_back("stop");
    owners.push_back(&player);
  }
  std::vector<std::string> calls;
  std::vector<zyn::Instance*> owners;
};

// Lists live in the program's static data, where a 32-bit word can address them.
const uint16_t kThreeEffects[] = {3, 4, 0, 9};
const uint16_t kNoEffects[] = {0};

uint32_t ListWord(const uint16_t* list) { return zyn::Ptr32<const uint16_t>(list).Word(); }

TEST(AttachmentEffects, EntryIsBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 46, Role::kPreEnter), &zyn::AttachmentEffects_PreEnter);
  EXPECT_EQ(BoundHandler(0, 46, Role::kExit), &zyn::AttachmentEffects_Exit);
  EXPECT_EQ(BoundHandler(0, 46, Role::kEnter), nullptr);
}

// Entering always stops what runs first, then starts the index or each listed index; values
// that name no index start nothing.
TEST(AttachmentEffects, EnteringStopsAllThenStartsWhatEntry99Names) {
  struct Case {
    const char* what;
    bool hasValue;
    uint16_t type;
    uint32_t payload;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"no value", false, 0, 0, {"stop"}},
      {"one index", true, 51, 7, {"stop", "start 7"}},
      {"index 0", true, 51, 0, {"stop", "start 0"}},
      {"a list", true, 60, ListWord(kThreeEffects), {"stop", "start 4", "start 0", "start 9"}},
      {"an empty list", true, 60, ListWord(kNoEffects), {"stop"}},
      {"a null list", true, 60, 0, {"stop"}},
      {"a truth value", true, zyn::StateControlValue::kBool, 1, {"stop"}},
      {"an integer", true, zyn::StateControlValue::kInt, 7, {"stop"}},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    RecordingEffects effects;
    zyn::ScopedService<zyn::PlayerEffectService> use{zyn::PlayerEffectServiceSlot(), effects};
    if (c.hasValue) rig.SetValue(99, c.type, c.payload);
    zyn::AttachmentEffects_PreEnter(rig.sc);
    EXPECT_EQ(effects.calls, c.calls) << c.what;
    for (zyn::Instance* owner : effects.owners) EXPECT_EQ(owner, rig.hero) << c.what;
  }
}

TEST(AttachmentEffects, LeavingStopsThem) {
  ActivityRig rig;
  RecordingEffects effects;
  zyn::ScopedService<zyn::PlayerEffectService> use{zyn::PlayerEffectServiceSlot(), effects};
  rig.SetValue(99, 51, 2);
  zyn::AttachmentEffects_PreEnter(rig.sc);
  zyn::AttachmentEffects_Exit(rig.sc);
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"stop", "start 2", "stop"}));
}

}  // namespace attachment_effects_test
