/*
 * Checks who hears a message on a named channel and how long a channel lives. Joining finds or
 * creates the channel by its exact name, and sending asks the sender's mode for permission and
 * each member's mode for delivery. The members write into one shared log, so its order is the
 * order of delivery across all of them. The registry must exist before the first join, so the
 * fixture creates it for each test and destroys it while its members are still alive.
 */
#include "engine/world/MessageChannel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

struct Delivery {
  std::string member;
  uint32_t message;
  void* data;
  bool operator==(const Delivery&) const = default;
};

// A member that writes every message it hears into a shared log.
class LoggingMember : public IMessageChannelReferrer {
 public:
  LoggingMember(std::string name, MessageChannelMode mode, std::vector<Delivery>& log)
      : name_(std::move(name)), mode_(mode), log_(log) {}
  void Receive(uint32_t message, void* data) override { log_.push_back({name_, message, data}); }
  MessageChannelMode GetMode() const override { return mode_; }

 private:
  std::string name_;
  MessageChannelMode mode_;
  std::vector<Delivery>& log_;
};

class MessageChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateMessageChannelRegistry(); }
  void TearDown() override { DestroyMessageChannelRegistry(); }

  std::vector<Delivery> log_;
  LoggingMember sendOnly_{"send", MessageChannelMode::kSendOnly, log_};
  LoggingMember receiveOnly_{"receive", MessageChannelMode::kReceiveOnly, log_};
  LoggingMember both_{"both", MessageChannelMode::kSendAndReceive, log_};
  LoggingMember bothOwn_{"own", MessageChannelMode::kSendAndReceiveOwn, log_};
};

// bothOwn_ joins first and therefore heads each list of hearers. A receive-only sender is turned
// down before anyone hears it, and sendOnly_ hears nothing although it is a member.
TEST_F(MessageChannelTest, DeliveryFollowsEachMembersModeInJoinOrder) {
  MessageChannel* channel = JoinMessageChannel("doors", &bothOwn_);
  JoinMessageChannel("doors", &receiveOnly_);
  JoinMessageChannel("doors", &sendOnly_);
  JoinMessageChannel("doors", &both_);
  int payload = 0;

  struct Case {
    const IMessageChannelReferrer* sender;
    bool sent;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {&sendOnly_, true, {"own", "receive", "both"}},
      {&receiveOnly_, false, {}},
      {&both_, true, {"own", "receive"}},           // not its own message
      {&bothOwn_, true, {"own", "receive", "both"}},  // its own message too
  };
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_EQ(SendOnMessageChannel(channel, 7, &payload, c.sender), c.sent);
    std::vector<std::string> heard;
    for (const Delivery& d : log_) {
      heard.push_back(d.member);
      EXPECT_EQ(d.message, 7u);
      EXPECT_EQ(d.data, &payload);
    }
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(MessageChannelTest, NamesDifferingInCaseAreTwoChannels) {
  MessageChannel* lower = JoinMessageChannel("gate", &receiveOnly_);
  MessageChannel* upper = JoinMessageChannel("Gate", &both_);
  EXPECT_NE(lower, upper);
  EXPECT_EQ(GetMessageChannelCount(), 2u);
  // sendOnly_ has not joined this channel: its mode alone lets it send. The single log entry shows
  // that the member of the lower-case channel heard nothing.
  EXPECT_TRUE(SendOnMessageChannel(upper, 1, nullptr, &sendOnly_));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].member, "both");
}

TEST_F(MessageChannelTest, LastMemberLeavingFreesTheChannel) {
  MessageChannel* channel = JoinMessageChannel("bells", &receiveOnly_);
  JoinMessageChannel("bells", &receiveOnly_);  // joined twice: two entries
  JoinMessageChannel("other", &both_);
  // Each leave takes out one entry, so the first leaves one of the two joins in place. The second
  // empties the channel and frees it, after which the pointer must not be used; only "other" is
  // still counted.
  LeaveMessageChannel(channel, &receiveOnly_);
  EXPECT_EQ(GetMessageChannelMemberCount(channel), 1u);
  LeaveMessageChannel(channel, &both_);  // not a member: nothing
  EXPECT_EQ(GetMessageChannelMemberCount(channel), 1u);
  LeaveMessageChannel(channel, &receiveOnly_);
  EXPECT_EQ(GetMessageChannelCount(), 1u);

  MessageChannel* again = JoinMessageChannel("bells", &both_);
  EXPECT_STREQ(GetMessageChannelName(again), "bells");
  EXPECT_EQ(GetMessageChannelMemberCount(again), 1u);
  EXPECT_EQ(GetMessageChannelCount(), 2u);
}

TEST_F(MessageChannelTest, TheNameIsTheChannelsOwnCopy) {
  char name[] = "lamps";
  MessageChannel* channel = JoinMessageChannel(name, &both_);
  // The caller's buffer now reads "ramps". A channel that kept the pointer would change its name
  // with it, and the join below would create a second channel.
  name[0] = 'r';
  EXPECT_STREQ(GetMessageChannelName(channel), "lamps");
  EXPECT_EQ(JoinMessageChannel("lamps", &receiveOnly_), channel);
}

}  // namespace
}  // namespace zyn
