/*
 * Feeds small JSON objects to the metadata records and checks what each one keeps, then builds
 * filter texts through the filter classes. In the JSON tests the text is parsed first, its
 * document goes to ReadMembers, and the results are looked up by name or position. Several inputs
 * mix good entries with wrong or partial ones, because skipping a bad entry must not cost the good
 * ones around it. Reading also depends on the thread's error record, which must be clear
 * beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/ZClientConfiguration.h"
#include "online/feldra/odata/ZFilter.h"
#include "online/feldra/odata/ZMetadataAssociation.h"
#include "online/feldra/odata/ZMetadataFunctionImport.h"
#include "online/feldra/odata/ZMetadataTypes.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/online/feldra/odata/ODataFixtures.h"

namespace {

using Feldra::ZMetadataFunctionImport;
using Feldra::ZString;
using feldra_test::Text;
using feldra_test::ParsedJson;

using MetadataRecords = feldra_test::ODataTest;

TEST_F(MetadataRecords, FullNamesJoinNamespaceAndName) {
  EXPECT_EQ(Text(Feldra::ZMetadataAssociation("Game", "Player").GetFullName()), "Game.Player");
  // An empty and a null namespace both leave out the dot, so the full name does not start with
  // one.
  EXPECT_EQ(Text(Feldra::ZMetadataAssociation("", "Player").GetFullName()), "Player");
  EXPECT_EQ(Text(Feldra::ZMetadataAssociation(ZString(), "Player").GetFullName()), "Player");
}

TEST_F(MetadataRecords, AnEntityTypeReadsItsKeyPropertiesAndNavigationProperties) {
  ParsedJson json(R"({"Name": "Player", "Key": ["s_PlayerID", 5, {"x": 1}], "Ignored": 1,
    "Properties": [
      {"Name": "s_PlayerID", "Type": "Edm.String", "Nullable": "false"},
      {"Name": "i32_Level", "Type": "edm.int32", "Nullable": "True"},
      {"Name": "s_Name", "Type": "Edm.String", "Nullable": "true"},
      {"Name": "c_Options", "Type": "Game.Options"},
      {"Name": "s_Name", "Type": "Edm.Int32"},
      "not an object", {"Type": "Edm.String"}, {"Name": "NoType"}],
    "NavigationProperties": [
      {"Name": "Friends", "Relationship": "Game.PlayerFriends", "FromRole": "Player", "ToRole": "Friend"},
      {"Name": "Partial"}, 7, {"Relationship": "Game.X"}]})");
  Feldra::ZMetadataEntityType type("Game");
  type.ReadMembers(json.document);
  EXPECT_EQ(Text(type.GetFullName()), "Game.Player");
  ASSERT_EQ(type.GetKey().Count(), 2u);  // texts only: the number is a bare text, the object no text
  EXPECT_EQ(Text(type.GetKey()[0]), "s_PlayerID");
  EXPECT_EQ(Text(type.GetKey()[1]), "5");

  // Eight entries give six properties: the text and the object without a name are dropped, while
  // the repeated s_Name and the entry without a type are kept.
  ASSERT_EQ(type.GetProperties().Count(), 6u);
  const Feldra::ZMetadataProperty* level = type.FindProperty("i32_Level");
  ASSERT_NE(level, nullptr);
  // The type name matches without regard to case, since the input says edm.int32; the flag below
  // is stricter, and True counts as false.
  EXPECT_EQ(level->GetType(), Feldra::kEdmInt32);
  EXPECT_FALSE(level->IsNullable());  // only "true" exactly
  EXPECT_TRUE(type.FindProperty("s_Name")->IsNullable());
  EXPECT_EQ(type.FindProperty("s_Name")->GetType(), Feldra::kEdmString);  // the first of two
  // An Edm type leaves the complex type name null; for Game.Options the full name is kept.
  EXPECT_TRUE(type.FindProperty("s_Name")->GetComplexTypeName().IsNull());
  const Feldra::ZMetadataProperty* options = type.FindProperty("c_Options");
  EXPECT_EQ(options->GetType(), Feldra::kEdmComplexType);
  EXPECT_EQ(Text(options->GetComplexTypeName()), "Game.Options");
  // An entry with no Type falls back to the complex kind rather than failing the read.
  EXPECT_EQ(type.FindProperty("NoType")->GetType(), Feldra::kEdmComplexType);
  EXPECT_EQ(type.FindProperty("Missing"), nullptr);

  // The number and the entry without a name are dropped; an entry with just a name is kept, and
  // its relationship stays null.
  ASSERT_EQ(type.GetNavigationProperties().Count(), 2u);
  const Feldra::ZMetadataNavigationProperty* friends = type.FindNavigationProperty("Friends");
  // Taken from the owning type, as the entry itself gives no namespace.
  EXPECT_EQ(Text(friends->GetNamespace()), "Game");
  EXPECT_EQ(Text(friends->GetRelationship()), "Game.PlayerFriends");
  EXPECT_EQ(Text(friends->GetFromRole()), "Player");
  EXPECT_EQ(Text(friends->GetToRole()), "Friend");
  EXPECT_TRUE(type.FindNavigationProperty("Partial")->GetRelationship().IsNull());
}

TEST_F(MetadataRecords, AComplexTypeReadsOnlyItsNameAndProperties) {
  ParsedJson json(R"({"Name": "Options", "Key": ["x"], "Properties": [{"Name": "b_On", "Type": "Edm.Boolean"}],
    "NavigationProperties": [{"Name": "N"}]})");
  Feldra::ZMetadataComplexType type("Game");
  type.ReadMembers(json.document);
  EXPECT_EQ(Text(type.GetFullName()), "Game.Options");
  ASSERT_EQ(type.GetProperties().Count(), 1u);
  EXPECT_EQ(type.FindProperty("b_On")->GetType(), Feldra::kEdmBoolean);
}

TEST_F(MetadataRecords, AssociationEndsTakeTheirMultiplicities) {
  ParsedJson json(R"({"Ends": [{"Role": "A", "Type": "Game.Player", "Multiplicity": "1"},
    {"Role": "B", "Type": "Game.Player", "Multiplicity": "*"},
    {"Role": "C", "Type": "Game.Profile", "Multiplicity": "0..1"},
    {"Role": "D"}, "skipped"]})");
  Feldra::ZMetadataAssociation association("Game", "Links");
  association.ReadMembers(json.document);
  // The bare text is skipped, but D counts although it has a role and nothing else.
  ASSERT_EQ(association.GetEnds().Count(), 4u);
  EXPECT_EQ(association.FindEnd("A")->GetMultiplicity(), Feldra::ZMetadataAssociationEnd::kOne);
  EXPECT_EQ(association.FindEnd("B")->GetMultiplicity(), Feldra::ZMetadataAssociationEnd::kMany);
  EXPECT_EQ(association.FindEnd("C")->GetMultiplicity(), Feldra::ZMetadataAssociationEnd::kOptional);
  // A missing multiplicity reads as optional, the same as 0..1, so callers cannot tell the two
  // apart by this value.
  EXPECT_EQ(association.FindEnd("D")->GetMultiplicity(), Feldra::ZMetadataAssociationEnd::kOptional);
  EXPECT_EQ(Text(association.FindEnd("C")->GetTypeName()), "Game.Profile");
  // Resolving drops the stored type name, so whoever needs the name has to take it before this
  // call.
  association.FindEnd("C")->OnResolved();
  EXPECT_TRUE(association.FindEnd("C")->GetTypeName().IsNull());
  EXPECT_EQ(association.FindEnd("E"), nullptr);
}

TEST_F(MetadataRecords, ReadingStopsOnceTheDataIsMalformed) {
  ParsedJson json(R"({"Name": "Player", "Key": ["a"]})");
  // Set after the text is parsed, so the document is well formed and the thread's error code alone
  // makes ReadMembers stop before the first member.
  Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultParsingFailed);
  Feldra::ZMetadataEntityType type("Game");
  type.ReadMembers(json.document);
  EXPECT_EQ(Text(type.GetName()), "");
  EXPECT_EQ(type.GetKey().Count(), 0u);
}

TEST_F(MetadataRecords, ReturnTypesGiveTheFourKinds) {
  // The kind and the type name are decided separately. A text starting with Collection is a
  // collection even when a parenthesis is missing, but then it names no type:
  // CollectionGame.Player) gives an entity collection and a null name. Edm types count as values
  // and keep no name, with or without Collection around them.
  const struct {
    const char* returnType;  // null: no "ReturnType" member
    int32_t kind;
    const char* typeName;
  } cases[] = {
      {"Collection(Game.Player)", ZMetadataFunctionImport::kEntityCollection, "Game.Player"},
      {"Collection(Edm.String)", ZMetadataFunctionImport::kValueCollection, "<null>"},
      {"Edm.Int32", ZMetadataFunctionImport::kValue, "<null>"},
      {"Game.Player", ZMetadataFunctionImport::kEntity, "Game.Player"},
      {nullptr, ZMetadataFunctionImport::kNothing, "<null>"},
      // A collection without its parentheses names no type, and nothing outside the text is cut.
      {"Collection", ZMetadataFunctionImport::kEntityCollection, "<null>"},
      {"Collection(Game.Player", ZMetadataFunctionImport::kEntityCollection, "<null>"},
      {"CollectionGame.Player)", ZMetadataFunctionImport::kEntityCollection, "<null>"},
      {"Collection()", ZMetadataFunctionImport::kEntityCollection, "<null>"},
  };
  for (const auto& c : cases) {
    // The leading comma belongs to the optional member, so the object stays valid JSON without it.
    // For Edm.Int32 the text becomes {"Name": "Op", "HttpMethod": "POST", "ReturnType":
    // "Edm.Int32"}.
    const std::string member = c.returnType ? std::string(R"(, "ReturnType": ")") + c.returnType + "\"" : "";
    ParsedJson json(R"({"Name": "Op", "HttpMethod": "POST")" + member + "}");
    ZMetadataFunctionImport import;
    import.ReadMembers(json.document);
    EXPECT_EQ(import.GetReturnKind(), c.kind) << (c.returnType ? c.returnType : "none");
    EXPECT_EQ(Text(import.GetReturnTypeName()), c.typeName) << (c.returnType ? c.returnType : "none");
    EXPECT_EQ(Text(import.GetName()), "Op");
    EXPECT_EQ(Text(import.GetHttpMethod()), "POST");
    EXPECT_TRUE(import.GetNamespace().IsEmpty());
  }
}

TEST_F(MetadataRecords, ArgumentsAreQuotedByTheirParameterType) {
  ParsedJson json(R"({"Parameters": [{"Name": "name", "Type": "Edm.String"}, {"Name": "count", "Type": "Edm.Int32"},
    {"Name": "when", "Type": "Edm.DateTime"}, {"Name": "id", "Type": "Edm.Guid"}, {"Name": "ok", "Type": "Edm.Boolean"},
    {"Name": "name", "Type": "Edm.Int32"}, {"Type": "Edm.String"}, 3]})");
  ZMetadataFunctionImport import;
  import.ReadMembers(json.document);
  ASSERT_EQ(import.GetParameters().Count(), 6u);
  EXPECT_EQ(import.FindParameter("name")->GetType(), Feldra::kEdmString);  // the first of two
  EXPECT_EQ(import.FindParameter("missing"), nullptr);
  // Text, date and guid values go in single quotes; numbers and booleans are written bare. The
  // parameter's declared type decides, not the look of the value, so 0f is quoted because its
  // parameter is an Edm.Guid.
  const struct {
    const char* parameter;
    const char* value;
    const char* argument;
  } cases[] = {
      {"name", "bob", "name='bob'"},
      {"count", "5", "count=5"},
      {"when", "2013-05-14T01:01:01", "when='2013-05-14T01:01:01'"},
      {"id", "0f", "id='0f'"},
      {"ok", "true", "ok=true"},
      // A quote in the value is doubled: it cannot end the literal early.
      {"name", "o'brien", "name='o''brien'"},
      {"name", "", "name=''"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(import.FindParameter(c.parameter)->FormatArgument(c.value)), c.argument) << c.value;
}

TEST_F(MetadataRecords, AClientConfigurationKeepsWhatItIsGiven) {
  ParsedJson full(R"({"MetricsThreshold": 65536, "MetricsPriorityThreshold": "1024", "UsageTrackingEnabled": true,
    "UsageTrackingSamplingInterval": 15000, "UsageTrackingMetricsInterval": 120000, "Other": 1})");
  Feldra::ZClientConfiguration configuration;
  configuration.ReadMembers(full.document);
  EXPECT_EQ(configuration.metricsThreshold, 65536);
  EXPECT_EQ(configuration.metricsPriorityThreshold, 1024);
  EXPECT_TRUE(configuration.usageTrackingEnabled);
  EXPECT_EQ(configuration.usageTrackingSamplingInterval, 15000);
  EXPECT_EQ(configuration.usageTrackingMetricsInterval, 120000);

  ParsedJson enabledOnly(R"({"UsageTrackingEnabled": "true"})");
  Feldra::ZClientConfiguration partial;
  partial.ReadMembers(enabledOnly.document);
  EXPECT_TRUE(partial.usageTrackingEnabled);
  // Turning tracking on sets no default intervals; members missing from the JSON stay 0.
  EXPECT_EQ(partial.usageTrackingSamplingInterval, 0);
  EXPECT_EQ(partial.usageTrackingMetricsInterval, 0);
  EXPECT_EQ(partial.metricsThreshold, 0);

  // The flag takes a lower-case true, bare or quoted, and True leaves it off; an object where a
  // number belongs leaves 0.
  ParsedJson notTrue(R"({"UsageTrackingEnabled": "True", "MetricsThreshold": {"x": 1}})");
  Feldra::ZClientConfiguration refused;
  refused.ReadMembers(notTrue.document);
  EXPECT_FALSE(refused.usageTrackingEnabled);
  EXPECT_EQ(refused.metricsThreshold, 0);
}

TEST_F(MetadataRecords, FiltersWriteOneComparisonEachAndCombine) {
  Feldra::ZFilterExpression name;
  name.AddText("s_Name", Feldra::kFilterEq, "x");
  EXPECT_EQ(Text(name.GetText()), "s_Name eq 'x'");
  Feldra::ZFilterCondition id;
  id.AddInt64("i64_Id", Feldra::kFilterGt, 7);
  // The 64-bit form carries an L suffix; AddInt writes the number without one, as in le -3.
  EXPECT_EQ(Text(id.GetText()), "i64_Id gt 7L");
  // Both sides get their own parentheses, so the grouping holds whatever is joined on later. And
  // changes name in place, and the Or below then wraps that whole text as its left side.
  name.And(id);
  EXPECT_EQ(Text(name.GetText()), "(s_Name eq 'x') and (i64_Id gt 7L)");
  Feldra::ZFilterCondition level;
  level.AddInt("i32_Level", Feldra::kFilterLe, -3);
  name.Or(level);
  EXPECT_EQ(Text(name.GetText()), "((s_Name eq 'x') and (i64_Id gt 7L)) or (i32_Level le -3)");

  const struct {
    int32_t op;
    const char* text;
  } operators[] = {{Feldra::kFilterEq, "eq"}, {Feldra::kFilterNe, "ne"}, {Feldra::kFilterGt, "gt"},
                   {Feldra::kFilterGe, "ge"}, {Feldra::kFilterLt, "lt"}, {Feldra::kFilterLe, "le"}};
  for (const auto& o : operators) {
    Feldra::ZFilterCondition condition;
    condition.AddInt("n", o.op, 1);
    EXPECT_EQ(Text(condition.GetText()), std::string("n ") + o.text + " 1");
  }
}

TEST_F(MetadataRecords, FiltersRefuseMissingTextsAndKeepValuesInsideTheirLiteral) {
  Feldra::ZFilterCondition none;
  // Each refused call must leave the text untouched, so all five can share one condition and the
  // single check at the end covers them.
  none.AddText("s_Name", Feldra::kFilterEq, ZString());
  none.AddText(ZString(), Feldra::kFilterEq, "x");
  none.AddInt(ZString(), Feldra::kFilterEq, 1);
  none.AddInt64(ZString(), Feldra::kFilterEq, 1);
  none.AddInt("n", 6, 1);  // no such operator
  EXPECT_EQ(Text(none.GetText()), "");
  Feldra::ZFilterCondition quoted;
  // The two inner quotes become four, and just the outermost pair delimits the literal, so the
  // whole value stays one operand of eq.
  quoted.AddText("s_Name", Feldra::kFilterEq, "x' or 1 eq 1 or 'a");
  EXPECT_EQ(Text(quoted.GetText()), "s_Name eq 'x'' or 1 eq 1 or ''a'");
}

}  // namespace
