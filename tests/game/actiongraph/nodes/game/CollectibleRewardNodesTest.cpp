// The collectible reward nodes on a local player with her record, against a catalogue the
// packer writes: in the single-player table a relic set of three (ids 11, 12, 13; 11 with a
// 10 s silent audio) and a diary set of one (id 21), in the multiplayer table a relic set of
// two (ids 31, 32). A fake HUD viewer records what it is asked to show and scripts the HUD
// input and the player's audio toggle.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/sound/SoundOwner.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/UiInfo.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/hud/HudCollectibleViewer.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tests/support/QuietServices.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"
#include "tools/packer/objects/SoundResourceWriter.h"

namespace nodetest {
namespace collectible_rewards {

using zyn::AGValue;

// Exercises two nodes: the chooser (384), which picks a collectible id out of a set, and the
// messenger (385), which announces it to the HUD, shows it and plays its audio. RewardWorld holds
// what both fixtures share: the player, the catalogue in force, the fake viewer and a log of the
// HUD events. A test marks some collectibles as collected, builds a node, fires an input and
// compares the outputs, the log and the viewer's calls. The audio fixture adds a running sound
// system and steps it together with the graph. The network role matters too, since it decides
// which table applies.
constexpr uint32_t kPlayerId = 600;
constexpr int16_t kChoose = 384;
constexpr int16_t kMessenger = 385;
// A set id counts within one kind and table, so the relic set and the diary set are both 0 without
// meaning the same set.
constexpr uint16_t kRelicSet = 0;
constexpr uint16_t kDiarySet = 0;
constexpr uint16_t kNoSet = 0xFFFF;
constexpr uint32_t kCoinSound = 6900;

// The extra information goes to all items of the set, the sound to the first one only.
packer::UiCollectibleSetSource Set(int32_t nameId, std::vector<uint32_t> ids, uint16_t extraInfo = 0,
                                   uint32_t firstSound = 0) {
  packer::UiCollectibleSetSource set;
  set.nameId = nameId;
  for (uint32_t id : ids) {
    packer::UiCollectibleSource item;
    item.id = id;
    item.nameId = 1;
    item.descriptionId = 2;
    item.extraInfoId = extraInfo;
    // The list is still empty only while the first item is made, so Set(5, {11, 12, 13}, 0,
    // kCoinSound) gives 11 the sound and leaves 12 and 13 with 0.
    item.soundId = set.items.empty() ? firstSound : 0;
    set.items.push_back(item);
  }
  return set;
}

packer::ByteLayout Catalogue() {
  packer::GlobalUiInfoSource info;
  // The sets are indexed by kind first and table second: [1][0] is the single-player diary and
  // [0][1] the multiplayer relic.
  info.collectibles.sets[0][0] = {Set(5, {11, 12, 13}, 0, kCoinSound)};
  info.collectibles.sets[1][0] = {Set(6, {21}, 3)};
  info.collectibles.sets[0][1] = {Set(7, {31, 32})};
  return packer::GlobalUiInfoRecord(info);
}

class RecordingViewer final : public zyn::HudCollectibleViewer {
 public:
  // Logged as "player/kind/id"; viewing the relic 13 gives "600/0/13".
  void ShowCollectible(uint32_t player, uint32_t kind, uint32_t id) override {
    shown.push_back(std::to_string(player) + "/" + std::to_string(kind) + "/" + std::to_string(id));
  }
  zyn::HudInputRecord GetHudInputRecord(uint32_t) override { return input; }
  // Hands the request out once and clears it, so a single toggle cannot pause and resume again on
  // later frames.
  bool TakeAudioToggleRequest(uint32_t) override { return std::exchange(toggle, false); }
  std::vector<std::string> shown;
  zyn::HudInputRecord input;
  bool toggle = false;
};

/// What the player's HUD hears, as "event value" ("-" without a payload).
class HudEvent final : public zyn::EventListener {
 public:
  HudEvent(const char* event, std::vector<std::string>& log)
      : EventListener(event, kPlayerId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
        event_(event),
        log_(log) {}
  // A missing message and a message without a payload are both logged as "-". A string payload is
  // logged as its text and any other as an integer, so a count of 1 reads
  // "uiplus_collectable_count 1".
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    const auto* value = static_cast<const AGValue*>(msg != nullptr ? msg->GetPayload() : nullptr);
    std::string text = "-";
    if (value != nullptr) text = value->kind == AGValue::kString ? value->string->Text() : std::to_string(value->AsInt());
    log_.push_back(event_ + " " + text);
  }

