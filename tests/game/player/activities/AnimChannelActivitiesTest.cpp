// Her animation channels as states drive them: entry 171 plays and stops the channels entries
// 577 and 578 name, entry 175 keeps channels 0 and 1 on the nodes of entries 449 and 448 or
// her defaults, and the channels start a node's animation on their layers once.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/AnimChannelActivities.h"
#include "game/player/animation/PlayerAnimChannels.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tools/packer/objects/PlayerRecordWriter.h"

namespace anim_channel_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;
using zyn::PlayerAnimChannels;

constexpr uint32_t kDefaults = zyn::PlayerRecordField::kAnimChannelDefaults;
// Her default nodes: channel 0 animation 6 (stored 7), bound; channel 1 animation 2 (stored 3).
const test_activities::Tuning kDefaultNodes = {
    {kDefaults + 0, std::bit_cast<float>(int32_t{7})},
    {kDefaults + 8, std::bit_cast<float>(int32_t{3})},
};

// The animations started on a layer, in order.
std::vector<int32_t> Started(ActivityRig& rig, uint32_t layer) {
  std::vector<int32_t> out;
  for (const auto& s : rig.p.rig.ownerSide.layers[layer].started) out.push_back(s.animation);
  return out;
}

TEST(AnimChannelActivities, EntriesAreBoundInControllersZeroAndOne) {
  for (uint32_t controller : {0u, 1u}) {
    EXPECT_EQ(BoundHandler(controller, 171, Role::kEnter), &zyn::AnimChannels_Play) << controller;
    EXPECT_EQ(BoundHandler(controller, 171, Role::kExit), &zyn::AnimChannels_Stop) << controller;
    EXPECT_EQ(BoundHandler(controller, 175, Role::kEnter), &zyn::AnimChannels_Hold) << controller;
    EXPECT_EQ(BoundHandler(controller, 175, Role::kContinue), &zyn::AnimChannels_Hold) << controller;
    EXPECT_EQ(BoundHandler(controller, 175, Role::kExit), &zyn::AnimChannels_HoldExit) << controller;
  }
}

// Entry 175 holds channel 1 on entry 448's node and channel 0 on entry 449's, her defaults
// where an entry names none; each layer starts its animation once however often it holds.
TEST(AnimChannelActivities, HoldingPlaysTheStatesNodesOrHerDefaults) {
  struct Case {
    const char* what;
    int32_t node448, node449;  ///< -2: no value
    std::vector<int32_t> layer1, layer2;
  };
  const Case cases[] = {
      {"both named", 11, 12, {12}, {11}},
      {"none named", -2, -2, {6}, {2}},
      {"-1 names none", -1, 12, {12}, {2}},
  };
  for (const Case& c : cases) {
    ActivityRig rig(kDefaultNodes);
    if (c.node448 != -2) rig.SetInt(448, c.node448);
    if (c.node449 != -2) rig.SetInt(449, c.node449);
    rig.clock.step = 1.0f;
    for (int frame = 0; frame < 3; ++frame) zyn::AnimChannels_Hold(rig.sc);
    EXPECT_EQ(Started(rig, 1), c.layer1) << c.what << ": channel 0 plays on layer 1";
    EXPECT_EQ(Started(rig, 2), c.layer2) << c.what << ": channel 1 plays on layer 2";
    const PlayerAnimChannels& channels = rig.player->animChannels;
    EXPECT_EQ(channels.At(0).bound, rig.hero) << c.what;
    EXPECT_EQ(channels.At(1).time, 3.0f) << c.what << ": stepped each frame";
    EXPECT_EQ(channels.channel0State, PlayerAnimChannels::kChannel0Held) << c.what;
  }
}

// Her data's anim-channel lines place the default nodes where the channels read them.
TEST(AnimChannelActivities, HerDataLinesGiveTheDefaultNodes) {
  packer::PlayerRecordSource source;
  for (const auto& [name, value] : {std::pair<const char*, double>{"anim-channel-0-node", 9},
                                    {"anim-channel-0-flags", 1}, {"anim-channel-1-node", 4}}) {
    const zyn::PlayerRecordFieldName* field = packer::FindPlayerRecordField(name);
    ASSERT_NE(field, nullptr) << name;
    source.fields.push_back({field, value});
  }
  const std::vector<uint8_t> bytes = packer::PlayerRecord(source).bytes;
  ASSERT_GE(bytes.size(), zyn::kPlayerRecordSize);
  test_activities::Tuning tuning;
  for (uint32_t at = kDefaults; at < zyn::kPlayerRecordSize; at += 4) {
    float word = 0.0f;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    tuning.push_back({at, word});
  }
  ActivityRig rig(tuning);
  zyn::AnimChannels_Hold(rig.sc);
  EXPECT_EQ(Started(rig, 1), (std::vector<int32_t>{8}));
  EXPECT_EQ(Started(rig, 2), (std::vector<int32_t>{3}));
  EXPECT_EQ(rig.player->animChannels.At(0).bound, nullptr) << "channel 0's default node is flagged unbound";
}

