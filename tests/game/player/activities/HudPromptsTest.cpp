// The HUD prompts: the finisher icon is started once per appearance and stopped once; the
// ledge and interact prompts start once, end at most once and may overlap only across the
// frame the grab link changes; the rope prompt follows a zipline on the secondary link and the
// radio overlay; the HUD layer flag is never touched by a remote copy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/HudPrompts.h"
#include "game/player/services/world/MarkupLinkPrediction.h"
#include "game/player/services/presentation/PlayerPromptService.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace hud_prompts_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

// Records every prompt event, in order, with the instance it went to and its text: one
// listener of every event that keeps the prompt names.
class Journal final : public zyn::EventListener {
 public:
  struct Line {
    std::string name;
    uint32_t instanceId;
    std::string text;
  };

  Journal() {
    global = 1;
    Register(zyn::MakeEventId("hud_prompts_test"), 0, nullptr, 0, 0, kRegistered | kImmediate);
  }
  void HandleEvent(zyn::EventId id, zyn::Msg* msg) override {
    for (const char* name : kNames) {
      if (zyn::MakeEventId(name) != id) continue;
      std::string text;
      if (const auto* value = static_cast<const zyn::AGValue*>(msg->GetPayload())) {
        if (value->kind == zyn::AGValue::kString && value->string != nullptr) text = value->string->Text();
      }
      lines.push_back({name, msg->instanceId, text});
    }
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Line& l : lines) out.push_back(l.name);
    return out;
  }
  std::vector<Line> lines;

 private:
  static constexpr const char* kNames[] = {
      "display_finisher_icon_start", "display_finisher_icon_ready", "display_finisher_icon_stop",
      "uiplus_button_rope_to_ledge", "uiplus_button_prompt_end",    "uiplus_interact",
      "uiplus_interact_end"};
};

class FakePrompts final : public zyn::PlayerPromptService {
 public:
  zyn::Instance* FinisherTarget(zyn::Instance&) override { return finisher; }
  bool InteractElementReady(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&) override { return element; }
  void SetHudFlag(uint32_t index, bool on) override { flags.push_back({index, on}); }
  struct Flag {
    uint32_t index;
    bool on;
  };
  zyn::Instance* finisher = nullptr;
  bool element = false;
  std::vector<Flag> flags;
};

class HudPrompts : public ::testing::Test {
 protected:
  void Run(int32_t entry, Role role) {
    zyn::StateHandler handler = BoundHandler(0, entry, role);
    ASSERT_NE(handler, nullptr) << entry;
    handler(rig.sc);
  }
  // A markup of `type` on the link, owned by the world.
  void Link(zyn::MarkupLink& link, zyn::Markup& markup, zyn::MarkupData& data, uint8_t type) {
    data.type = type;
    markup.data = &data;
    link.markup = &markup;
    link.owner = {0, 0};
  }

  ActivityRig rig;
  FakePrompts prompts;
  zyn::ScopedService<zyn::PlayerPromptService> usePrompts{zyn::PlayerPromptServiceSlot(), prompts};
  Journal journal;
};

TEST_F(HudPrompts, TheFinisherIconStartsOncePerAppearanceAndStopsOnce) {
  zyn::Instance& first = rig.p.rig.world.Add(502);
  zyn::Instance& second = rig.p.rig.world.Add(503);
  prompts.finisher = &first;
  Run(182, Role::kUpdate);
  Run(182, Role::kUpdate);
  ASSERT_EQ(journal.Names(), (std::vector<std::string>{"display_finisher_icon_start", "display_finisher_icon_ready"}));
  EXPECT_EQ(journal.lines[0].instanceId, first.uniqueId);
  EXPECT_EQ(journal.lines[1].instanceId, first.uniqueId);

  // Another finishable one without a frame of none in between: nothing new.
  prompts.finisher = &second;
  Run(182, Role::kUpdate);
  EXPECT_EQ(journal.lines.size(), 2u);

  // A frame of none stops the icon on the one it started on, once.
  prompts.finisher = nullptr;
  Run(182, Role::kUpdate);
  Run(182, Role::kUpdate);
  Run(182, Role::kExit);
  ASSERT_EQ(journal.lines.size(), 3u);
  EXPECT_EQ(journal.lines[2].name, "display_finisher_icon_stop");
  EXPECT_EQ(journal.lines[2].instanceId, first.uniqueId);

  // The Exit stops a shown icon once.
  prompts.finisher = &second;
  Run(182, Role::kUpdate);
  Run(182, Role::kExit);
  Run(182, Role::kExit);
  ASSERT_EQ(journal.lines.size(), 6u);
  EXPECT_EQ(journal.lines[5].name, "display_finisher_icon_stop");
  EXPECT_EQ(journal.lines[5].instanceId, second.uniqueId);
}