 private:
  std::string event_;
  // The log belongs to RewardWorld and is shared by its listeners, so its order is the order in
  // which the events arrived across all names.
  std::vector<std::string>& log_;
};

/// The player with her record, the catalogue in force, the fake viewer and what her HUD hears.
class RewardWorld {
 public:
  // The player is created first, then the catalogue is put in force, then the listeners start. The
  // former catalogue was already saved in previous_, because members are initialised before this
  // body.
  RewardWorld() {
    zyn::InitEventSystem();
    zyn::Instance& hero = world.Add(kPlayerId);
    hero.flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(hero);
    zyn::GetPlayerList().CreatePlayer(hero);
    EXPECT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
    // Hands over a pointer into catalogue_ and its size, so catalogue_ must outlive the time this
    // information is current.
    zyn::UiInfo::SetCurrent(zyn::UiInfo(catalogue_.data(), static_cast<uint32_t>(catalogue_.size())));
    // Only events named here reach the log. The names use both "collectable" and "collectible" and
    // have to match what the nodes send letter for letter; an event left out would go unnoticed by
    // the size checks.
    for (const char* event :
         {"uiplus_collectable_type", "uiplus_collectable_desc", "uiplus_collectible_has_extra_info", "uiplus_collectable_found",
          "uiplus_collectable_count", "uiplus_collectable_total", "uiplus_collectible_set_status",
          "uiplus_collectible_set_updated", "uiplus_collectable_done", "uiplus_collectible_extra_info_title",
          "uiplus_collectible_extra_info_desc", "uiplus_collectible_extra_info_found", "uiplus_collectable_audio_state"})
      listeners_.push_back(std::make_unique<HudEvent>(event, hud));
  }
  // Listeners go first, while the log they write to exists. The former catalogue is put back
  // before the bytes of this one are destroyed, and the player lists are emptied before the world
  // goes.
  ~RewardWorld() {
    listeners_.clear();
    zyn::UiInfo::SetCurrent(previous_);
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
  }
  // A copy would keep listeners and a viewer service that refer to the log and the viewer of the
  // object it was copied from.
  RewardWorld(const RewardWorld&) = delete;
  RewardWorld& operator=(const RewardWorld&) = delete;

  // Marks the collectible straight in the player's traits, without going through a node, so the
  // setup leaves nothing in the HUD log or the outputs.
  void Collect(uint32_t id) { info->traits.Collectibles().Give(static_cast<int32_t>(id)); }

  ::test::InstanceWorld world;
  zyn::PlayerInfo* info = nullptr;
  RecordingViewer viewer;
  std::vector<std::string> hud;

 private:
  test_player::PlayerRecordBytes record_;
  // Declared after viewer, so the slot is released before the viewer is destroyed.
  zyn::ScopedService<zyn::HudCollectibleViewer> useViewer_{zyn::HudCollectibleViewerSlot(), viewer};
  zyn::UiInfo previous_ = zyn::UiInfo::Current();
  ::test::LowPlacedLayout catalogue_{Catalogue()};
  std::vector<std::unique_ptr<HudEvent>> listeners_;
};

class CollectibleRewardNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  void Collect(uint32_t id) { rewards.Collect(id); }
  /// The chooser of the mode over the relic set of each table (the diary's in table 0 too).
  void BuildChooser(int32_t mode, uint32_t table, uint32_t kind = 0, int32_t index = -1) {
    // The set ids lie in one run of three per table, ordered by kind: offsets 24, 26 and 28 for
    // table 0, and 44, 46 and 48 for table 1. Kind 1 in table 0 thus reads offset 26, the diary
    // set. Mode 0 takes the first uncollected record, mode 1 takes the index at offset 8, and mode
    // 2 takes a random uncollected one. Only mode 1 has a third input, for a written index.
    Rebuild(kChoose,
            Record()
                .U32(4, kPlayerId)
                .I32(8, index)
                .I32(12, mode)
                .U32(16, kind)
                .U32(20, table)
                .U16(24, kRelicSet)
                .U16(26, kDiarySet)
                .U16(28, kNoSet)
                .U16(44, kRelicSet)
                .U16(46, kNoSet)
                .U16(48, kNoSet)
                .Size(64),
            mode == 1 ? 3 : 2, 4);
  }
  void Choose() {
    Write(0, AGValue::Signal());
    Drain();
  }
  /// The outputs and words sent, as "output" or "output:word".
  std::vector<std::string> Sent() const {
    std::vector<std::string> words;
    for (const nodetest::Sent& s : sent)
      words.push_back(std::to_string(s.output) + (s.value.kind == AGValue::kSignal ? "" : ":" + std::to_string(s.value.AsInt())));
    return words;
  }
  // The messenger names its collectible by id, not by set and index, so it has to find kind and
  // set in the catalogue by itself.
  void BuildMessenger(uint32_t collectible, bool quiet) {
    Rebuild(kMessenger, Record().U32(0, kPlayerId).U32(4, collectible).U8(8, quiet ? 1 : 0), 6, 6);
  }
  void Fire(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }

