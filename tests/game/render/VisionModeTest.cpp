// The instinct vision mode: entering with and without targets, the pulse, the exits, the
// second press, darkness, refusals and the highlight weight of the area around the player.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/components/neighbours/VisionNeighbour.h"
#include "game/render/vision/VisionModeImpl.h"
#include "game/render/vision/VisionModePlayers.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::Instance;
using zyn::SurvivalInstinctComponent;
using zyn::VisionMode;
using zyn::VisionModeImpl;

// Seconds per Tick: half a second of test time is ten frames. Update takes no step from the test
// and doesn't use this value.
constexpr float kVisionFrame = 0.05f;

// Passes handed out from 1; nothing else drawn.
class PassVision final : public zyn::VisionNeighbour {
 public:
  // Each request gets the next number, so two highlights don't end up sharing a pass.
  int32_t AddPass(Instance&, const zyn::VisionPassRequest&) override { return next++; }
  void RemovePass(Instance&, int32_t) override {}
  void SetPassStrength(Instance&, int32_t, const float*) override {}
  int32_t NormalPassKind() override { return 1; }
  int32_t EnhancedPassKind() override { return 2; }
  float Intensity() override { return 1.0f; }
  bool GroupViewOn() override { return false; }
  bool InstinctModeOn(const Instance&) override { return true; }
  // A factor of 1 leaves the range at the block's 3000 units, which puts a target at 500 inside
  // and one at 9000 outside.
  float InstinctRangeFactor(const Instance&) override { return 1.0f; }
  bool TryDiscover(Instance&, Instance&) override { return false; }
  void JoinHighlightList(Instance&) override {}
  void InstinctPinged(Instance&, Instance&, uint32_t, int32_t) override {}
  int32_t next = 1;
};

// One local player whose input the test sets each frame.
class ScriptedPlayers final : public zyn::VisionModePlayers {
 public:
  uint32_t CollectLocalPlayers(zyn::VisionPlayerInput* out, uint32_t capacity) override {
    // Until a test names an instance in input, the mode finds no local player.
    if (input.instance == nullptr || capacity == 0) return 0;
    out[0] = input;
    // Cleared after the copy, so the caller still gets the press and the next call reports the
    // hold alone. A test that wants a second press has to set it again.
    input.pressed = false;  // a press lasts one frame
    return 1;
  }
  int32_t VisionSlotOf(const Instance&) override { return 0; }
  bool IsInstinctBlocked(const Instance&) override { return blocked; }
  // With the default of -1 none of the HUD elements the tests name is found, so entries go
  // through.
  bool HasHudElement(Instance&, int32_t element) override { return element == hudElement; }
  bool HasInstinctTrait(const Instance&) override { return true; }
  bool IsOffline() override { return offline; }
  zyn::VisionPlayerInput input;
  bool blocked = false;
  bool offline = true;
  int32_t hudElement = -1;
};

// Keeps the names of the vision events sent to one instance.
class EventLog {
 public:
  // Makes one listener per event name, bound to the given instance. The names end up in one list
  // in the order the events were sent, which is what the tests compare.
  explicit EventLog(const Instance& instance) {
    for (const char* name : {"evVisionEffectsFadeIn", "evVisionSoundFadeIn", "evVisionEffectsFadeOut",
                             "evVisionEffectsFadeOutImmediate"})
      listeners_.push_back(std::make_unique<Named>(name, instance, names));
  }
  // Declared before listeners_, so it is built first and destroyed last, and the listeners'
  // references to it hold for as long as they exist.
  std::vector<std::string> names;

