/*
 * Checks how entries are created, updated, replaced and deleted over HTTP, and how an entity keeps
 * its properties. SetUp opens a service and installs a write context, from which the entries take
 * the request manager and the notice queue. A write changes the entry's state at once; the answer
 * then sets the final state, may bring a new tag or content, and reaches the listener through the
 * queue. Most tests script the fake's answer first, start the write, wait with Hear and then look
 * at both the entry and the request that was sent.
 */
#include "online/feldra/odata/ZEntity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "online/feldra/net/ZHttpRequestErrors.h"
#include "online/feldra/odata/ZProperty.h"
#include "tests/online/feldra/service/Recorders.h"
#include "tests/online/feldra/service/ServiceFixture.h"

namespace {

using feldra_test::JsonAnswer;
using feldra_test::LoopbackDataService;
using Feldra::ZAtomEntry;
using Feldra::ZEntity;
using Feldra::ZRequestStatus;

// Holds two properties where a new player has seven, so the property count shows whether the
// entity took over the answer.
const std::string kCreated = R"json({"d":{"__metadata":{"uri":"Players('x')","etag":"W/\"2\""},"s_PlayerID":"x","i32_Level":1}})json";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
/// A head that announces no body: no length, or a length of 0.
bool AnnouncesNoBody(const std::string& head) { return !Has(head, "Content-Length:") || Has(head, "Content-Length:0\r"); }

/// Writes of entries of an opened data service, through the fixture's request manager.
class ZEntityWriteTest : public feldra_test::ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    // Needs the request manager that the base SetUp has just made, and is reset in TearDown before
    // the base destroys it.
    context_.emplace(Feldra::ZEntryWriteContext{&*requests_, &notices_});
    service_ = Feldra::New<Feldra::ZDataService>(Root(), Environment());
    feldra_test::PathRecorder opener;
    service_->Open(opener.Listener());
    // Opening uses the same request manager as the writes, so it is finished here and the tests
    // begin with a ready service.
    ASSERT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
    ASSERT_EQ(service_->GetState(), Feldra::ZDataService::kReady);
  }
  void TearDown() override {
    // The entity came from the service, so it goes first. A test that deletes it earlier sets
    // entity_ to null, which keeps it from being freed twice here.
    Feldra::Delete(entity_);
    Feldra::Delete(service_);
    context_.reset();
    ServiceFixture::TearDown();
  }
  /// A player the service knows as Players('x'), with the tag given (none when empty).
  ZEntity& Player(const char* tag) {
    // Overwrites entity_ without deleting what it held, so a loop has to delete the former player
    // first, or the allocator check at teardown finds its blocks.
    entity_ = service_->NewEntity("Players");
    entity_->SetUri("Players('x')");
    entity_->SetEntityTag(tag);
    return *entity_;
  }
  /// Runs until the recorder heard `count` completions.
  bool Hear(const feldra_test::CacheRecorder& heard, size_t count = 1) {
    // The count is a total since the recorder was made, not a number of further completions.
    return RunUntil([&] { return heard.heard.size() >= count; });
  }

  std::optional<Feldra::ScopedEntryWriteContext> context_;
  Feldra::ZDataService* service_ = nullptr;
  ZEntity* entity_ = nullptr;
};