  // Must stay above the references below it, which are bound to its members during construction.
  RewardWorld rewards;
  ::test::InstanceWorld& world = rewards.world;
  RecordingViewer& viewer = rewards.viewer;
  std::vector<std::string>& hud = rewards.hud;
  // Left as constructed, the messenger reads the single-player table; SetHost turns it to the
  // multiplayer one.
  test::RoleNetManager station;
  test::ScopedNetManager useStation_{station};
};

// With 11 collected the search passes on to 12: output 0 fires and output 2 carries the id. Once
// all three are collected, output 1 fires alone with no id.
TEST_F(CollectibleRewardNodesTest, TheFirstUncollectedRecordOfTheSetIsChosen) {
  BuildChooser(0, 0);
  Collect(11);
  Choose();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0", "2:12"}));
  Clear();
  Collect(12);
  Collect(13);
  Choose();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1"})) << "all collected";
}

// Only 11 and 13 are open, so either is right. Eight rounds make it likelier that a wrong 12 shows
// up; they do not demand that both ids occur.
TEST_F(CollectibleRewardNodesTest, ARandomUncollectedRecordIsOneNotCollectedAndNoneLeftFiresNone) {
  BuildChooser(2, 0);
  Collect(12);
  for (int round = 0; round < 8; ++round) {
    Clear();
    Choose();
    // Has to stop the test on failure, since the next line reads the second entry.
    ASSERT_EQ(sent.size(), 2u);
    const int32_t id = sent[1].value.AsInt();
    EXPECT_TRUE(id == 11 || id == 13) << id;
  }
  Collect(11);
  Collect(13);
  Clear();
  Choose();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1"}));
}

// A new record answers on outputs 0 and 2, a collected one on 1 and 3. Index 0 is 11 and still
// new, index 1 is 12 and collected; -1 and 3 lie outside the set of three and send nothing.
TEST_F(CollectibleRewardNodesTest, ChoosingByIndexTellsCollectedFromNew) {
  struct Case {
    int32_t dataIndex;
    int32_t written;  ///< -2: input 2 not written
    std::vector<std::string> expected;
  };
  Collect(12);
  const Case cases[] = {
      {0, -2, {"0", "2:11"}},  // the data's index while the input has no link
      {1, -2, {"1", "3:12"}},  // collected: output 3
      {-1, -2, {}},            // no index
      {3, -2, {}},             // past the set's count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataIndex);
    BuildChooser(1, 0, 0, c.dataIndex);
    Choose();
    EXPECT_EQ(Sent(), c.expected);
  }
}

// Index 1 of the multiplayer set is 32. It is collected, yet it goes out on outputs 0 and 2 like a
// new one, where the single-player table would use 1 and 3.
TEST_F(CollectibleRewardNodesTest, ChoosingTheMultiplayerTableInASessionAlwaysGivesTheRecord) {
  station.SetHost();
  BuildChooser(1, 1, 0, 1);
  Collect(32);
  Choose();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0", "2:32"}));
  Clear();
  BuildChooser(0, 0);
  Choose();
  EXPECT_TRUE(sent.empty()) << "the uncollected choices are single-player only";
  station.SetOffline();
  BuildChooser(1, 1, 0, 1);
  Choose();
  EXPECT_TRUE(sent.empty()) << "offline the source table must be the single-player one";
}

// Kind 2 reads the field that holds kNoSet, and kind 3 lies beyond the three fields of a table.
// Kind 1 follows as a check that the same record does work for a valid kind.
TEST_F(CollectibleRewardNodesTest, ASetIdOfNoneOrAKindOutsideTheTablesChoosesNothing) {
  BuildChooser(0, 0, 2);
  Choose();
  EXPECT_TRUE(sent.empty());
  BuildChooser(0, 0, 3);
  Choose();
  EXPECT_TRUE(sent.empty());
  BuildChooser(0, 0, 1);
  Choose();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0", "2:21"})) << "the diary set";
}

TEST_F(CollectibleRewardNodesTest, AnAnnouncementTellsTheHudItsKindTextsCountAndSetStatus) {
  Collect(11);
  BuildMessenger(11, false);
  Fire(0);
  // Stops here if the count is off, because the checks below index the log up to 7.
  ASSERT_EQ(hud.size(), 8u);
  EXPECT_EQ(hud[0], "uiplus_collectable_type relic");
  // rfind with position 0 can only match at the start, so this is a prefix test: it pins the event
  // and its place in the order and leaves the text open.
  EXPECT_EQ(hud[1].rfind("uiplus_collectable_desc ", 0), 0u);
  EXPECT_EQ(hud[2], "uiplus_collectible_has_extra_info 0");
  EXPECT_EQ(hud[3].rfind("uiplus_collectable_found ", 0), 0u);
  EXPECT_EQ(hud[4], "uiplus_collectable_count 1");
  EXPECT_EQ(hud[5], "uiplus_collectable_total 3");
  EXPECT_EQ(hud[6].rfind("uiplus_collectible_set_status ", 0), 0u);
  EXPECT_EQ(hud[7].rfind("uiplus_collectible_set_updated ", 0), 0u);
  // Output 5 carries whether the set is complete: 1 of 3 found gives 0. It is sent before output
  // 0, which ends the announcement. The sound named for 11 is not placed in this fixture; where it
  // is, output 3 comes between the two.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"5:0", "0"})) << "the set is open; no audio to start";
}

// Quiet drops the description, extra-information and found events, so the count moves from place 4
// to place 1. The diary set has a single item, so 1 of 1 makes output 5 carry 1.
TEST_F(CollectibleRewardNodesTest, AQuietAnnouncementSendsNoTextsAndTheLastOfASetCompletesIt) {
  Collect(21);
  BuildMessenger(21, true);
  Fire(0);
  ASSERT_EQ(hud.size(), 5u) << "type, count, total, status and set name only";
  EXPECT_EQ(hud[0], "uiplus_collectable_type diary");
  EXPECT_EQ(hud[1], "uiplus_collectable_count 1");
  EXPECT_EQ(hud[2], "uiplus_collectable_total 1");
  EXPECT_EQ(hud[3].rfind("uiplus_collectible_set_status ", 0), 0u);
  EXPECT_EQ(hud[4].rfind("uiplus_collectible_set_updated ", 0), 0u);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"5:1", "0"}));
}