// Leaving gives a channel its default node back only where the state named one, and channel 0
// only while the state still holds it.
TEST(AnimChannelActivities, LeavingRestoresTheDefaultsItReplaced) {
  ActivityRig rig(kDefaultNodes);
  rig.SetInt(448, 11);
  rig.SetInt(449, 12);
  zyn::AnimChannels_Hold(rig.sc);
  zyn::AnimChannels_HoldExit(rig.sc);
  const PlayerAnimChannels& channels = rig.player->animChannels;
  EXPECT_EQ(channels.At(1).node.animation, 2);
  EXPECT_EQ(channels.At(0).node.animation, 6);
  EXPECT_EQ(channels.channel0State, PlayerAnimChannels::kChannel0Free);

  zyn::AnimChannels_Hold(rig.sc);
  rig.player->animChannels.channel0State = PlayerAnimChannels::kChannel0Free;  // another state took it
  zyn::AnimChannels_HoldExit(rig.sc);
  EXPECT_EQ(channels.At(0).node.animation, 12) << "channel 0 is no longer hers to restore";

  ActivityRig plain(kDefaultNodes);
  plain.player->animChannels.SetNode(1, {20, 0});
  zyn::AnimChannels_HoldExit(plain.sc);
  EXPECT_EQ(plain.player->animChannels.At(1).node.animation, 20) << "a state naming no node leaves the channel";
}

// A node whose flag bit 0 is set leaves channel 0 unbound; only her own player holds channels.
TEST(AnimChannelActivities, UnboundNodesAndRemotePlayers) {
  const test_activities::Tuning unbound = {
      {kDefaults + 0, std::bit_cast<float>(int32_t{7})},
      {kDefaults + 4, std::bit_cast<float>(int32_t{1})},
  };
  ActivityRig rig(unbound);
  zyn::AnimChannels_Hold(rig.sc);
  EXPECT_EQ(rig.player->animChannels.At(0).bound, nullptr);
  EXPECT_EQ(Started(rig, 1), (std::vector<int32_t>{6})) << "applied all the same";

  ActivityRig remote(kDefaultNodes);
  remote.player->controlKind = zyn::Player::kControlRemote;
  zyn::AnimChannels_Hold(remote.sc);
  EXPECT_TRUE(Started(remote, 1).empty());
  EXPECT_EQ(remote.player->animChannels.channel0State, PlayerAnimChannels::kChannel0Free);
}

// Entry 171 plays each channel 577 and 578 name with entry 579's flag byte (1 without it) and
// stops them on leaving; a channel value of -1 or of another type names none.
TEST(AnimChannelActivities, PlayingAndStoppingTheNamedChannels) {
  struct Case {
    const char* what;
    uint32_t channel577, channel578;  ///< 0xFFFFFFFF: none
    bool hasFlags;
    uint32_t flags;
    uint32_t expectedFlags;
    std::vector<bool> playing;  ///< channels 0 and 1 after the Enter
  };
  const Case cases[] = {
      {"both, flag byte", 0, 1, true, 0x1204, 0x04, {true, true}},
      {"one, default flag", 0xFFFFFFFFu, 1, false, 0, 1, {false, true}},
      {"past the channels", 5, 0xFFFFFFFFu, false, 0, 1, {false, false}},
  };
  for (const Case& c : cases) {
    ActivityRig rig(kDefaultNodes);
    rig.SetValue(577, zyn::activity::kChannelValueType, c.channel577);
    rig.SetValue(578, zyn::activity::kChannelValueType, c.channel578);
    if (c.hasFlags) rig.SetValue(579, zyn::StateControlValue::kInt, c.flags);
    PlayerAnimChannels& channels = rig.player->animChannels;
    for (uint32_t ch : {0u, 1u}) {
      channels.SetNode(ch, {30 + static_cast<int32_t>(ch), 0});
      channels.Bind(ch, rig.hero);
    }
    zyn::AnimChannels_Play(rig.sc);
    for (uint32_t ch : {0u, 1u}) {
      EXPECT_EQ(channels.At(ch).playing, c.playing[ch]) << c.what << " channel " << ch;
      if (c.playing[ch]) {
        EXPECT_EQ(channels.At(ch).playFlags, c.expectedFlags) << c.what;
      }
      const std::vector<int32_t> started = c.playing[ch] ? std::vector<int32_t>{30 + static_cast<int32_t>(ch)}
                                                         : std::vector<int32_t>{};
      EXPECT_EQ(Started(rig, 1 + ch), started) << c.what << " channel " << ch;
    }
    zyn::AnimChannels_Stop(rig.sc);
    for (uint32_t ch : {0u, 1u}) {
      EXPECT_FALSE(channels.At(ch).playing) << c.what;
      EXPECT_EQ(rig.p.rig.ownerSide.layers[1 + ch].returnedToDefault.size(), c.playing[ch] ? 1u : 0u) << c.what;
    }
  }
  ActivityRig integer(kDefaultNodes);
  integer.SetInt(577, 0);
  zyn::AnimChannels_Play(integer.sc);
  EXPECT_FALSE(integer.player->animChannels.At(0).playing) << "an integer is no channel value";
}

// A node set again plays on; a new node starts from its beginning.
TEST(AnimChannelActivities, ANewNodeStartsAgainFromItsBeginning) {
  ActivityRig rig;
  PlayerAnimChannels& channels = rig.player->animChannels;
  channels.SetNode(0, {4, 0});
  channels.Step(0, 2.0f);
  channels.Apply(*rig.hero, 0);
  channels.SetNode(0, {4, 0});
  channels.Apply(*rig.hero, 0);
  EXPECT_EQ(channels.At(0).time, 2.0f);
  channels.SetNode(0, {5, 0});
  EXPECT_EQ(channels.At(0).time, 0.0f);
  channels.Apply(*rig.hero, 0);
  const auto& started = rig.p.rig.ownerSide.layers[1].started;
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].startFrame, 200.0f) << "layers count hundredths of a frame";
  EXPECT_EQ(started[1].animation, 5);
  EXPECT_EQ(started[1].startFrame, 0.0f);
}

}  // namespace anim_channel_activities_test
