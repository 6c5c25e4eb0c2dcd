/*
 * Checks the log channel registry: lookup by name and by id, parent links, inherited levels and
 * the reuse of slots. Constructing a LogChannel registers it and destroying it frees its slot, so
 * the tests build channels of their own as locals. These share one registry with the program's
 * channels, and the exact counts hold only if each test leaves none of its own behind.
 */
#include "engine/core/log/LogChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/LogChannels.h"

namespace zyn {
namespace {

// Channels registered before a test adds its own; adding or removing one in the program changes
// this number.
constexpr uint32_t kProgramChannels = 148;

TEST(LogChannelTest, RegistryHoldsEveryChannelOfTheProgramUnderItsParent) {
  EXPECT_EQ(GetLogChannelCount(), kProgramChannels);
  LogChannel* root = GetLogChannel("");
  ASSERT_EQ(root, &logchannel::Root);
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_EQ(root->GetEffectiveLevel(), 1u);

  struct Case {
    const char* name;
    const char* parent;  // null: no parent
  } cases[] = {
      {"AnimStateGraph", ""},          {"Multicore", ""},           {"Sound::Vocal", ""},
      {"StreamGroup Streaming", ""},   {"KOLV Comm", ""},           {"Scaleform", ""},
      {"ConnectionMananger", nullptr}, {"EventSystem", nullptr},    {"GameOnlineServices", "Online"},
      {"SteamTransportAdapter", "Net"}, {"Net_QoS", "Net_Task"},    {"Net_NetPlayerInfoFlags", "Net_NetPlayerInfo"},
      {"Net_NetPlayerInfo", "Net_Session"}, {"Net_AIDesiredMoveSpeed", "Net_AI"}, {"ScriptLog", "ScriptCritical"},
      {"MultiplexStream", "Sound"},    {"CellPrediction", "SceneLayer"}, {"SC Condition", "SC Transition"},
      {"SC Activity", "SC State"},     {"WallJump", "StateControl"}, {"MarkUpDetHeuristics", "MarkUpDet"},
      {"ScaleformScriptWarning", "ScaleformLog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogChannel* channel = GetLogChannel(c.name);
    ASSERT_NE(channel, nullptr);
    // The id must lead back to the same object as the name does.
    EXPECT_EQ(GetLogChannelById(channel->GetId()), channel);
    if (c.parent == nullptr) {
      EXPECT_EQ(channel->GetParent(), nullptr);
    } else {
      EXPECT_EQ(channel->GetParent(), GetLogChannel(c.parent));
    }
  }
  EXPECT_EQ(&logchannel::SoundVocal, GetLogChannel("Sound::Vocal"));
  EXPECT_EQ(GetLogChannel("NoSuchChannel"), nullptr);
  EXPECT_EQ(GetLogChannel(nullptr), nullptr);
}

TEST(LogChannelTest, EffectiveLevelsComeFromTheNearestSetLevelUpTheChain) {
  // Level 0 means "not set": such a channel takes its parent's effective level, and stays at 0 if
  // it has no parent. Parents are declared before their children, so they are destroyed after
  // them.
  LogChannel parent("test parent", nullptr, 2);
  LogChannel child("test child", &parent, 0);
  LogChannel grandchild("test grandchild", &child, 0);
  LogChannel own("test own", &parent, 3);
  LogChannel orphan("test orphan", nullptr, 0);
  struct Expect {
    const LogChannel& channel;
    uint32_t level;
  };
  const auto check = [](std::initializer_list<Expect> expectations) {
    for (const Expect& e : expectations) EXPECT_EQ(e.channel.GetEffectiveLevel(), e.level) << e.channel.GetName();
  };
  check({{parent, 2}, {child, 2}, {grandchild, 2}, {own, 3}, {orphan, 0}});
  parent.SetLevel(1);
  check({{parent, 1}, {child, 1}, {grandchild, 1}, {own, 3}, {orphan, 0}});
  // A level set in the middle of the chain hides the parent's from everything below, so the
  // grandchild goes from 1 to 2; setting it back to 0 lets the parent's 1 through again.
  child.SetLevel(2);
  check({{parent, 1}, {child, 2}, {grandchild, 2}, {own, 3}});
  child.SetLevel(0);
  check({{child, 1}, {grandchild, 1}});
}

TEST(LogChannelTest, UnregisteringFreesTheSlotAndIdsWrapToTheFirstFreeSlotFromZero) {
  uint32_t freedId;
  {
    LogChannel temporary("test temporary", nullptr, 2);
    freedId = temporary.GetId();
    EXPECT_EQ(GetLogChannelCount(), kProgramChannels + 1);
  }
  EXPECT_EQ(GetLogChannelCount(), kProgramChannels);
  EXPECT_EQ(GetLogChannelById(freedId), nullptr);

  std::vector<std::unique_ptr<LogChannel>> filler;
  // Stops with one slot free. The last filler holds the highest id and slot 0 is empty, so slot 0
  // is the free one and the next channel has to wrap round to it.
  while (GetLogChannelCount() < kLogChannelSlots - 1) {
    filler.push_back(std::make_unique<LogChannel>("test filler", nullptr, 0));
  }
  EXPECT_EQ(filler.back()->GetId(), kLogChannelSlots - 1);
  EXPECT_EQ(GetLogChannelById(0), nullptr);
  LogChannel wrapped("test wrapped", nullptr, 0);
  EXPECT_EQ(wrapped.GetId(), 0u);
}

TEST(LogChannelDeathTest, AFullRegistryIsFatal) {
  EXPECT_EXIT(
      {
        std::vector<std::unique_ptr<LogChannel>> filler;
        for (uint32_t i = 0; i <= kLogChannelSlots; ++i) {
          // The program's channels already hold slots, so a constructor here runs out of room
          // before the loop ends. This happens in the child process and leaves the registry of the
          // other tests unfilled.
          filler.push_back(std::make_unique<LogChannel>("test filler", nullptr, 0));
        }
      },
      testing::ExitedWithCode(1), "Log channel registry full");
}

}  // namespace
}  // namespace zyn