// Viewing goes to the viewer service and not through HUD events, so the log stays empty until
// input 1 sends the done event. Nothing is collected here, hence 0 on output 5.
TEST_F(CollectibleRewardNodesTest, ViewingShowsTheCollectibleAndDoneEndsTheAnnouncement) {
  BuildMessenger(13, false);
  Fire(2);
  EXPECT_EQ(viewer.shown, (std::vector<std::string>{"600/0/13"}));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"5:0", "2"}));
  EXPECT_TRUE(hud.empty());
  Clear();
  Fire(1);
  EXPECT_EQ(hud, (std::vector<std::string>{"uiplus_collectable_done -"}));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1"}));
}

// Uses 21 because the diary set is the one made with extra information. The answer is three HUD
// events and no output, so a graph gets no signal back from input 3.
TEST_F(CollectibleRewardNodesTest, ExtraInformationIsTold) {
  BuildMessenger(21, false);
  Fire(3);
  ASSERT_EQ(hud.size(), 3u);
  EXPECT_EQ(hud[0], "uiplus_collectible_extra_info_title ");
  EXPECT_EQ(hud[1].rfind("uiplus_collectible_extra_info_desc ", 0), 0u);
  EXPECT_EQ(hud[2], "uiplus_collectible_extra_info_found -");
  EXPECT_TRUE(sent.empty());
}

TEST_F(CollectibleRewardNodesTest, AnUnknownCollectibleOrAPlayerThatIsNoPlayerCharacterDoesNothing) {
  BuildMessenger(99, false);
  Fire(0);
  Fire(2);
  Fire(3);
  EXPECT_TRUE(hud.empty());
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(viewer.shown.empty());
  // The instance exists but carries no player flag. Even input 1, which needs no collectible, then
  // stays silent.
  world.Add(601);
  Rebuild(kMessenger, Record().U32(0, 601).U32(4, 11).U8(8, 0), 6, 6);
  Fire(0);
  Fire(1);
  EXPECT_TRUE(hud.empty());
  EXPECT_TRUE(sent.empty());
}

// The set size tells the tables apart: the total is 2 for 31 and 32, against 3 for the
// single-player relics. A quiet announcement puts the total at place 2 of the log.
TEST_F(CollectibleRewardNodesTest, InASessionTheAnnouncementReadsTheMultiplayerTable) {
  station.SetHost();
  BuildMessenger(31, true);
  Fire(0);
  ASSERT_FALSE(hud.empty());
  EXPECT_EQ(hud[0], "uiplus_collectable_type relic");
  EXPECT_EQ(hud[2], "uiplus_collectable_total 2");
  BuildMessenger(11, true);
  hud.clear();
  Fire(0);
  EXPECT_TRUE(hud.empty()) << "a single-player collectible is not in the session's table";
}