TEST_F(ZEntityWriteTest, ANewEntityHasItsTypesPropertiesAndACreateTakesTheServicesCopy) {
  EXPECT_EQ(service_->NewEntity("Nowhere"), nullptr);
  entity_ = service_->NewEntity("Players");
  ASSERT_NE(entity_, nullptr);
  // A new entity has the address of its set, which is where the create is posted. Its own address,
  // Players('x'), comes with the answer.
  EXPECT_EQ(feldra_test::Text(entity_->GetUrlText()), fake_.RootUrl() + "Players");
  EXPECT_EQ(entity_->GetPropertyCount(), 7u);
  const Feldra::ZProperty* options = entity_->FindProperty("c_Options");
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(options->GetChildren().Count(), 2u) << "a complex property gets its type's members";
  EXPECT_EQ(feldra_test::Text(options->GetChildren()[0]->GetName()), "b_Subtitles");
  entity_->FindProperty("S_PLAYERID")->SetString("x");  // names match ignoring case
  fake_.Script("Players", JsonAnswer(201, kCreated, "ETag: W/\"2\"\r\n"));
  feldra_test::CacheRecorder heard;
  // Filled in as well as the listener's status, so it has to stay alive until the write has
  // completed.
  ZRequestStatus out;
  ASSERT_TRUE(entity_->Create(heard.Listener(), &out));
  // The state changes inside Create, before the loop has taken a step.
  EXPECT_EQ(entity_->GetState(), ZAtomEntry::kCreating);
  ASSERT_TRUE(Hear(heard));
  EXPECT_EQ(heard.heard[0].httpStatus, 201);
  EXPECT_EQ(heard.heard[0].result, 0);
  EXPECT_EQ(heard.heard[0].url, fake_.RootUrl() + "Players");
  EXPECT_EQ(out.httpStatus, 201);
  EXPECT_EQ(entity_->GetState(), ZAtomEntry::kIdle);
  EXPECT_EQ(feldra_test::Text(entity_->GetUri()), "Players('x')");
  EXPECT_EQ(feldra_test::Text(entity_->GetEntityTag()), "W/\"2\"");
  EXPECT_EQ(entity_->GetPropertyCount(), 2u) << "the service's copy replaced the local one";
  const auto sent = fake_.RequestsTo("Players");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_TRUE(Has(sent[0].head, "Content-Type:application/json"));
  EXPECT_FALSE(Has(sent[0].head, "If-Match"));
  EXPECT_TRUE(Has(sent[0].body, "\"s_PlayerID\":\"x\""));
  EXPECT_TRUE(Has(sent[0].body, "__metadata"));
}

