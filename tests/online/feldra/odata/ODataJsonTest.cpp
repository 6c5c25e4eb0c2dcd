/*
 * Turns JSON answers into entities, feeds, properties and operation results, writes entities and
 * properties back out, and checks both directions. Incoming text is parsed, and ReadAnswer or
 * ReadMember fills the object from the document; outgoing data goes through WriteJson into a JSON
 * object, which is then printed. The installed metadata supplies the declared types, and without a
 * declaration a property takes its type from its name. Failures show in the thread's error record,
 * which outlives the object that caused them, so loops over bad inputs clear it before each case.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/JsonTextWriter.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZEntityFeed.h"
#include "online/feldra/odata/ZMetadataTypes.h"
#include "online/feldra/odata/ZNavigationLink.h"
#include "online/feldra/odata/ZProperty.h"
#include "online/feldra/odata/ZServiceOperationResult.h"
#include "tests/online/feldra/odata/ODataFixtures.h"

namespace {

using Feldra::ZEntity;
using Feldra::ZJsonObject;
using Feldra::ZJsonValue;
using Feldra::ZProperty;
using Feldra::ZString;
using feldra_test::ParsedJson;
using feldra_test::Printed;
using feldra_test::Text;

constexpr const char* kPlayerUrl = "https://h:443/svc/Players('x')";

int32_t LastError() { return Feldra::ZErrorContext::Get().GetLastError().code; }

class ODataJson : public feldra_test::ODataTest {
 protected:
  const Feldra::ZMetadataEntityType* PlayerType() { return fixture->metadata.FindEntityType("Game.Player"); }
  // The entity read from the body, of the player type.
  ZEntity* ReadPlayer(const std::string& body) {
    // The parsed document ends with this function, so the entity must not be left pointing into
    // it. The result of ReadAnswer is dropped here; tests look at IsValid and the error record
    // instead. The caller has to give the entity back with Feldra::Delete.
    ParsedJson json(body);
    auto* entity = Feldra::New<ZEntity>(PlayerType(), kPlayerUrl);
    Feldra::ReadAnswer(*entity, json.document);
    return entity;
  }
  // The property of the name read from the bare or quoted JSON value.
  std::string ReadValue(const char* name, const std::string& json) {
    // ReadMember takes a parsed value, so the fragment is wrapped in an object with the single
    // member v. The property's type follows from its own name, as in d_When, and not from v.
    ParsedJson parsed(std::string("{\"v\": ") + json + "}");
    ZProperty property(name, "");
    property.ReadMember("v", *parsed.document.Get("v"));
    return Text(property.GetValueText());
  }
  void TearDown() override {
    // The metadata holds counted blocks, so it has to go before the base class checks that none
    // are left. That is why the fixture is an optional: a plain member would still be alive during
    // the count.
    fixture.reset();
    ODataTest::TearDown();
  }

  std::optional<feldra_test::FixtureMetadata> fixture{std::in_place};
};

// An object of the members, each a text value quoted or bare.
struct Members {
  Members(std::initializer_list<std::tuple<const char*, const char*, bool>> members) {
    // The object takes over each value: nothing here deletes them, and the block count still has
    // to reach zero.
    for (const auto& [name, text, quoted] : members) object.Set(name, Feldra::New<ZJsonValue>(ZString(text), quoted));
  }
  ZJsonObject object;
};

TEST_F(ODataJson, ObjectsPrintCompactWithTheMetadataFirst) {
  Members plain({{"s_Name", "x", true}, {"i32_Level", "5", false}});
  const std::string text = Printed(plain.object);
  EXPECT_TRUE(text == R"({"s_Name":"x","i32_Level":5})" || text == R"({"i32_Level":5,"s_Name":"x"})") << text;

  Members withMetadata({{"a", "1", false}, {"zz", "2", false}});
  auto* metadata = Feldra::New<ZJsonObject>();
  metadata->Set("type", Feldra::New<ZJsonValue>(ZString("Game.Player"), true));
  withMetadata.object.Set("__metadata", Feldra::New<ZJsonValue>(metadata));
  const std::string printed = Printed(withMetadata.object);
  // Set last, yet it must print first. rfind from position 0 tests the start of the text, leaving
  // the order of a and zz open.
  EXPECT_EQ(printed.rfind(R"({"__metadata":{"type":"Game.Player"},)", 0), 0u) << printed;

  ZJsonObject empty;
  bool ok = false;
  // At the top level an object without members prints nothing and counts as success; nested in an
  // array it prints as {}, as the next test shows.
  EXPECT_EQ(Printed(empty, &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_FALSE(Feldra::WriteJsonText(nullptr, plain.object));
}

TEST_F(ODataJson, ArraysNestedObjectsAndNullMembersPrintAsJson) {
  ZJsonObject object;
  auto* array = Feldra::New<ZJsonValue>();
  array->AddItem(Feldra::New<ZJsonValue>(ZString("1"), false));
  array->AddItem(Feldra::New<ZJsonValue>(ZString("b"), true));
  array->AddItem(Feldra::New<ZJsonValue>(Feldra::New<ZJsonObject>()));
  object.Set("list", array);
  // A member set to a null pointer is still a member and prints as null instead of being left out.
  object.Set("nothing", nullptr);
  const std::string text = Printed(object);
  EXPECT_NE(text.find(R"("list":[1,"b",{}])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("nothing":null)"), std::string::npos) << text;
}

TEST_F(ODataJson, AnObjectValueWithoutObjectFailsAndKeepsWhatWasPrinted) {
  ZJsonObject object;
  auto* broken = Feldra::New<ZJsonValue>();
  // The kind says object but no object is attached, which the writer must report rather than
  // follow.
  broken->kind = ZJsonValue::kObject;
  object.Set("broken", broken);
  bool ok = true;
  const std::string text = Printed(object, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(LastError(), Feldra::kResultSerializationFailed);
  // Output is not rolled back: the opening brace and the name were written before the value
  // failed, so a caller must check the result before using the text.
  EXPECT_EQ(text, R"({"broken")");
}

TEST_F(ODataJson, TextsAreEscapedAndBareValuesAreBareOnlyWhenTheyAreJson) {
  Members members({{"na\"me", "a\"b\\c\nd", true},
                   {"word", "abc", false},
                   {"flag", "true", false},
                   {"number", "-1.5e3", false},
                   {"almost", "01", false},
                   {"key", "5,\"x\":6", false}});
  // Parsing the output again proves the escaping. Written bare, the text 5,"x":6 would add a
  // member x and the count would be 7 instead of 6.
  const std::string text = Printed(members.object);
  ParsedJson back(text);
  ASSERT_TRUE(back.document.ok) << text;
  EXPECT_EQ(back.document.Count(), 6u) << text;  // nothing inside a text became a member
  const ZJsonValue* quoted = back.document.Get("na\"me");
  ASSERT_NE(quoted, nullptr) << text;
  EXPECT_EQ(Text(quoted->text), "a\"b\\c\nd");
  // A value marked bare stays bare when it is a JSON literal: true and -1.5e3 do, while abc and
  // 01, a number with a leading zero, get quotes.
  const struct {
    const char* name;
    bool quoted;
  } kinds[] = {{"word", true}, {"flag", false}, {"number", false}, {"almost", true}, {"key", true}};
  for (const auto& k : kinds) EXPECT_EQ(back.document.Get(k.name)->quoted, k.quoted) << k.name << " in " << text;
}

TEST_F(ODataJson, AnEntityWithoutTagTypeOrUriWritesNoMetadata) {
  ZEntity bare(nullptr, kPlayerUrl);
  ZJsonObject empty;
  EXPECT_TRUE(bare.WriteJson(empty, 0));
  EXPECT_EQ(Printed(empty), "");

  auto* name = Feldra::New<ZProperty>("s_Name", bare.GetServiceRoot());
  name->SetString("bob");
  bare.AppendProperty(name);
  ZJsonObject body;
  EXPECT_TRUE(bare.WriteJson(body, 0));
  EXPECT_EQ(Printed(body), R"({"s_Name":"bob"})");
}

TEST_F(ODataJson, AnEntityTagWithQuotesReadsBackUnchanged) {
  ZEntity entity(PlayerType(), kPlayerUrl);
  entity.SetEntityTag("W/\"datetime'2013-05-14T01%3A01%3A01'\"");
  entity.SetUri("https://h/svc/Players('x')");
  ZJsonObject body;
  ASSERT_TRUE(entity.WriteJson(body, 0));
  const std::string text = Printed(body);
  EXPECT_EQ(text.rfind(R"({"__metadata":{)", 0), 0u) << text;
  EXPECT_NE(text.find(R"("type":"Game.Player")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("etag":"W/\"datetime'2013-05-14T01%3A01%3A01'\"")"), std::string::npos) << text;

  ZEntity* back = ReadPlayer(text);
  EXPECT_TRUE(back->IsValid());
  EXPECT_EQ(Text(back->GetEntityTag()), Text(entity.GetEntityTag()));
  EXPECT_EQ(Text(back->GetUri()), "https://h/svc/Players('x')");
  Feldra::Delete(back);
  // A tag whose quotes still carry the service's backslashes loses them.
  ZEntity* escaped = ReadPlayer(R"({"__metadata": {"etag": "W/\\\"1\\\""}})");
  // Two layers of escaping: JSON decoding turns \\\" into \", and the reader then removes the
  // remaining backslash, giving W/"1".
  EXPECT_EQ(Text(escaped->GetEntityTag()), "W/\"1\"");
  Feldra::Delete(escaped);
}

TEST_F(ODataJson, DatesTravelAsMillisecondsSince1970) {
  // JSON reads \/ as a plain slash, so the first text holds no backslash after parsing, while the
  // second still has two. Both are accepted. 1000 milliseconds are one second; the offset +0060
  // does not shift the result, and -86400000 is exactly one day before 1970.
  EXPECT_EQ(ReadValue("d_When", R"("\/Date(1000)\/")"), "1970-01-01T00:00:01");
  EXPECT_EQ(ReadValue("d_When", R"("\\/Date(1000)\\/")"), "1970-01-01T00:00:01");
  EXPECT_EQ(ReadValue("d_When", R"("/Date(1000+0060)/")"), "1970-01-01T00:00:01");
  EXPECT_EQ(ReadValue("d_When", R"("/Date(-86400000)/")"), "1969-12-31T00:00:00");
  EXPECT_EQ(LastError(), Feldra::kResultOk);
  // In turn: no Date form at all, no opening parenthesis, no ending, a number beyond 64 bits, and
  // 253402300800000, which is the first millisecond of the year 10000.
  const char* malformed[] = {R"("2013-05-14T01:01:01")", R"("/Date1000)/")", R"("/Date(1000")",
                             R"("/Date(99999999999999999999)/")", R"("/Date(253402300800000)/")"};
  for (const char* text : malformed) {
    Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultOk);
    // Cuts off the JSON quotes; these texts hold no escapes, so the rest equals the parsed value
    // that a failed read has to keep.
    const std::string raw = std::string(text).substr(1, std::string(text).size() - 2);
    EXPECT_EQ(ReadValue("d_When", text), raw);
    EXPECT_EQ(LastError(), Feldra::kResultParsingFailed) << text;
  }
  Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultOk);

  ZProperty when("d_When", "");
  ASSERT_TRUE(when.SetDateTime(Feldra::ZDateTime(1970, 1, 1, 1)));
  ZJsonObject owner;
  ASSERT_TRUE(when.WriteJson(owner, 0));
  EXPECT_EQ(Printed(owner), R"({"d_When":"\/Date(1000)\/"})");
  ParsedJson back(Printed(owner));
  ZProperty read("d_When", "");
  read.ReadMember("d_When", *back.document.Get("d_When"));
  EXPECT_EQ(Text(read.GetValueText()), "1970-01-01T00:00:01");
}

TEST_F(ODataJson, EachTypeHasItsWireForm) {
  // Price and Ratio carry no type prefix, so their types come from these records; the other rows
  // rely on the name.
  const Feldra::ZMetadataProperty decimal("Price", Feldra::kEdmDecimal, "Edm.Decimal", false);
  const Feldra::ZMetadataProperty single("Ratio", Feldra::kEdmSingle, "Edm.Single", false);
  // The stored text is the bare value: suffixes and the quoted prefixes are taken off on reading
  // and put back on writing. What goes out can differ from what came in: M returns as m, the bare
  // i8_A and f_A values return quoted, and a string holding null returns as a bare null.
  const struct {
    const Feldra::ZMetadataProperty* record;
    const char* name;
    const char* wire;     // the JSON value read
    const char* stored;   // the stored text
    const char* written;  // the member written back
  } cases[] = {
      {&decimal, nullptr, R"("12.5M")", "12.5", R"("Price":"12.5m")"},
      {&decimal, nullptr, R"("12.5m")", "12.5", R"("Price":"12.5m")"},
      {&single, nullptr, R"("0.5f")", "0.5", R"("Ratio":"0.5f")"},
      {nullptr, "g_Id", R"("guid'0f'")", "0f", R"("g_Id":"guid'0f'")"},
      {nullptr, "t_At", R"("time'01:02:03'")", "01:02:03", R"("t_At":"time'01:02:03'")"},
      {nullptr, "dto_At", R"("datetimeoffset'2013-05-14T01:01:01Z'")", "2013-05-14T01:01:01Z",
       R"("dto_At":"datetimeoffset'2013-05-14T01:01:01Z'")"},
      {nullptr, "dto_At", R"("datetimeoffset'")", "", R"("dto_At":"datetimeoffset''")"},
      {nullptr, "i32_A", "12", "12", R"("i32_A":12)"},
      {nullptr, "i16_A", "12", "12", R"("i16_A":12)"},
      {nullptr, "b_A", "true", "true", R"("b_A":true)"},
      {nullptr, "i64_A", R"("12")", "12", R"("i64_A":"12")"},
      {nullptr, "i8_A", "12", "12", R"("i8_A":"12")"},
      {nullptr, "f_A", "1.5", "1.5", R"("f_A":"1.5")"},
      {nullptr, "s_A", R"("null")", "null", R"("s_A":null)"},
      {nullptr, "s_A", "null", "null", R"("s_A":null)"},
      {nullptr, "x_A", R"("word")", "word", R"("x_A":"word")"},  // bare, but no JSON number
  };
  for (const auto& c : cases) {
    ParsedJson parsed(std::string("{\"v\": ") + c.wire + "}");
    ZProperty property = c.record ? ZProperty(*c.record, "") : ZProperty(c.name, "");
    property.ReadMember("v", *parsed.document.Get("v"));
    EXPECT_EQ(LastError(), Feldra::kResultOk) << c.wire;
    EXPECT_EQ(Text(property.GetValueText()), c.stored) << c.wire;
    ZJsonObject owner;
    ASSERT_TRUE(property.WriteJson(owner, 0));
    EXPECT_EQ(Printed(owner), std::string("{") + c.written + "}") << c.wire;
  }
  // Without the suffix or prefix of its type a value is refused, even where the number itself
  // would parse.
  const struct {
    const Feldra::ZMetadataProperty* record;
    const char* name;
    const char* wire;
  } refused[] = {{&decimal, nullptr, R"("12.5")"}, {&single, nullptr, R"("0.5")"}, {nullptr, "g_Id", R"("0f")"},
                 {nullptr, "t_At", R"("01:02:03")"}, {nullptr, "dto_At", R"("2013")"}};
  for (const auto& c : refused) {
    Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultOk);
    ParsedJson parsed(std::string("{\"v\": ") + c.wire + "}");
    ZProperty property = c.record ? ZProperty(*c.record, "") : ZProperty(c.name, "");
    property.ReadMember("v", *parsed.document.Get("v"));
    EXPECT_EQ(LastError(), Feldra::kResultParsingFailed) << c.wire;
    EXPECT_EQ("\"" + Text(property.GetValueText()) + "\"", c.wire);  // the raw text kept
  }
}

TEST_F(ODataJson, ComplexValuesReadTheirKnownMembersAndWriteTheirType) {
  ZEntity* player = ReadPlayer(R"({"d": {"c_Options": {"__metadata": {"type": "Game.Options"},
    "b_Subtitles": true, "i32_Volume": 7, "s_Undeclared": "x"}}})");
  EXPECT_TRUE(player->IsValid());
  const ZProperty* options = player->FindProperty("c_Options");
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(options->GetChildren().Count(), 2u);  // the member the type lacks is no part of it
  ZJsonObject body;
  ASSERT_TRUE(player->WriteJson(body, 0));
  const std::string text = Printed(body);
  EXPECT_NE(text.find(R"("c_Options":{"__metadata":{"type":"Game.Options"},)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("i32_Volume":7)"), std::string::npos) << text;
  Feldra::Delete(player);

  // A type the metadata does not know takes its members by their names.
  ParsedJson unknown(R"({"v": {"__metadata": {"type": "Game.Other"}, "i32_A": 1, "q": "x"}})");
  ZProperty loose("c_Loose", "");
  loose.ReadMember("v", *unknown.document.Get("v"));
  // With no declaration to filter by, both members are kept, even q with its unprefixed name.
  ASSERT_EQ(loose.GetChildren().Count(), 2u);
  ZJsonObject owner;
  ASSERT_TRUE(loose.WriteJson(owner, 0));
  // The type that was read is not written back: the name is built from the property, c_Loose plus
  // _complex.
  EXPECT_EQ(Printed(owner).rfind(R"({"c_Loose":{"__metadata":{"type":"c_Loose_complex"},)", 0), 0u) << Printed(owner);
  EXPECT_EQ(LastError(), Feldra::kResultOk);

  // A complex value has to name its type; unlike an unknown type, a missing one is an error and no
  // member is read.
  ParsedJson untyped(R"({"v": {"i32_A": 1}})");
  ZProperty refused("c_Refused", "");
  refused.ReadMember("v", *untyped.document.Get("v"));
  EXPECT_EQ(LastError(), Feldra::kResultParsingFailed);
  EXPECT_EQ(refused.GetChildren().Count(), 0u);
}

TEST_F(ODataJson, AnEntityReadsItsMetadataLinksAndProperties) {
  // The json delimiter is needed because Players('x') is followed by a quote, and that pair would
  // close a plain raw string there. Both d and results are unwrapped before the members are read.
  ZEntity* player = ReadPlayer(R"json({"d": {"results": {
    "__metadata": {"uri": "https://h/svc/Players('x')", "type": "Game.Player", "etag": "7"},
    "__count": "3",
    "s_Name": "bob", "i32_Level": 4, "i32_Level": 5, "extra_Thing": "kept", "i32_Free": 9,
    "Friends": {"__deferred": {"uri": "https://h/svc/Players('x')/Friends"}},
    "Profile": {"__deferred": "no object"},
    "Unknown": {"__deferred": {"uri": "https://h/svc/Players('x')/Unknown"}},
    "Elsewhere": {"__deferred": {"uri": "https://other/Friends"}}}}})json");
  EXPECT_TRUE(player->IsValid());
  EXPECT_EQ(Text(player->GetEntityTag()), "7");
  EXPECT_EQ(Text(player->GetUri()), "https://h/svc/Players('x')");
  // Four members are deferred, but one becomes a link; Profile, for one, has a text where the
  // object with the uri belongs.
  ASSERT_EQ(player->GetNavigationLinks().Count(), 1u);
  const Feldra::ZNavigationLink* friends = player->GetNavigationLinks()[0];
  EXPECT_EQ(Text(friends->GetMemberName()), "Friends");
  EXPECT_EQ(Text(friends->GetRelativeUrl()), "Players('x')/Friends");
  EXPECT_EQ(friends->GetNavigationProperty(), PlayerType()->FindNavigationProperty("Friends"));

  const ZProperty* name = player->FindProperty("s_Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetDescriptor(), PlayerType()->FindProperty("s_Name"));
  const ZProperty* free = player->FindProperty("i32_Free");
  ASSERT_NE(free, nullptr);
  // An undeclared member is kept without a descriptor and can still be read as the integer its
  // name announces.
  EXPECT_EQ(free->GetDescriptor(), nullptr);
  int32_t value = 0;
  EXPECT_TRUE(free->GetInt32(&value));
  EXPECT_EQ(value, 9);
  EXPECT_NE(player->FindProperty("extra_Thing"), nullptr);
  EXPECT_EQ(player->FindProperty("__count"), nullptr);
  Feldra::Delete(player);

  // Without an entity type no member names a navigation property.
  ParsedJson untypedBody(R"({"Friends": {"__deferred": {"uri": "https://h/svc/x"}}})");
  ZEntity untyped(nullptr, kPlayerUrl);
  Feldra::ReadAnswer(untyped, untypedBody.document);
  EXPECT_EQ(untyped.GetNavigationLinks().Count(), 0u);
  EXPECT_EQ(untyped.GetProperties().Count(), 0u);
}

TEST_F(ODataJson, MalformedEntitiesStopTheReadAndAreNotValid) {
  ZEntity* text = ReadPlayer(R"({"d": "text"})");
  EXPECT_FALSE(text->IsValid());
  EXPECT_EQ(LastError(), Feldra::kResultParsingFailed);
  Feldra::Delete(text);

  // An earlier malformed answer does not spoil the next one.
  ZEntity* next = ReadPlayer(R"({"d": {"s_Name": "bob"}})");
  EXPECT_TRUE(next->IsValid());
  EXPECT_NE(next->FindProperty("s_Name"), nullptr);
  Feldra::Delete(next);

  ZEntity* results = ReadPlayer(R"({"d": {"results": [{"s_Name": "bob"}], "s_Name": "x"}})");
  // Still valid: an array here is passed over, not treated as malformed, and the s_Name beside
  // results is not read either.
  EXPECT_TRUE(results->IsValid());
  EXPECT_EQ(results->GetProperties().Count(), 0u);  // "results" that is no object holds no entry
  Feldra::Delete(results);

  // Price lacks its suffix, and one refused property is enough to make the whole entity invalid.
  ZEntity* badDecimal = ReadPlayer(R"({"d": {"Price": "1.5", "s_Name": "bob"}})");
  EXPECT_FALSE(badDecimal->IsValid());
  Feldra::Delete(badDecimal);

  ParsedJson body(R"({"s_Name": "bob"})");
  ZEntity unread(PlayerType(), kPlayerUrl);
  // ReadObject, unlike ReadAnswer, does not clear an earlier error: it finds the failure set here
  // and reads nothing. The body is parsed beforehand, so the document itself is good.
  Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultParsingFailed);
  Feldra::ReadObject(unread, body.document);
  EXPECT_EQ(unread.GetProperties().Count(), 0u);
}

TEST_F(ODataJson, FeedsReadResultsWithTheirCountOrAnArray) {
  const Feldra::ZUrl url("https://h/svc/Players");
  ParsedJson counted(R"({"d": {"__count": "42", "results": [{"s_Name": "a"}, "skipped", 5, {"s_Name": "b"}]},
    "other": {"results": []}})");
  Feldra::ZEntityFeed feed(url, PlayerType(), "https://h:443/svc/");
  EXPECT_TRUE(Feldra::ReadAnswer(feed, counted.document));
  // The count comes from the answer's own member and not from the entries, so 42 stands beside two
  // entries. It arrives as a text.
  EXPECT_EQ(feed.GetTotalCount(), 42);
  ASSERT_EQ(feed.GetEntries().Count(), 2u);
  const auto* first = static_cast<const ZEntity*>(feed.GetEntries()[0]);
  EXPECT_EQ(first->GetEntityType(), PlayerType());
  // Entries take the feed's URL, printed with its port, and not one of their own.
  EXPECT_EQ(Text(first->GetUrlText()), "https://h:443/svc/Players");
  EXPECT_EQ(Text(first->GetServiceRoot()), "https://h:443/svc/");
  EXPECT_TRUE(feed.IsKindOf(Feldra::GetDataObjectClasses().entityFeed));
  EXPECT_TRUE(first->IsKindOf(Feldra::GetDataObjectClasses().entity));

  ParsedJson array(R"({"d": [{"s_Name": "a"}, {"s_Name": "b"}, {"s_Name": "c"}]})");
  Feldra::ZEntityFeed plain(url, PlayerType(), "https://h:443/svc/");
  EXPECT_TRUE(Feldra::ReadAnswer(plain, array.document));
  EXPECT_EQ(plain.GetEntries().Count(), 3u);
  // -1 means the answer gave no count, which differs from a count of 0.
  EXPECT_EQ(plain.GetTotalCount(), -1);

  ParsedJson none(R"({"d": {"__count": "7"}})");
  Feldra::ZEntityFeed empty(url, PlayerType(), "https://h:443/svc/");
  EXPECT_TRUE(Feldra::ReadAnswer(empty, none.document));
  EXPECT_EQ(empty.GetEntries().Count(), 0u);
  EXPECT_EQ(empty.GetTotalCount(), 7);

  Feldra::ZEntityFeed untyped(Feldra::ZUrl("https://h/svc/Nothing"), nullptr, "https://h:443/svc/");
  EXPECT_FALSE(Feldra::ReadAnswer(untyped, array.document));
  EXPECT_EQ(untyped.GetEntries().Count(), 0u);
  Feldra::ZEntityFeed rootless(url, PlayerType(), "");
  EXPECT_FALSE(Feldra::ReadAnswer(rootless, array.document));

  ParsedJson broken(R"({"d": [{"s_Name": "a"}, {"Price": "1"}, {"s_Name": "c"}]})");
  Feldra::ZEntityFeed stopped(url, PlayerType(), "https://h:443/svc/");
  // The second entry fails, so reading stops: the failed entry stays attached with the first, and
  // c is never reached.
  EXPECT_FALSE(Feldra::ReadAnswer(stopped, broken.document));
  EXPECT_EQ(stopped.GetEntries().Count(), 2u);  // what was read stays attached
}

TEST_F(ODataJson, ServiceResultsKeepObjectsAndNonEmptyTexts) {
  ParsedJson texts(R"({"d": ["", "x", {"s_Key": "k", "__metadata": {"type": "T"}, "inner": {"i32_A": 1}}, ["nested"]]})");
  Feldra::ZServiceOperationResult result("https://h:443/svc/");
  EXPECT_TRUE(Feldra::ReadAnswer(result, texts.document));
  // Of four elements two become values; the empty text and the nested array are dropped.
  ASSERT_EQ(result.GetValues().Count(), 2u);
  EXPECT_EQ(Text(result.GetValues()[0]->GetName()), "element");
  EXPECT_EQ(Text(result.GetValues()[0]->GetText()), "x");
  const Feldra::ZServiceOperationValue* object = result.GetValues()[1];
  EXPECT_EQ(Text(object->GetName()), "");
  ASSERT_EQ(object->GetChildren().Count(), 2u);  // "__metadata" skipped
  EXPECT_EQ(Text(object->FindChild("s_Key")->GetText()), "k");
  EXPECT_EQ(Text(object->FindChild("inner")->FindChild("i32_A")->GetText()), "1");
  EXPECT_TRUE(object->IsKindOf(Feldra::GetDataObjectClasses().operationValue));
  EXPECT_TRUE(result.IsKindOf(Feldra::GetDataObjectClasses().operationResult));

  ParsedJson one(R"({"d": {"GetOptionsSet": {"s_Set": "a"}}})");
  Feldra::ZServiceOperationResult single("https://h:443/svc/");
  EXPECT_TRUE(Feldra::ReadAnswer(single, one.document));
  ASSERT_EQ(single.GetValues().Count(), 1u);
  // The whole object under d is one value, so GetOptionsSet is its child and needs a lookup of its
  // own.
  EXPECT_EQ(Text(single.GetValues()[0]->FindChild("GetOptionsSet")->FindChild("s_Set")->GetText()), "a");

  ParsedJson text(R"({"d": "just text"})");
  Feldra::ZServiceOperationResult nothing("https://h:443/svc/");
  // A text directly under d gives no value, yet the read succeeds, so callers have to check the
  // count as well as the result.
  EXPECT_TRUE(Feldra::ReadAnswer(nothing, text.document));
  EXPECT_EQ(nothing.GetValues().Count(), 0u);
}

}  // namespace