 private:
  class Named final : public zyn::EventListener {
   public:
    // kImmediate has the handler run while the event is being sent, so a test can read the names
    // right after Enter or Exit without pumping a queue.
    Named(const char* name, const Instance& instance, std::vector<std::string>& log)
        : EventListener(name, &instance, &Heard, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          name_(name),
          log_(log) {}

   private:
    static void Heard(EventListener* listener, zyn::EventId, zyn::Msg*) {
      // The handler is a static function and gets the base pointer. The cast holds because Heard
      // is handed over in Named's own constructor and nowhere else.
      auto* self = static_cast<Named*>(listener);
      self->log_.push_back(self->name_);
    }
    std::string name_;
    // Refers to the list inside the EventLog that made this listener, so that EventLog must stay
    // at its address; the fixture keeps it behind a pointer.
    std::vector<std::string>& log_;
  };
  std::vector<std::unique_ptr<Named>> listeners_;
};

// Settings for a target that depends on no trait: each trait field is set to kNoTrait by hand,
// since the braces would leave it 0. A fade of 0.5 s either way is ten frames, so the tests' waits
// of half a second and more cover it.
zyn::SurvivalInstinctBlock InstinctBlock() {
  zyn::SurvivalInstinctBlock block{};
  block.enabled = 1;
  block.pingAtOnce = 1;
  block.baseRange = 3000.0f;
  block.fadeIn = 0.5f;
  block.fadeOut = 0.5f;
  block.visibleTrait = zyn::SurvivalInstinctBlock::kNoTrait;
  block.holdTraits[0] = block.holdTraits[1] = zyn::SurvivalInstinctBlock::kNoTrait;
  block.strongerTrait = zyn::SurvivalInstinctBlock::kNoTrait;
  return block;
}

class VisionModeTest : public testing::Test {
 protected:
  VisionModeTest() : useVision_(zyn::VisionNeighbourSlot(), passes), usePlayers_(zyn::VisionModePlayersSlot(), players) {
    zyn::InitEventSystem();
    // The component arrays have to exist before Target can create a component in them.
    zyn::SurvivalInstinctComponentArray().Construct("SurvivalInstinctComponentArray");
    zyn::AsymmetricSurvivalInstinctComponentArray().Construct("AsymmetricSurvivalInstinctComponentArray");
    // The player stands at the origin, so the x given to Target or to GetHighlightWeight is the
    // distance from her.
    player = &Thing(1, 0.0f);
    player->flags |= Instance::kPlayerFlag;
    // Entering copies this second into the mode's hold timer, which keeps the mode running after
    // the input is released.
    objectData.instinctHoldTime = 1.0f;
    player->objectData = &objectData;
    log = std::make_unique<EventLog>(*player);
  }
  ~VisionModeTest() override {
    // The listeners go first, then the components, all while the world's instances still exist,
    // because members are destroyed after this body.
    log.reset();
    zyn::SurvivalInstinctComponentArray().Reset();
    zyn::AsymmetricSurvivalInstinctComponentArray().Reset();
  }
  Instance& Thing(uint32_t id, float x) {
    Instance& instance = world.Add(id);
    instance.position = {x, 0.0f, 0.0f, 1.0f};
    return instance;
  }
  // Each target of a test is given the fixture's one block, not one of its own.
  SurvivalInstinctComponent& Target(uint32_t id, float x) {
    return *zyn::CreateSurvivalInstinctComponent(Thing(id, x), &block);
  }
  void Tick(float seconds) {
    // Adding a half rounds to the nearest frame. 0.25 / 0.05 may come out just under 5 in floating
    // point, and plain truncation would then run four frames.
    const int frames = static_cast<int>(seconds / kVisionFrame + 0.5f);
    for (int i = 0; i < frames; ++i) vision->Tick(kVisionFrame);
  }

  ::test::InstanceWorld world;
  PassVision passes;
  ScriptedPlayers players;
  zyn::SurvivalInstinctBlock block = InstinctBlock();
  zyn::ObjectData objectData;
  Instance* player = nullptr;
  std::unique_ptr<EventLog> log;
  // Held by pointer so that a test with several cases can swap in a fresh mode for each one.
  std::unique_ptr<VisionModeImpl> vision = std::make_unique<VisionModeImpl>();

