// Object sources that start from another's statements: how a derived source's statements go
// over its base's, and the bases refused.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/npc/NpcData.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/objects/AiControllerWriter.h"
#include "tools/packer/objects/ObjectSourceBase.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace {

// A base with a value statement of each sort (plain, named, named list) and list groups.
constexpr const char* kBase =
    "# a base\n"
    "id 10\n"
    "goap-keys 0 truth truth\n"
    "goap-action 0 1 kind 2\n"
    "goap-action 1 1 kind 3\n"
    "ai-controller abort-on-deactivate 1\n"
    "ai-controller script-value 5 7\n"
    "squad-component 1 1500 150 0 0 -1\n"
    "record npc\n"
    "npc alliance 2\n"
    "npc range 1500\n";

// A source folder with an objects/ folder of the given sources.
class ObjectSourceBaseTest : public ::testing::Test {
 protected:
  // Creates the folder on first use, so a test can write its sources in whatever order it likes.
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before a later read.
  void Write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(Objects());
    std::ofstream(Objects() / file) << text;
  }
  std::filesystem::path Objects() const { return std::filesystem::path(folder.Path()) / "objects"; }
  // The derived source is passed as text under a name inside objects/, without being written to
  // disk. That name appears in errors and in the cycle messages; the folder is where its bases are
  // looked up.
  bool Read(const std::string& text, std::vector<ObjectStatement>* statements, std::string* error) const {
    return ReadObjectStatements(text, "objects/derived.object.txt", folder.Path(), statements, error);
  }
  // Keeps the statement text and drops origin and line, so that a merged list can be compared with
  // plain strings.
  static std::vector<std::string> Texts(const std::vector<ObjectStatement>& statements) {
    std::vector<std::string> texts;
    for (const ObjectStatement& statement : statements) texts.push_back(statement.text);
    return texts;
  }

  ::test::TempFolder folder;
};

// Checks the order of the merged list as well as its contents, by comparing complete lists.
TEST_F(ObjectSourceBaseTest, ValueStatementsReplaceTheBasesAndListStatementsJoinTheirGroup) {
  Write("base.object.txt", kBase);
  struct Case {
    const char* derived;                 // after "based-on base.object.txt"
    std::vector<std::string> expected;  // the merged statements
  };
  // The first row adds nothing and gives the base's statements without the based-on line and the
  // comments. In the second, replacements take the place of the base's statement, and repeating
  // "record npc" does not double it. In the third, new goap-action and script-value lines go after
  // the last of their group, although the derived source writes them together, and an npc name the
  // base lacks joins the npc lines. In the fourth, a statement with no group in the base goes to
  // the end.
  const Case cases[] = {
      {"", {"id 10", "goap-keys 0 truth truth", "goap-action 0 1 kind 2", "goap-action 1 1 kind 3",
            "ai-controller abort-on-deactivate 1", "ai-controller script-value 5 7", "squad-component 1 1500 150 0 0 -1", "record npc", "npc alliance 2",
            "npc range 1500"}},
      {"id 11\ngoap-keys 0 truth truth truth\nnpc alliance 3\nai-controller abort-on-deactivate 0\nrecord npc\n"
       "squad-component 0 0 150 0 0 -1\n",
       {"id 11", "goap-keys 0 truth truth truth", "goap-action 0 1 kind 2", "goap-action 1 1 kind 3",
        "ai-controller abort-on-deactivate 0", "ai-controller script-value 5 7", "squad-component 0 0 150 0 0 -1", "record npc", "npc alliance 3",
        "npc range 1500"}},
      {"goap-action 2 1 kind 9\ngoap-action 3 1 kind 10\nai-controller script-value 6 8\nnpc speed-limit 4\n",
       {"id 10", "goap-keys 0 truth truth", "goap-action 0 1 kind 2", "goap-action 1 1 kind 3",
        "goap-action 2 1 kind 9", "goap-action 3 1 kind 10", "ai-controller abort-on-deactivate 1",
        "ai-controller script-value 5 7", "ai-controller script-value 6 8", "squad-component 1 1500 150 0 0 -1",
        "record npc", "npc alliance 2",
        "npc range 1500", "npc speed-limit 4"}},
      {"goap-fact 6 squad-follow\n",
       {"id 10", "goap-keys 0 truth truth", "goap-action 0 1 kind 2", "goap-action 1 1 kind 3",
        "ai-controller abort-on-deactivate 1", "ai-controller script-value 5 7", "squad-component 1 1500 150 0 0 -1", "record npc", "npc alliance 2",
        "npc range 1500", "goap-fact 6 squad-follow"}},
  };
  for (const Case& c : cases) {
    std::vector<ObjectStatement> statements;
    std::string error;
    // A comment line stands before based-on here, which is allowed: the rule that it comes first
    // counts statements, not lines.
    ASSERT_TRUE(Read(std::string("# derived\nbased-on base.object.txt\n") + c.derived, &statements, &error)) << error;
    EXPECT_EQ(Texts(statements), c.expected) << c.derived;
  }
}

