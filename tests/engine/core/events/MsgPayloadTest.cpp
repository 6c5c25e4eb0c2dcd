// A message's payload: its block's bytes, or null without a block.
#include <gtest/gtest.h>

#include "engine/core/events/EventMessages.h"

namespace {

TEST(MsgPayload, IsTheBlocksBytesOrNullWithoutABlock) {
  zyn::Msg message;
  EXPECT_EQ(message.GetPayload(), nullptr);
  zyn::SafePayloadBlock16 block;
  message.payload = &block;
  EXPECT_EQ(message.GetPayload(), block.GetPayload());
  message.Reset();
  EXPECT_EQ(message.GetPayload(), nullptr);
}

}  // namespace
