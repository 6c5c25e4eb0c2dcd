// A dataset's fields travel in ASCII order of their names, not in their declaration order.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/net/generated/FieldOrder_DDL.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/streams/ByteStream.h"
#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::ByteStream;

TEST(FieldOrderTest, FieldsDeclaredOutOfOrderTravelInTheirNamesAsciiOrder) {
  Corvane::OrderedAttack attack;
  attack.m_playerID = 0x44434241;
  attack.m_npcID = Corvane::DOHandle(0x34333231);
  attack.m_attackIndex = 0x22;
  attack.m_NPCisAttacker = true;
  attack.m_startTime = 0x5857565554535251ull;
  ByteStream out;
  ASSERT_TRUE(attack.Write(out));
  // m_NPCisAttacker, m_attackIndex, m_npcID, m_playerID, m_startTime.
  const std::vector<uint8_t> expected = {0x01, 0x22, 0x31, 0x32, 0x33, 0x34, 0x41, 0x42, 0x43, 0x44,
                                         0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58};
  EXPECT_EQ(test::StreamBytes(out), expected);

  Corvane::OrderedAttack read;
  ByteStream in(out.GetBuffer());
  ASSERT_TRUE(read.Read(in));
  EXPECT_TRUE(read.m_NPCisAttacker);
  EXPECT_EQ(read.m_attackIndex, 0x22);
  EXPECT_EQ(read.m_npcID, attack.m_npcID);
  EXPECT_EQ(read.m_playerID, attack.m_playerID);
  EXPECT_EQ(read.m_startTime, attack.m_startTime);

  // A message cut after the first two fields fills those and leaves the rest zero.
  Corvane::OrderedAttack cut;
  cut.m_playerID = 9;
  ByteStream shortIn;
  test::FillStream(shortIn, {0x01, 0x22});
  ASSERT_TRUE(cut.Read(shortIn));
  EXPECT_TRUE(cut.m_NPCisAttacker);
  EXPECT_EQ(cut.m_attackIndex, 0x22);
  EXPECT_EQ(cut.m_playerID, 0u);
  EXPECT_EQ(cut.m_startTime, 0u);
}

}  // namespace