// A three-step chain shows that the nearest source wins: the range comes from the middle source
// and the alliance from the derived one, both in the places the base gave them.
TEST_F(ObjectSourceBaseTest, EachStatementKeepsItsOriginForErrorsAndBasesChain) {
  Write("base.object.txt", kBase);
  Write("middle.object.txt", "based-on base.object.txt\nnpc range 900\ngoap-action 2 1 kind 9\n");
  std::vector<ObjectStatement> statements;
  std::string error;
  ASSERT_TRUE(Read("based-on middle.object.txt\n\nnpc alliance 3\n", &statements, &error)) << error;
  EXPECT_EQ(Texts(statements),
            (std::vector<std::string>{"id 10", "goap-keys 0 truth truth", "goap-action 0 1 kind 2",
                                      "goap-action 1 1 kind 3", "goap-action 2 1 kind 9",
                                      "ai-controller abort-on-deactivate 1", "ai-controller script-value 5 7",
                                      "squad-component 1 1500 150 0 0 -1", "record npc", "npc alliance 3",
                                      "npc range 900"}));
  EXPECT_EQ(statements[0].origin, "objects/base.object.txt");
  EXPECT_EQ(statements[0].line, 2u);
  EXPECT_EQ(statements[4].origin, "objects/middle.object.txt");
  EXPECT_EQ(statements[4].line, 3u);
  EXPECT_EQ(statements[9].origin, "objects/derived.object.txt");
  EXPECT_EQ(statements[9].line, 3u);

  // A bad line of the base is reported at its own place, not the derived source's.
  Write("broken.object.txt", "id 12\ngoap-keys 0 feeling\n");
  ObjectContents object;
  EXPECT_FALSE(ParseObjectSourceInFolder("based-on broken.object.txt\n", "objects/derived.object.txt", folder.Path(),
                                         &object, &error));
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // message begins with the given place.
  EXPECT_EQ(error.rfind("objects/broken.object.txt:2: ", 0), 0u) << error;
}

