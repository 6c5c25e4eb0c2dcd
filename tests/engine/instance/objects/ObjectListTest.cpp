// The object list ("objectlist.txt") and the unit name list ("objlist.dat").
#include "tests/engine/instance/objects/ObjectTestSupport.h"

namespace zyn::test {
namespace {

using ObjectListTest = ObjectTest;

TEST_F(ObjectListTest, EntryLinesSurviveBlankLinesAndLineBreakPairs) {
  // The leading 3 announces entry lines only. The blank lines between them do not count, whether
  // they end in a pair or a lone line feed.
  AddObjectList("3\r\n\r\n1,crate\r\n\n\n2,  barrel_big\tignored\r\n\r\n3,Door,old,older\r\n");
  ReadObjectList();
  EXPECT_EQ(GetObjectListMaxId(), 3u);
  EXPECT_STREQ(GetObjectName(1), "crate");
  EXPECT_STREQ(GetObjectName(2), "barrel_big");  // blanks after the comma skipped, cut at the tab
  EXPECT_STREQ(GetObjectName(3), "Door");        // further fields after a comma dropped
  // The search ignores case. Ids start at 1, so 0 is free to mean "no such name", for a null name
  // as well.
  EXPECT_EQ(FindObjectIDByName("door"), 3u);
  EXPECT_EQ(FindObjectIDByName("BARREL_BIG"), 2u);
  EXPECT_EQ(FindObjectIDByName("old"), 0u);
  EXPECT_EQ(FindObjectIDByName(nullptr), 0u);
}

TEST_F(ObjectListTest, IdsNeedNotBeContiguousAndTheLaterLineWins) {
  // The first line counts lines, not ids: three lines follow, though the highest id is 5 and id 2
  // comes twice.
  AddObjectList("3\n5,gate\n2,first\n2,second\n");
  ReadObjectList();
  EXPECT_EQ(GetObjectListMaxId(), 5u);
  for (uint32_t unnamed : {1u, 3u, 4u}) EXPECT_EQ(GetObjectName(unnamed), nullptr) << unnamed;
  EXPECT_STREQ(GetObjectName(2), "second");
  EXPECT_EQ(FindObjectIDByName("second"), 2u);
  EXPECT_EQ(FindObjectIDByName("first"), 0u);
  EXPECT_EQ(GetObjectName(0), nullptr);
}

TEST_F(ObjectListTest, AnIdBeyondTheListReadsTheFileAgain) {
  AddObjectList("1\n1,crate\n");
  ReadObjectList();
  AddObjectList("2\n1,crate\n2,lantern\n");  // the data now holds a newer list
  // Id 2 is above the highest known id, 1, and that alone triggers the re-read; ReadObjectList is
  // not called again here.
  EXPECT_STREQ(GetObjectName(2), "lantern");
  EXPECT_EQ(GetObjectListMaxId(), 2u);
  EXPECT_EQ(GetObjectName(9), nullptr);  // still beyond it after the re-read
}

TEST_F(ObjectListTest, NamesHeldAcrossAReReadStayValid) {
  AddObjectList("2\n1,crate\n2,lantern\n");
  ReadObjectList();
  const char* crate = GetObjectName(1);
  const char* lantern = GetObjectName(2);
  AddObjectList("3\n1,crate\n2,torch\n3,well\n");
  EXPECT_STREQ(GetObjectName(3), "well");  // beyond the list: the file is read again
  EXPECT_STREQ(crate, "crate");            // the held names still read (ASan sees any freed one)
  EXPECT_STREQ(lantern, "lantern");
  // Compares the pointers, not the text: the re-read must reuse the name it already has.
  EXPECT_EQ(GetObjectName(1), crate) << "an unchanged name keeps its text";
  EXPECT_STREQ(GetObjectName(2), "torch");
  FreeObjectList();
  EXPECT_STREQ(crate, "crate") << "freeing the list keeps the names";
}

struct BrokenList {
  const char* name;
  const char* text;  // null: no file
  // A regular expression matched against what the child process prints, so a dot stands for any
  // character, such as the backslash in the path.
  const char* message;
};

class BrokenObjectListTest : public ObjectTest, public ::testing::WithParamInterface<BrokenList> {};

TEST_P(BrokenObjectListTest, IsFatalAndNamesTheFile) {
  const BrokenList& broken = GetParam();
  // The list is added and read in the death test's child process, so nothing of it reaches the
  // parent or later tests.
  EXPECT_EXIT(
      {
        if (broken.text != nullptr) AddObjectList(broken.text);
        ReadObjectList();
      },
      ::testing::ExitedWithCode(1), broken.message);
}

const BrokenList kBrokenLists[] = {
    {"Missing", nullptr, "Can't open file data.objectlist.txt"},
    {"NoCount", "crate\n", "objectlist.txt is broken: the first line holds no entry count"},
    {"FewerLines", "3\n1,a\n2,b\n", "3 entry lines announced, 2 found"},
    {"IdZero", "1\n0,a\n", "object id 0 is outside"},
    {"IdTooLarge", "1\n70000,a\n", "is outside 1 to 65535"},
    {"NoComma", "1\n12 crate\n", "an entry line has no"},
};
INSTANTIATE_TEST_SUITE_P(Cases, BrokenObjectListTest, ::testing::ValuesIn(kBrokenLists),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectListTest, ALineOf512CharactersIsFatal) {
  // "1,crate" has 7 characters, and 7 + 505 = 512, one more than the longest line accepted. The
  // line feed is not counted.
  const std::string line = "1,crate" + std::string(505, 'x');
  ASSERT_EQ(line.size(), 512u);
  EXPECT_EXIT(
      {
        AddObjectList("1\n" + line + "\n");
        ReadObjectList();
      },
      ::testing::ExitedWithCode(1), "longer than 511 characters");
}

TEST_F(ObjectListTest, UnitNamesMatchWholeNamesWithUnderscoreForBackslash) {
  // The second argument is the count the file announces, kept apart from the names so that a test
  // can make the two disagree.
  AddUnitNames({"start", "AC\\forest", "ac_forestry", "cave"}, 4);
  LoadUnitNameList();
  ASSERT_EQ(GetUnitNameCount(), 4u);
  EXPECT_STREQ(GetObjectListName(1), "AC\\forest");
  EXPECT_STREQ(GetObjectListName(4), "");  // outside the list
  // The answer is the list's own spelling, with its backslash, and not the text searched for.
  EXPECT_STREQ(FindObjectListEntry("ac_forest"), "AC\\forest");
  EXPECT_STREQ(FindObjectListEntry("AC_FORESTRY"), "ac_forestry");
  // Neither a prefix of an entry nor an entry with more text behind it is a match.
  EXPECT_EQ(FindObjectListEntry("ac_fore"), nullptr);
  EXPECT_EQ(FindObjectListEntry("cave_deep"), nullptr);
  EXPECT_EQ(GetObjectListIndex("cave"), 3u);
  // 0 is the answer for an absent name and also the index of the first entry, so the index alone
  // does not tell the two apart.
  EXPECT_EQ(GetObjectListIndex("absent"), 0u);
  EXPECT_EQ(GetObjectListIndex("start"), 0u);
}

TEST_F(ObjectListTest, UnitNameListIsReadOnceAndCheckedAgainstItsSize) {
  LoadUnitNameList();  // no file: the empty list
  EXPECT_TRUE(IsUnitNameListLoaded());
  EXPECT_EQ(GetUnitNameCount(), 0u);
  AddUnitNames({"one"}, 1);
  LoadUnitNameList();  // loaded already: nothing changes
  EXPECT_EQ(GetUnitNameCount(), 0u);

  // Freeing also drops the loaded mark, so the next load reads the file again.
  FreeUnitNameList();
  AddUnitNames({"one", "two"}, 9);  // announces more than it holds
  LoadUnitNameList();
  EXPECT_EQ(GetUnitNameCount(), 2u);
  EXPECT_STREQ(GetObjectListName(1), "two");

  FreeUnitNameList();
  // The name leaves no room for a terminator in its field, so it is read back one character short.
  AddUnitNames({std::string(kUnitNameFieldSize, 'z')}, 1);  // a name filling its whole field
  LoadUnitNameList();
  EXPECT_EQ(std::strlen(GetObjectListName(0)), kUnitNameFieldSize - 1);
}

}  // namespace
}  // namespace zyn::test