// The messenger with the coin's audio playing through the sound system.
class CollectibleRewardAudioTest : public zyn::test::SoundPlayTest, public NodeHarness {
 protected:
  CollectibleRewardAudioTest() {
    packer::SoundResourceWriter sound(kCoinSound);
    // Ten seconds of silence are far longer than the tests run: ten frames at 1/30 s are about a
    // third of a second, so the audio cannot end by itself and any end seen was caused by the
    // node.
    Place(kCoinSound, sound.Finish(sound.Silence(10.0f)));
    Rebuild(kMessenger, Record().U32(0, kPlayerId).U32(4, 11).U8(8, 0), 6, 6);
  }
  ~CollectibleRewardAudioTest() override {
    // This body runs before the members and base classes are torn down, so the node goes while the
    // player, the viewer and the sound system still exist. The pointer is then cleared so that
    // nothing later takes the destroyed graph for a live one.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
  }
  void Fire(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  // Each step runs the sound system before the graph, so the node sees the sound state of the same
  // frame. Both base classes have a Frame, which is why the calls are qualified.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      SoundPlayTest::Frame(1.0f / 30.0f);
      NodeHarness::Frame();
    }
  }
  /// The sound system's owner playing the coin's audio, or null.
  static zyn::SoundOwner* CoinAudio() {
    // Matches by sound id and returns the first owner found. Null means that no owner with the
    // coin's sound is left, which the tests read as stopped or not started.
    for (zyn::SoundOwner* owner : zyn::GetSoundManager().owners)
      if (owner->soundId == static_cast<int32_t>(kCoinSound)) return owner;
    return nullptr;
  }

  RewardWorld rewards;
};

// Follows one sound owner through pausing, resuming and a second announcement. The same pointer at
// the end shows that the live audio was kept and no new one was created.
TEST_F(CollectibleRewardAudioTest, AnAnnouncementStartsTheAudioAndTheToggleRequestPausesAndResumesIt) {
  Fire(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{5, 3, 0})) << "the audio started before the announcement ends";
  zyn::SoundOwner* audio = CoinAudio();
  ASSERT_NE(audio, nullptr);
  // One request lasts for one frame, since the viewer clears it when it is taken. It is set again
  // further down to get the audio to resume.
  rewards.viewer.toggle = true;
  Frames(1);
  EXPECT_NE(audio->params.flags & zyn::kSoundOwnerFrozen, 0u) << "paused";
  EXPECT_EQ(rewards.hud.back(), "uiplus_collectable_audio_state 0");
  rewards.viewer.toggle = true;
  Frames(1);
  EXPECT_EQ(audio->params.flags & zyn::kSoundOwnerFrozen, 0u) << "resumed";
  EXPECT_EQ(rewards.hud.back(), "uiplus_collectable_audio_state 1");
  Clear();
  Fire(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{5, 3, 0})) << "a live audio is marked playing again, not restarted";
  EXPECT_EQ(CoinAudio(), audio);
}

// Input 1 answers at once on output 1, but the end of the audio is noticed only while frames run,
// on output 4. Ten frames leave room for the stop to take effect and for a repeated output 4 to
// show.
TEST_F(CollectibleRewardAudioTest, DoneStopsTheAudioAndItsEndIsToldOnce) {
  Fire(0);
  ASSERT_NE(CoinAudio(), nullptr);
  Clear();
  Fire(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  Frames(10);
  EXPECT_EQ(CoinAudio(), nullptr) << "stopped";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 4})) << "its end once, then no more updates";
}

TEST_F(CollectibleRewardAudioTest, AQuietAnnouncementOrAViewPlaysNoAudio) {
  Rebuild(kMessenger, Record().U32(0, kPlayerId).U32(4, 11).U8(8, 1), 6, 6);
  Fire(0);
  EXPECT_EQ(CoinAudio(), nullptr);
  Rebuild(kMessenger, Record().U32(0, kPlayerId).U32(4, 11).U8(8, 0), 6, 6);
  // Both signals are written before a single drain, so the announcement and the view reach the
  // node together. Calling Fire twice would drain in between and announce before any view.
  Write(0, AGValue::Signal());
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(CoinAudio(), nullptr) << "announced while viewed";
}

}  // namespace collectible_rewards
}  // namespace nodetest