TEST_F(HudPrompts, LedgeAndInteractPromptsStartOnceAndEndAtMostOnce) {
  zyn::Markup ledge;
  zyn::MarkupData data{};
  prompts.element = true;
  Run(347, Role::kUpdate);
  Run(347, Role::kUpdate);
  ASSERT_EQ(journal.Names(), (std::vector<std::string>{"uiplus_interact"}));
  EXPECT_EQ(journal.lines[0].text, "X");
  EXPECT_EQ(journal.lines[0].instanceId, 0u);

  // The grab link goes live: the ledge prompt starts and the interact prompt ends that frame.
  Link(rig.player->locomotion.grabLink, ledge, data, 1);
  Run(347, Role::kUpdate);
  Run(347, Role::kUpdate);
  ASSERT_EQ(journal.Names(), (std::vector<std::string>{"uiplus_interact", "uiplus_button_rope_to_ledge",
                                                      "uiplus_interact_end"}));
  EXPECT_EQ(journal.lines[1].text, "GRAB THE LEDGE");
  EXPECT_EQ(journal.lines[1].instanceId, rig.hero->uniqueId);

  // The link drops with no element ready: only the ledge prompt ends.
  rig.player->locomotion.grabLink.Clear();
  prompts.element = false;
  Run(347, Role::kUpdate);
  Run(347, Role::kUpdate);
  EXPECT_EQ(journal.Names().back(), "uiplus_button_prompt_end");
  EXPECT_EQ(journal.lines.size(), 4u);
}

// A prediction that finds the ledge for whatever link it refreshes.
class FindsLedge final : public zyn::MarkupLinkPrediction {
 public:
  bool UpdateLink(zyn::Instance&, zyn::MarkupLink& link, const zyn::PredictionRequest*) override {
    link.markup = ledge;
    return true;
  }
  zyn::Markup* ledge = nullptr;
};

TEST_F(HudPrompts, TheLedgePromptFollowsTheLinkRefreshedInTheSameFrame) {
  zyn::Markup ledge;
  FindsLedge finds;
  finds.ledge = &ledge;
  zyn::ScopedService<zyn::MarkupLinkPrediction> usePrediction(zyn::MarkupLinkPredictionSlot(), finds);
  rig.SetInt(163, 598);  // the grab link is refreshed at Update
  Run(347, Role::kUpdate);
  ASSERT_EQ(journal.Names(), (std::vector<std::string>{"uiplus_button_rope_to_ledge"}));
  EXPECT_EQ(journal.lines[0].text, "GRAB THE LEDGE");
}

TEST_F(HudPrompts, EnterAndExitOfTheLedgeStateEndBothPrompts) {
  prompts.element = true;
  Run(347, Role::kUpdate);
  for (Role role : {Role::kEnter, Role::kExit}) {
    journal.lines.clear();
    Run(347, role);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"uiplus_button_prompt_end", "uiplus_interact_end"}));
  }
  // The bytes were cleared: the next frame shows the interact prompt again.
  journal.lines.clear();
  Run(347, Role::kUpdate);
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"uiplus_interact"}));
}

TEST_F(HudPrompts, TheRopePromptFollowsAZiplineAndTheRadioOverlay) {
  zyn::Markup rope;
  zyn::MarkupData data{};
  Link(rig.player->locomotion.secondaryLink, rope, data, 7);
  Run(353, Role::kUpdate);
  Run(353, Role::kUpdate);
  ASSERT_EQ(journal.Names(), (std::vector<std::string>{"uiplus_button_rope_to_ledge"}));
  EXPECT_EQ(journal.lines[0].text, "GRAB THE ROPE");

  // The overlay ends the prompt once and keeps it off until it goes.
  zyn::activity::SetOwnerBool(*rig.hero, "radio_overlay_on", true);
  Run(353, Role::kUpdate);
  Run(353, Role::kUpdate);
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"uiplus_button_rope_to_ledge", "uiplus_button_prompt_end"}));
  zyn::activity::SetOwnerBool(*rig.hero, "radio_overlay_on", false);
  Run(353, Role::kUpdate);
  EXPECT_EQ(journal.lines.size(), 3u);

  // Another type of markup ends it; the Exit always sends the end.
  data.type = 1;
  Run(353, Role::kUpdate);
  Run(353, Role::kUpdate);
  Run(353, Role::kExit);
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"uiplus_button_rope_to_ledge", "uiplus_button_prompt_end",
                                                      "uiplus_button_rope_to_ledge", "uiplus_button_prompt_end",
                                                      "uiplus_button_prompt_end"}));
}

TEST_F(HudPrompts, ARopeWhoseOwnerHasGoneLeavesThePromptAsItWas) {
  zyn::Markup rope;
  zyn::MarkupData data{};
  zyn::MarkupLink& link = rig.player->locomotion.secondaryLink;
  Link(link, rope, data, 7);
  Run(353, Role::kUpdate);
  link.owner = {zyn::kInstanceSlots - 1, 0xDEADu};  // names no live instance
  data.type = 1;
  Run(353, Role::kUpdate);
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"uiplus_button_rope_to_ledge"}));
  link.markup = nullptr;
  Run(353, Role::kUpdate);
  EXPECT_EQ(journal.Names().back(), "uiplus_button_prompt_end");
}

TEST_F(HudPrompts, TheLayerFlagIsSetByTheLocalPlayerOnly) {
  Run(354, Role::kEnter);
  Run(354, Role::kContinue);
  Run(354, Role::kExit);
  ASSERT_EQ(prompts.flags.size(), 3u);
  EXPECT_EQ(prompts.flags[0].index, 4u);
  EXPECT_TRUE(prompts.flags[0].on);
  EXPECT_TRUE(prompts.flags[1].on);
  EXPECT_FALSE(prompts.flags[2].on);

  rig.player->controlKind = zyn::Player::kControlRemote;
  Run(354, Role::kEnter);
  Run(354, Role::kExit);
  EXPECT_EQ(prompts.flags.size(), 3u);
}

}  // namespace hud_prompts_test
