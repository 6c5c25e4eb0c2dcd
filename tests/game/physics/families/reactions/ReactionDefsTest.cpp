// The reaction table's records and the checked view that follows their address words.
#include <gtest/gtest.h>

#include "tests/game/physics/families/reactions/ReactionTables.h"

namespace {

// The single reaction is listed twice by the single state, so index 1 resolves through a second
// pointer word to the same record, while index 2 is one past the list. The rest of the test
// damages the counts and address words in turn and expects null or a shortened span, never a
// pointer that reaches outside the data.
TEST(ReactionTable, FollowsWordsOnlyToRecordsWhollyInsideTheData) {
  test::ReactionTableBuilder b;
  const int r = b.AddReaction({.mask = 0x400, .nextState = 0, .damageTypes = {1, 2, 3}, .explosion = true});
  b.AddState({r, r});
  test::BuiltReactionTable built = b.Build();
  const zyn::ReactionTable table = built.Table();
  zyn::ReactionStateDef& state = *built.State(0);
  ASSERT_EQ(table.ReactionCount(state), 2u);
  const zyn::ReactionDef* reaction = table.Reaction(state, 1);
  ASSERT_EQ(reaction, built.Reaction(0));
  EXPECT_EQ(table.NextState(*reaction), &state);
  EXPECT_EQ(table.DamageTypes(*reaction).size(), 3u);
  EXPECT_NE(table.Explosion(*reaction), nullptr);
  EXPECT_EQ(table.Reaction(state, 2), nullptr);

  // A count past the data is cut to the words inside it; a word outside or misaligned names nothing.
  state.reactionCount = 0x40000000;
  EXPECT_LE(table.ReactionCount(state), built.Bytes().size() / 4);
  const uint32_t end = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(built.Bytes().data() + built.Bytes().size()));
  EXPECT_EQ(table.State(zyn::Ptr32<const zyn::ReactionStateDef>::FromWord(end)), nullptr);
  // This address is aligned and lies inside the data, but only four bytes remain there, so a whole
  // state record does not fit.
  EXPECT_EQ(table.State(zyn::Ptr32<const zyn::ReactionStateDef>::FromWord(end - 4)), nullptr);
  const uint32_t first = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(built.Bytes().data()));
  EXPECT_EQ(table.State(zyn::Ptr32<const zyn::ReactionStateDef>::FromWord(first + 2)), nullptr);
  EXPECT_EQ(table.State(zyn::Ptr32<const zyn::ReactionStateDef>::FromWord(first - 4)), nullptr);
  EXPECT_EQ(table.State(nullptr), nullptr);
  zyn::ReactionDef& own = *built.Reaction(0);
  own.damageTypeCount = 1000;
  EXPECT_LT(table.DamageTypes(own).size(), 1000u);
  // A default-constructed table covers no bytes, so even the address that starts a real record
  // resolves to null.
  EXPECT_EQ(zyn::ReactionTable().State(zyn::Ptr32<const zyn::ReactionStateDef>::FromWord(first)), nullptr);
}

}  // namespace