// An update carries the changed properties alone, sent as POST with a MERGE header. A replace
// carries the whole entity with its metadata, and a delete has no body. If-Match appears when the
// entity has a tag; in the JSON body the quotes of that tag are escaped.
TEST_F(ZEntityWriteTest, EachWriteSendsItsMethodHeadersAndBody) {
  struct Case {
    const char* name;
    const char* tag;
    int write;  // 0 update, 1 replace, 2 delete
    const char* method;
    std::vector<std::string> inHead;
    std::vector<std::string> notInHead;
    std::vector<std::string> inBody;
    std::vector<std::string> notInBody;
  };
  const Case cases[] = {
      {"update with a weak tag", "W/\"x\"", 0, "POST", {"X-HTTP-Method:MERGE", "If-Match:W/\"x\""}, {}, {"i32_Level"}, {"__metadata", "s_PlayerID"}},
      {"update without tag", "", 0, "POST", {"X-HTTP-Method:MERGE"}, {"If-Match"}, {"i32_Level"}, {}},
      {"replace with a weak tag", "W/\"x\"", 1, "PUT", {"X-HTTP-Method-Override:PUT", "If-Match:W/\"x\""}, {}, {"__metadata", "W/\\\"x\\\"", "s_PlayerID"}, {}},
      {"delete with a tag", "\"7\"", 2, "DELETE", {"X-HTTP-Method-Override:DELETE", "If-Match:\"7\""}, {"Content-Type"}, {}, {"{"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.Script("Players('x')", JsonAnswer(204, ""));
    ZEntity& player = Player(c.tag);
    feldra_test::CacheRecorder heard;
    // Holds pointers to the player's own properties, so the list is of use only while the player
    // lives. Update alone reads it.
    Feldra::TList<Feldra::ZProperty*> changed;
    changed.Add(player.FindProperty("i32_Level"));
    const bool started = c.write == 0 ? player.Update(changed, heard.Listener())
                         : c.write == 1 ? player.Replace(heard.Listener())
                                        : player.Delete(heard.Listener());
    ASSERT_TRUE(started);
    // Update and replace share one state; they differ in what they send.
    EXPECT_EQ(player.GetState(), c.write == 2 ? ZAtomEntry::kDeleting : ZAtomEntry::kUpdating);
    ASSERT_TRUE(Hear(heard));
    EXPECT_EQ(heard.heard[0].httpStatus, 204);
    EXPECT_EQ(player.GetState(), ZAtomEntry::kIdle);
    const auto sent = fake_.RequestsTo("Players('x')");
    ASSERT_FALSE(sent.empty());
    // The fake keeps the requests of the earlier cases to this path, so the last one belongs to
    // this case.
    EXPECT_EQ(sent.back().method, c.method);
    for (const std::string& part : c.inHead) EXPECT_TRUE(Has(sent.back().head, part)) << part;
    for (const std::string& part : c.notInHead) EXPECT_FALSE(Has(sent.back().head, part)) << part;
    for (const std::string& part : c.inBody) EXPECT_TRUE(Has(sent.back().body, part)) << part;
    for (const std::string& part : c.notInBody) EXPECT_FALSE(Has(sent.back().body, part)) << part;
    if (c.write == 2) {
      EXPECT_TRUE(AnnouncesNoBody(sent.back().head));
    }
    // Deleted and set to null in each round, because Player makes a new entity for the next case.
    Feldra::Delete(entity_);
    entity_ = nullptr;
  }
}

// Every answer offers the tag W/"9" to an entity holding W/"1", so the write and the status decide
// alone. The same 204 is treated in two ways: an update keeps the old tag, a replace takes the new
// one.
TEST_F(ZEntityWriteTest, TheEntityTagIsTakenFromTheAnswerOnlyWhereTheStatusSaysSo) {
  struct Case {
    const char* name;
    bool update;
    int status;
    const char* tagAfter;
  };
  const Case cases[] = {
      {"update answered 204 keeps the tag", true, 204, "W/\"1\""},
      {"update answered 201 takes the new one", true, 201, "W/\"9\""},
      {"replace answered 204 takes the new one", false, 204, "W/\"9\""},
      {"replace answered 200 keeps the tag", false, 200, "W/\"1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.Script("Players('x')", JsonAnswer(c.status, "", "ETag: W/\"9\"\r\n"));
    ZEntity& player = Player("W/\"1\"");
    feldra_test::CacheRecorder heard;
    Feldra::TList<Feldra::ZProperty*> changed;
    changed.Add(player.FindProperty("s_Name"));
    ASSERT_TRUE(c.update ? player.Update(changed, heard.Listener()) : player.Replace(heard.Listener()));
    ASSERT_TRUE(Hear(heard));
    EXPECT_EQ(feldra_test::Text(player.GetEntityTag()), c.tagAfter);
    Feldra::Delete(entity_);
    entity_ = nullptr;
  }
}

// Covers an entity without properties and a plain entry, neither of which has anything to
// serialize. Both post to the same path and share one recorder, so the test waits for two
// completions and does not depend on their order.
TEST_F(ZEntityWriteTest, AnEntryWithNothingToWriteIsCreatedWithoutABody) {
  fake_.Script("Players", JsonAnswer(201, ""));
  ZEntity empty(nullptr, (fake_.RootUrl() + "Players").c_str());
  ZAtomEntry bare((fake_.RootUrl() + "Players").c_str());
  feldra_test::CacheRecorder heard;
  ASSERT_TRUE(empty.Create(heard.Listener()));
  ASSERT_TRUE(bare.Create(heard.Listener()));
  ASSERT_TRUE(Hear(heard, 2));
  const auto sent = fake_.RequestsTo("Players");
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& request : sent) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(AnnouncesNoBody(request.head)) << request.head;
    EXPECT_TRUE(request.body.empty());
  }
  EXPECT_EQ(empty.GetState(), ZAtomEntry::kIdle);
  EXPECT_EQ(bare.GetState(), ZAtomEntry::kIdle);
}

