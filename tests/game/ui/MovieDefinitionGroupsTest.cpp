/*
 * Packs movie-definition groups into bytes, adds them to a MovieDefinitionGroups and checks which
 * definition a lookup returns. Groups are searched from the lowest order value up, and within a
 * group the first definition that matches the id and the player filter wins. A group is checked
 * against the byte count given with it before it is listed. The key given with a group serves to
 * remove groups together and to cancel loads still pending under that key. The last test starts
 * from text lines, which are parsed into the same source the packer writes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "game/ui/MovieDefinitionGroups.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/flash/MovieDefinitionGroupWriter.h"

namespace zyn::test {
namespace {

// One definition in short form. Unless a test says otherwise it suits any player and has a shell
// word of 0.
struct Def {
  int32_t movieId;
  const char* name;
  uint32_t filter = kAnyPlayerFilter;
  uint32_t word = 0;
};

class MovieDefinitionGroupsTest : public ::testing::Test {
 protected:
  /// A placed group and the size of the bytes from it to their end.
  const void* Group(uint32_t groupId, int32_t order, const std::vector<Def>& defs, uint32_t* size) {
    packer::MovieDefinitionGroupSource source;
    source.groupId = groupId;
    source.order = order;
    for (const Def& def : defs) {
      packer::MovieDefinitionSource definition;
      definition.movieId = def.movieId;
      definition.movie.name = def.name;
      definition.movie.desc.playerFilter = def.filter;
      definition.movie.desc.shellWord = def.word;
      source.definitions.push_back(definition);
    }
    packer::ByteLayout layout;
    // The writer returns the offset of the group in the layout. The size handed out runs from
    // there to the end of the bytes, so it covers the names as well as the header and definitions.
    const uint32_t at = packer::AppendMovieDefinitionGroup(layout, source);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    *size = static_cast<uint32_t>(layout.bytes.size() - at);
    return placed_.back()->At(at);
  }
  bool Add(uint32_t groupId, int32_t order, const std::vector<Def>& defs, int32_t key = 1) {
    uint32_t size = 0;
    const void* group = Group(groupId, order, defs, &size);
    return groups_.AddMovieGroup(group, size, key, MovieDefinitionGroups::kNoObject);
  }
  // Gives the name instead of the pointer, so a failed check prints which group's definition won.
  // A null result becomes "none".
  std::string Found(int32_t movieId, uint32_t filter = kAnyPlayerFilter) const {
    const MenuMovieDefinition* found = groups_.FindMovieDefinition(movieId, filter);
    return found == nullptr ? "none" : found->desc.name.Get();
  }

  // Declared before groups_ and so destroyed after it: the bytes stay in place for as long as the
  // groups are listed.
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
  MovieDefinitionGroups groups_;
};

TEST_F(MovieDefinitionGroupsTest, TheLowerOrderWinsAndAGroupOfTheSameIdIsReplacedInPlace) {
  ASSERT_TRUE(Add(1, 10, {{50, "A\\fifty"}, {51, "A\\fiftyone"}}));
  ASSERT_TRUE(Add(2, 5, {{50, "B\\fifty"}}));
  EXPECT_EQ(Found(50), "B\\fifty") << "order 5 is searched before order 10";
  EXPECT_EQ(Found(51), "A\\fiftyone");
  EXPECT_EQ(Found(17), "none");

  // Group 1 returns with order 1 and moves ahead of group 2 with its order 5. The count stays at 2
  // because the same group id replaces the old entry, and the whole group is swapped rather than
  // merged, so movie 51 is lost.
  ASSERT_TRUE(Add(1, 1, {{50, "A2\\fifty"}}));  // group 1 again, now first
  ASSERT_EQ(groups_.Entries().Count(), 2u);
  EXPECT_EQ(groups_.Entries()[0].group->groupId, 1u);
  EXPECT_EQ(Found(50), "A2\\fifty");
  EXPECT_EQ(Found(51), "none") << "the replaced group's definitions are gone";
}

TEST_F(MovieDefinitionGroupsTest, FiltersNamesAndTheShellWord) {
  // Two definitions share movie 60 in one group. A lookup for any player takes the first, filter 7
  // passes over it to the second, and filter 8 finds nothing because there is no fallback to the
  // any-player definition.
  ASSERT_TRUE(Add(3, 0, {{60, "Any\\sixty", kAnyPlayerFilter, 9}, {60, "Seven\\sixty", 7}}));
  EXPECT_EQ(Found(60), "Any\\sixty");
  EXPECT_EQ(Found(60, 7), "Seven\\sixty");
  EXPECT_EQ(Found(60, 8), "none") << "a given filter takes only its own definitions";
  // The search by name ignores case and takes no filter, so it reaches the definition made for
  // filter 7.
  const MenuMovieDefinition* byName = groups_.FindMovieDefinitionByName("seven\\SIXTY");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->desc.playerFilter, 7u);
  EXPECT_EQ(groups_.FindMovieDefinitionByName("Nine\\sixty"), nullptr);
  // The word 9 comes from the first definition of movie 60, not from the second with its word of
  // 0. An unknown movie gives 0 too, so 0 alone doesn't tell whether a definition exists.
  EXPECT_EQ(groups_.GetMovieDefinitionWord(60), 9u);
  EXPECT_EQ(groups_.GetMovieDefinitionWord(61), 0u);
}

TEST_F(MovieDefinitionGroupsTest, RemovalByKeyLeavesOtherKeysAndCancelsPendingLoads) {
  ASSERT_TRUE(Add(4, 0, {{7, "Loading"}}, 1));
  ASSERT_TRUE(Add(5, 0, {{89, "Hud"}}, 2));
  groups_.AddPendingLoad(900, 2);
  groups_.AddPendingLoad(901, 1);
  groups_.RemoveMovieGroupsByKey(MovieDefinitionGroups::kNoKey);
  EXPECT_EQ(groups_.Entries().Count(), 2u) << "-1 removes nothing";
  // Removes group 5 and marks the pending load of object 900 as cancelled. The load stays in the
  // list, which still counts 2, until CompletePendingLoads drops it.
  groups_.RemoveMovieGroupsByKey(2);
  EXPECT_EQ(Found(89), "none");
  EXPECT_EQ(Found(7), "Loading");
  ASSERT_EQ(groups_.PendingLoads().Count(), 2u);
  EXPECT_TRUE(groups_.PendingLoads()[0].cancelled);
  EXPECT_FALSE(groups_.PendingLoads()[1].cancelled);
  groups_.CompletePendingLoads();  // the cancelled load goes unadded; object 901 is not there yet
  ASSERT_EQ(groups_.PendingLoads().Count(), 1u);
  EXPECT_EQ(groups_.PendingLoads()[0].objectId, 901u);
  // Object 901 has no resident record, so it can't be added directly either, and its pending load
  // is the one that waits.
  EXPECT_FALSE(groups_.AddMovieGroupFromObject(901, 1)) << "not resident";
  EXPECT_FALSE(groups_.IsMovieGroupLoaded(901));
}

TEST_F(MovieDefinitionGroupsTest, GroupsThatDoNotLieInsideTheirBytesAreRefused) {
  uint32_t size = 0;
  const void* group = Group(6, 0, {{1, "One"}, {2, "Two"}}, &size);
  struct Case {
    const char* what;
    uint32_t size;
  };
  // Each size cuts the same good group at a later point: inside the header, one byte before the
  // end of the second definition, and right after the definitions so that the names fall outside.
  // The bytes themselves are unchanged; only the stated size differs.
  const Case cases[] = {
      {"header cut short", sizeof(MovieDefinitionGroupHeader) - 4},
      {"second definition cut short", static_cast<uint32_t>(sizeof(MovieDefinitionGroupHeader) +
                                                            2 * sizeof(MenuMovieDefinition) - 1)},
      {"names outside", static_cast<uint32_t>(sizeof(MovieDefinitionGroupHeader) + 2 * sizeof(MenuMovieDefinition))},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(groups_.AddMovieGroup(group, c.size, 1, MovieDefinitionGroups::kNoObject)) << c.what;
    // A refusal must happen before an entry is made, so no half-checked group is left for later
    // lookups.
    EXPECT_EQ(groups_.Entries().Count(), 0u) << c.what;
  }
  auto* header = static_cast<MovieDefinitionGroupHeader*>(const_cast<void*>(group));
  // The largest 32-bit count. Multiplied by the definition size in 32 bits it would wrap to a
  // smaller number, so the bounds check has to hold without such a product.
  header->definitionCount = 0xFFFFFFFFu;
  EXPECT_FALSE(groups_.AddMovieGroup(group, size, 1, MovieDefinitionGroups::kNoObject)) << "a count beyond the bytes";
  // With the true count restored the same bytes are accepted, which shows that the count alone
  // caused the refusal before it.
  header->definitionCount = 2;
  EXPECT_TRUE(groups_.AddMovieGroup(group, size, 1, MovieDefinitionGroups::kNoObject));
  EXPECT_FALSE(groups_.AddMovieGroup(nullptr, size, 1, MovieDefinitionGroups::kNoObject));
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

// The readable source of a movie-group record, as a UI object's text gives it.
TEST(MovieDefinitionGroupSourceTest, GroupAndDefineLinesMakeAGroupTheManagerAccepts) {
  // All the lines feed one source: the group line sets id 2 and order 10, and each define line
  // appends a definition.
  packer::MovieDefinitionGroupSource source;
  std::string problem;
  // A define line gives movie id, name and data id, then options as a word with its values. The
  // filter option takes two words, which are hashed together into the player filter.
  const char* lines[] = {"definition-group 2 10", "define 89 Hud\\main_hud 7103 root _root. layer 2 draworder 10",
                         "define 35 Hud\\weapon_select 7104",
                         "define 16 Hud\\action_prompt 7105 filter ActionPrompt LeftStickDodgeRight"};
  for (const char* line : lines) {
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    // The keyword has already been read from the stream, so the parser gets it separately and
    // reads on from the word after it.
    ASSERT_TRUE(packer::ReadMovieDefinitionGroupLine(keyword, in, &source, &problem)) << line << ": " << problem;
  }
  struct Refused {
    const char* line;
    const char* problem;
  };
  // Each line breaks one rule: a missing order, a missing data id, an unknown option, a layer that
  // isn't a number, a filter with only one of its two words, and an unknown keyword.
  const Refused refused[] = {{"definition-group 2", "expected definition-group ID ORDER"},
                             {"define 89 Hud\\x", "expected define MOVIE-ID NAME DATA-ID"},
                             {"define 89 Hud\\x 7 spin 3", "unknown define option 'spin'"},
                             {"define 89 Hud\\x 7 layer many", "bad value of 'layer'"},
                             {"define 16 Hud\\x 7 filter ActionPrompt", "bad value of 'filter'"},
                             {"movie 1", "unknown movie-group line 'movie'"}};
  for (const Refused& r : refused) {
    // A fresh source for each refused line, so nothing a failed parse may have stored gets into
    // the group checked below.
    packer::MovieDefinitionGroupSource ignored;
    std::istringstream in(r.line);
    std::string keyword;
    in >> keyword;
    EXPECT_FALSE(packer::ReadMovieDefinitionGroupLine(keyword, in, &ignored, &problem)) << r.line;
    EXPECT_EQ(problem, r.problem) << r.line;
  }

  packer::ByteLayout layout;
  packer::AppendMovieDefinitionGroup(layout, source);
  ::test::PlacedLayout placed(layout);
  MovieDefinitionGroups groups;
  ASSERT_TRUE(groups.AddMovieGroup(placed.data(), static_cast<uint32_t>(placed.size()), 1, MovieDefinitionGroups::kNoObject));
  const MenuMovieDefinition* main = groups.FindMovieDefinition(89, kAnyPlayerFilter);
  ASSERT_NE(main, nullptr);
  EXPECT_STREQ(main->desc.name.Get(), "Hud\\main_hud");
  EXPECT_EQ(main->desc.dataId, 7103u);
  EXPECT_EQ(main->desc.layer, 2u);
  EXPECT_STREQ(main->desc.rootPath.Get(), "_root.");
  EXPECT_EQ(groups.FindMovieDefinition(35, kAnyPlayerFilter)->desc.dataId, 7104u);
  // The same two words as on the define line, hashed the same way, give the filter that finds
  // movie 16.
  const uint32_t dodge = NameHash("ActionPrompt", "LeftStickDodgeRight").Value();
  ASSERT_NE(groups.FindMovieDefinition(16, dodge), nullptr) << "the prompt's own definition";
  EXPECT_EQ(groups.FindMovieDefinition(16, dodge)->desc.playerFilter, dodge);
}

}  // namespace
}  // namespace zyn::test