 private:
  // Declared after vision, so the fixture's first mode is built before the services are installed
  // and destroyed after they are gone. Neither its constructor nor its destructor can count on
  // them.
  zyn::ScopedService<zyn::VisionNeighbour> useVision_;
  zyn::ScopedService<zyn::VisionModePlayers> usePlayers_;
};

using Names = std::vector<std::string>;

TEST_F(VisionModeTest, EnteringWithTargetsHighlightsThemAndFadesTheOverlayIn) {
  SurvivalInstinctComponent& near = Target(2, 500.0f);
  Target(3, 9000.0f);  // beyond its instinct range
  vision->Enter(player, VisionMode::kWithTargets);
  EXPECT_TRUE(vision->IsRunning());
  EXPECT_EQ(vision->mode, VisionMode::kWithTargets);
  EXPECT_EQ(vision->targetCount, 1u);
  EXPECT_EQ(vision->TargetInstance(0), near.owner);
  EXPECT_EQ(near.state, SurvivalInstinctComponent::kWaitingForWave);
  EXPECT_EQ(vision->player, player);
  EXPECT_FLOAT_EQ(vision->holdTimer, 1.0f);
  EXPECT_EQ(vision->hasInstinctTrait, 1);
  EXPECT_EQ(vision->overlayActive, 1);
  EXPECT_FLOAT_EQ(vision->highlight.target, 1.0f);
  EXPECT_EQ(log->names, (Names{"evVisionEffectsFadeIn", "evVisionSoundFadeIn"}));
  Tick(0.5f);
  EXPECT_FLOAT_EQ(vision->highlight.GetValue(), 1.0f);
  EXPECT_TRUE(vision->IsRunning()) << "its target is highlighted";

  vision->Enter(player, VisionMode::kWithTargets);
  // Still the two events of the first entry.
  EXPECT_EQ(log->names.size(), 2u) << "a second entry is refused";
}

TEST_F(VisionModeTest, WithoutTargetsThePulseRisesToHalfAndEndsPastFullWidthAfterTheExit) {
  vision->Enter(player, VisionMode::kWithTargets);
  // The entry asked for targets, but none is in range, so the mode falls back to the pulse.
  EXPECT_EQ(vision->mode, VisionMode::kPulse);
  // The pulse rises by 1 a second: five frames bring it to 0.25 and ten to 0.5, where it waits.
  Tick(0.25f);
  EXPECT_NEAR(vision->highlight.GetValue(), 0.25f, 1e-4f);
  Tick(0.25f);
  EXPECT_NEAR(vision->highlight.GetValue(), 0.5f, 1e-5f);
  Tick(1.0f);
  EXPECT_TRUE(vision->IsRunning()) << "the pulse holds at half until the exit";
  vision->Exit(player);
  EXPECT_EQ(vision->state, VisionMode::kFadingOut);
  EXPECT_EQ(log->names.back(), "evVisionEffectsFadeOut");
  // Going on from 0.5 to 1 at the rising pace takes 0.5 s. The check at 0.4 s finds the mode still
  // fading and the one at 0.6 s finds it off.
  Tick(0.4f);
  EXPECT_EQ(vision->state, VisionMode::kFadingOut);
  Tick(0.2f);
  EXPECT_EQ(vision->state, VisionMode::kOff);
  EXPECT_EQ(vision->mode, VisionMode::kNoMode);
  EXPECT_FLOAT_EQ(vision->highlight.GetValue(), 0.0f);
}

TEST_F(VisionModeTest, APulseLeftWhileRisingContinuesFromWhereItWas) {
  vision->Enter(player, VisionMode::kWithTargets);
  Tick(0.2f);
  // Four frames in, c is about 0.2. The exit keeps that as the new start and sets the rate to 1 /
  // 0.8 = 1.25, so the width doesn't jump when the player lets go early.
  const float c = vision->highlight.GetValue();
  vision->Exit(player);
  EXPECT_FLOAT_EQ(vision->highlight.start, c);
  EXPECT_FLOAT_EQ(vision->highlight.rate, 1.0f / (1.0f - c));
}

TEST_F(VisionModeTest, LeavingWithTargetsFlaresTheHighlightAndFadesTheTargets) {
  SurvivalInstinctComponent& target = Target(2, 500.0f);
  vision->Enter(player, VisionMode::kWithTargets);
  // No frame passes between entering and leaving, so the target hasn't been reached by the wave
  // and takes the fade meant for that state.
  vision->Exit(player);
  EXPECT_EQ(target.state, SurvivalInstinctComponent::kPingFading) << "it was still waiting for the wave";
  // The exit sets the value above the 1.0 of a running mode and lets it fall to 0 from there.
  EXPECT_FLOAT_EQ(vision->highlight.GetValue(), 2.5f);
  EXPECT_FLOAT_EQ(vision->highlight.target, 0.0f);
  Tick(1.0f);
  EXPECT_EQ(vision->state, VisionMode::kOff) << "no target stayed highlighted";
  EXPECT_EQ(target.state, SurvivalInstinctComponent::kIdle);
}

TEST_F(VisionModeTest, ExitImmediatelyClearsTheTargetsAndTheOverlayAtOnce) {
  SurvivalInstinctComponent& target = Target(2, 500.0f);
  vision->Enter(player, VisionMode::kWithTargets);
  Tick(0.5f);
  // Skips kFadingOut: the values and the target's state are checked without a Tick in between, so
  // all of them must be cleared inside the call.
  vision->ExitImmediately();
  EXPECT_EQ(vision->state, VisionMode::kOff);
  EXPECT_FLOAT_EQ(vision->overlay.GetValue(), 0.0f);
  EXPECT_FLOAT_EQ(vision->highlight.GetValue(), 0.0f);
  EXPECT_EQ(target.state, SurvivalInstinctComponent::kIdle);
  EXPECT_FLOAT_EQ(target.highlight.GetValue(), 0.0f);
  EXPECT_EQ(log->names.back(), "evVisionEffectsFadeOutImmediate");
  vision->ExitImmediately();
  // Two names from the entry and one from the first exit.
  EXPECT_EQ(log->names.size(), 3u) << "nothing more once off";
}

TEST_F(VisionModeTest, ATargetWhoseComponentWentIsDroppedAndTheOthersStillCount) {
  SurvivalInstinctComponent& first = Target(2, 500.0f);
  Target(3, 600.0f);
  vision->Enter(player, VisionMode::kWithTargets);
  ASSERT_EQ(vision->targetCount, 2u);
  // Ends the component that first refers to, so first must not be used from here on. The mode
  // still counts it and drops it in the next Tick.
  zyn::RemoveSurvivalInstinctComponents(*first.owner);
  vision->Tick(kVisionFrame);
  EXPECT_EQ(vision->targetCount, 1u);
  EXPECT_TRUE(vision->IsRunning());
}

TEST_F(VisionModeTest, RefusedEntriesChangeNothingAndSendNothing) {
  struct Case {
    const char* what;
    bool blocked;
    int32_t hudElement;
    bool playerObject;
    bool refused;
  };
  // The first two rows differ only in the player flag, which shows that a block is ignored for
  // other objects. The HUD rows set 18 and 23, which refuse the entry, against 19, which doesn't.
  const Case cases[] = {
      {"blocked player", true, -1, true, true},
      {"blocked flag on a non-player object", true, -1, false, false},
      {"HUD element 18", false, 18, true, true},
      {"HUD element 23", false, 23, true, true},
      {"another HUD element", false, 19, true, false},
  };
  for (const Case& c : cases) {
    // The accepted rows leave their mode running, and a running mode refuses a second entry.
    // Without a new one the next row would be refused for the wrong reason.
    vision = std::make_unique<VisionModeImpl>();
    log->names.clear();
    players.blocked = c.blocked;
    players.hudElement = c.hudElement;
    if (c.playerObject) {
      // The flag stays on the shared player from row to row, so each row has to set or clear it.
      player->flags |= Instance::kPlayerFlag;
    } else {
      // The complement is computed as an int; the cast brings it back to the 16 bits of the flags.
      player->flags &= static_cast<uint16_t>(~Instance::kPlayerFlag);
    }
    vision->Enter(player, VisionMode::kWithTargets);
    EXPECT_EQ(vision->IsRunning(), !c.refused) << c.what;
    EXPECT_EQ(log->names.empty(), c.refused) << c.what;
  }
}

TEST_F(VisionModeTest, DarknessKeepsTheSoundButNotTheVisualFadeIn) {
  // Set before the entry, since the fade-in events are sent from Enter itself.
  vision->SetDarkness(true);
  vision->Enter(player, VisionMode::kWithTargets);
  EXPECT_EQ(log->names, (Names{"evVisionSoundFadeIn"}));
}

TEST_F(VisionModeTest, TheHighlightWeightCoversFifteenHundredUnitsWhileActive) {
  float weight = -1.0f;
  EXPECT_FALSE(vision->GetHighlightWeight({100.0f, 0.0f, 0.0f, 1.0f}, &weight)) << "off";
  vision->Enter(player, VisionMode::kWithTargets);
  Tick(0.25f);
  // The limit of 1500 is included, and the weight there is the pulse's full 0.25 after five
  // frames, with nothing taken off for distance. Half a unit further there is no weight.
  EXPECT_TRUE(vision->GetHighlightWeight({1500.0f, 0.0f, 0.0f, 1.0f}, &weight));
  EXPECT_NEAR(weight, 0.25f, 1e-4f);
  EXPECT_FALSE(vision->GetHighlightWeight({1500.5f, 0.0f, 0.0f, 1.0f}, &weight));
  vision->Exit(player);
  // The mode is still fading out here and not yet off, but the weight is given in the active state
  // alone.
  EXPECT_FALSE(vision->GetHighlightWeight({100.0f, 0.0f, 0.0f, 1.0f}, &weight)) << "fading out";
}

TEST_F(VisionModeTest, TheInputEntersAndItsReleaseLeavesOnceTheHoldTimeRanOut) {
  // Slot 0 with pressed, held and ability all set. The players object drops the press after the
  // first update, the hold stays until the test clears it.
  players.input = {player, 0, true, true, true};
  vision->Update();
  EXPECT_EQ(vision->state, VisionMode::kActive);
  players.input.held = false;
  // The hold time of 1 s outlasts 29 updates but not 31, which fits an update of about 1/30 s. The
  // two extra updates leave room for rounding in the timer.
  for (int i = 0; i < 29; ++i) vision->Update();
  EXPECT_EQ(vision->state, VisionMode::kActive) << "the hold timer still runs";
  for (int i = 0; i < 2; ++i) vision->Update();
  EXPECT_EQ(vision->state, VisionMode::kFadingOut);
}

TEST_F(VisionModeTest, ASecondPressEndsTheModeOnlineButNotInSinglePlayer) {
  for (const bool offline : {true, false}) {
    vision = std::make_unique<VisionModeImpl>();
    players.offline = offline;
    players.input = {player, 0, true, true, true};
    vision->Update();
    // Takes a frame with the hold alone, so the press set next is a second one. The control stays
    // held throughout, which rules out a release as the cause of the online exit.
    vision->Update();
    players.input.pressed = true;
    vision->Update();
    EXPECT_EQ(vision->state, offline ? VisionMode::kActive : VisionMode::kFadingOut) << "offline " << offline;
  }
}

TEST_F(VisionModeTest, ResetClearsTheStateAndEveryHighlight) {
  SurvivalInstinctComponent& target = Target(2, 500.0f);
  vision->Enter(player, VisionMode::kWithTargets);
  vision->Reset();
  EXPECT_EQ(vision->state, VisionMode::kOff);
  EXPECT_EQ(vision->player, nullptr);
  EXPECT_EQ(vision->mode, VisionMode::kNoMode);
  EXPECT_EQ(vision->targetCount, 0u);
  EXPECT_EQ(vision->overlayActive, 0);
  // The component itself goes idle; dropping it from the mode's list alone would leave it
  // highlighted.
  EXPECT_EQ(target.state, SurvivalInstinctComponent::kIdle);
}

}  // namespace