// Sets up real files for the rows below, so that a refusal comes from the rule under test and not
// from an absent file.
TEST_F(ObjectSourceBaseTest, RefusesACycleAMissingBaseAndABaseOutsideTheObjects) {
  Write("base.object.txt", kBase);
  Write("self.object.txt", "based-on self.object.txt\nid 3\n");
  Write("ping.object.txt", "based-on pong.object.txt\n");
  Write("pong.object.txt", "based-on ping.object.txt\n");
  // A folder with a valid source name passes the name check but cannot be read as a text file.
  std::filesystem::create_directories(Objects() / "folder.object.txt");
  // This base exists and has valid contents, one level above objects/. The row that names it is
  // therefore refused for its path alone.
  std::ofstream(std::filesystem::path(folder.Path()) / "outside.object.txt") << kBase;
  struct Case {
    const char* text;
    const char* error;  // the start of the expected error
  };
  // A cycle is reported at the based-on line that closes it, with the full chain: starting from
  // ping, the loop closes in pong. The following rows are names that are not a plain file name in
  // objects/: a parent path, an absolute path, a backslash, a drive prefix, a wrong ending and an
  // ending with nothing before it. The last rows have no name, two names, or a based-on after
  // another statement.
  const Case cases[] = {
      {"based-on missing.object.txt\n", "objects/derived.object.txt:1: cannot read the base objects/missing.object.txt"},
      {"based-on folder.object.txt\n", "objects/derived.object.txt:1: cannot read the base"},
      {"based-on self.object.txt\n",
       "objects/self.object.txt:1: based-on cycle: objects/derived.object.txt -> objects/self.object.txt -> "
       "objects/self.object.txt"},
      {"based-on ping.object.txt\n", "objects/pong.object.txt:1: based-on cycle: objects/derived.object.txt -> "
                                     "objects/ping.object.txt -> objects/pong.object.txt -> objects/ping.object.txt"},
      {"based-on ../outside.object.txt\n", "objects/derived.object.txt:1: expected based-on FILE.object.txt"},
      {"based-on /tmp/base.object.txt\n", "objects/derived.object.txt:1: expected based-on"},
      {"based-on objects\\base.object.txt\n", "objects/derived.object.txt:1: expected based-on"},
      {"based-on C:base.object.txt\n", "objects/derived.object.txt:1: expected based-on"},
      {"based-on base.txt\n", "objects/derived.object.txt:1: expected based-on"},
      {"based-on .object.txt\n", "objects/derived.object.txt:1: expected based-on"},
      {"based-on\n", "objects/derived.object.txt:1: expected based-on"},
      {"based-on base.object.txt base.object.txt\n", "objects/derived.object.txt:1: expected based-on"},
      {"id 3\nbased-on base.object.txt\n", "objects/derived.object.txt:2: based-on must be the first statement"},
      {"based-on base.object.txt\nbased-on base.object.txt\n",
       "objects/derived.object.txt:2: based-on must be the first statement"},
  };
  for (const Case& c : cases) {
    std::vector<ObjectStatement> statements;
    std::string error;
    EXPECT_FALSE(Read(c.text, &statements, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
  }
}

// The sample smuggler is the sentry but for its id, its alliance and its squad rows.
TEST(ObjectSourceBaseSampleTest, TheSmugglerIsTheSentryWithItsDifferences) {
  const std::string data = VALLORN_SOURCE_DATA_PATH;
  // A fatal assertion inside this function leaves the function, not the test that calls it. The
  // calls are therefore wrapped in ASSERT_NO_FATAL_FAILURE, which ends the test before a half-read
  // object is compared.
  const auto read = [&data](const std::string& file, ObjectContents* object) {
    std::ifstream in(data + "/objects/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(ParseObjectSourceInFolder(text.str(), "objects/" + file, data, object, &error)) << error;
    ASSERT_TRUE(object->npc.has_value() && object->aiController.has_value()) << file;
  };
  ObjectContents sentry;
  ObjectContents smuggler;
  ASSERT_NO_FATAL_FAILURE(read("sentry.object.txt", &sentry));
  ASSERT_NO_FATAL_FAILURE(read("smuggler.object.txt", &smuggler));
  EXPECT_EQ(sentry.objectId, 64u);
  EXPECT_EQ(smuggler.objectId, 85u);
  EXPECT_EQ(smuggler.flags1, sentry.flags1);
  EXPECT_EQ(smuggler.objectType, sentry.objectType);
  const GoapDomainSource& sentryDomain = sentry.aiController->settings.domain;
  const GoapDomainSource& smugglerDomain = smuggler.aiController->settings.domain;
  // The key types come from one line that the derived source replaces as a whole. If it were added
  // to the base's, the count would be the sum of both lines, not two more than the sentry's.
  EXPECT_EQ(smugglerDomain.keyTypes.size(), sentryDomain.keyTypes.size() + 2) << "the keys line replaced, not added";
  EXPECT_EQ(smugglerDomain.actions.size(), sentryDomain.actions.size() + 2);
  EXPECT_EQ(smugglerDomain.goals.size(), sentryDomain.goals.size() + 2);
  // The NPC definitions differ in three words only: the alliance, 2 for the watch and 3; the
  // attack range, the bow's reach and the smuggler's charge; and the ranged flags, the
  // smuggler's without the bow's fire mode (bit 1).
  constexpr float kBowReach = 1400.0f, kChargeReach = 600.0f;
  // With equal sizes, and a lookup below that throws for an absent offset, the two definitions
  // must hold values at the same offsets.
  ASSERT_EQ(smuggler.npc->words.size(), sentry.npc->words.size());
  int differing = 0;
  for (const auto& [offset, word] : sentry.npc->words) {
    const uint32_t other = smuggler.npc->words.at(offset);
    if (other == word) continue;
    ++differing;
    // The attack range is recognised by its offset and tested first. Of the other differences, a
    // sentry value of 2 is taken to be the alliance, and what remains must be the ranged flags.
    if (offset == offsetof(::NpcData, attackRangeBase)) {
      EXPECT_EQ(std::bit_cast<float>(word), kBowReach);
      EXPECT_EQ(std::bit_cast<float>(other), kChargeReach) << "the attack range";
    } else if (word == 2u) {
      EXPECT_EQ(other, 3u) << "the alliance";
    } else {
      // Clearing bit 1 has to give the smuggler's word exactly, for example 3 becoming 1, so a
      // change in another bit of the flags fails too.
      EXPECT_EQ(other, word & ~2u) << "the ranged flags";
    }
  }
  // The loop checks differences it meets but would pass if there were none. The count makes sure
  // that three were found.
  EXPECT_EQ(differing, 3);
  EXPECT_EQ(smuggler.npc->meleeMoves.size(), sentry.npc->meleeMoves.size());
}

}  // namespace
}  // namespace packer