TEST_F(ZEntityWriteTest, ACancelledWriteCallsNoListenerAndAWriteOverAnotherCancelsItAudibly) {
  // The answers are used in order: silence for the first delete, silence for the replace, and 204
  // for the last delete.
  fake_.Script("Players('x')", {LoopbackDataService::kStaySilentAnswer, LoopbackDataService::kStaySilentAnswer, JsonAnswer(204, "")});
  ZEntity& player = Player("");
  feldra_test::CacheRecorder first;
  ASSERT_TRUE(player.Delete(first.Listener()));
  // Lets the delete reach the fake before it is cancelled, so that it uses up the first silent
  // answer and leaves the second for the replace.
  ASSERT_TRUE(RunUntil([&] { return fake_.RequestsTo("Players('x')").size() == 1; }));
  player.CancelRequest();
  EXPECT_EQ(player.GetState(), ZAtomEntry::kIdle);
  EXPECT_FALSE(player.IsWriting());
  // The state was reset inside CancelRequest; these passes show that no notice follows later.
  RunBriefly();
  EXPECT_TRUE(first.heard.empty()) << "a cancel calls no listener";

  feldra_test::CacheRecorder earlier;
  feldra_test::CacheRecorder later;
  ASSERT_TRUE(player.Replace(earlier.Listener()));
  ASSERT_TRUE(RunUntil([&] { return fake_.RequestsTo("Players('x')").size() == 2; }));
  // Starting a write while the replace is still open cancels it. Unlike CancelRequest, this tells
  // the earlier caller, with kCancelled and kRequestAborted.
  ASSERT_TRUE(player.Delete(later.Listener()));
  ASSERT_TRUE(Hear(later));
  ASSERT_EQ(earlier.heard.size(), 1u) << "the earlier write's caller hears it was cancelled";
  EXPECT_EQ(earlier.heard[0].state, ZRequestStatus::kCancelled);
  EXPECT_EQ(earlier.heard[0].result, Feldra::kRequestAborted);
  EXPECT_EQ(later.heard[0].httpStatus, 204);
  EXPECT_EQ(player.GetState(), ZAtomEntry::kIdle);
}

// The listener is called and out is filled just as on success, so a caller has to look at the
// result. The state ends as kNew and not kIdle, even though this entity had a uri and a tag.
TEST_F(ZEntityWriteTest, AFailedWriteStillCompletesAndLeavesStateNew) {
  ZEntity& player = Player("W/\"1\"");
  player.SetUri("Gone('x')");  // the fake answers an unknown path 404
  feldra_test::CacheRecorder heard;
  ZRequestStatus out;
  ASSERT_TRUE(player.Delete(heard.Listener(), &out));
  ASSERT_TRUE(Hear(heard));
  EXPECT_EQ(heard.heard[0].httpStatus, 404);
  EXPECT_EQ(heard.heard[0].result, Feldra::kRequestStatus);
  EXPECT_EQ(out.httpStatus, 404);
  EXPECT_EQ(out.result, Feldra::kRequestStatus);
  EXPECT_EQ(player.GetState(), ZAtomEntry::kNew);
}

// A name needs a type prefix such as s_ or i32_, and case does not set two names apart. A refused
// name gives null and adds nothing, so the five further tries after s_Name leave two properties.
TEST_F(ZEntityWriteTest, PropertiesAreAddedOnceByPrefixedNameAndRemovedByName) {
  ZEntity entity(nullptr, (fake_.RootUrl() + "Players").c_str());
  Feldra::ZProperty* name = entity.AddProperty("s_Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(entity.AddProperty("s_Name"), nullptr) << "twice";
  EXPECT_EQ(entity.AddProperty("S_NAME"), nullptr) << "names match ignoring case";
  EXPECT_EQ(entity.AddProperty("Name"), nullptr) << "no type prefix";
  EXPECT_EQ(entity.AddProperty(Feldra::ZString()), nullptr);
  EXPECT_NE(entity.AddProperty("i32_Level"), nullptr);
  EXPECT_EQ(entity.GetPropertyCount(), 2u);
  EXPECT_EQ(entity.GetPropertyAt(0), name);
  // With two properties the valid indexes are 0 and 1; one past the end gives null.
  EXPECT_EQ(entity.GetPropertyAt(2), nullptr);
  EXPECT_EQ(entity.FindProperty(Feldra::ZString()), nullptr);
  EXPECT_TRUE(entity.RemoveProperty("s_name"));
  // The property is already gone, so a second removal reports false and the count stays at one.
  EXPECT_FALSE(entity.RemoveProperty("s_Name"));
  EXPECT_EQ(entity.GetPropertyCount(), 1u);
  entity.ClearProperties();
  EXPECT_EQ(entity.GetPropertyCount(), 0u);
}

}  // namespace
