/*
 * Builds service metadata from JSON and checks the linked model that results. Reading collects the
 * records of the schemas, then references given by name are resolved into pointers between entity
 * sets, types, associations and function imports; a reference that finds nothing stays a null
 * pointer. The tests look records up by name, follow those pointers, and map request URLs to the
 * entity type they address. Others feed in broken, odd or self-referring documents to pin down
 * what is skipped, what makes the whole document not valid, and where recursion stops. The records
 * are reached through pointers, so each test keeps its metadata object alive while it uses them.
 */
#include "online/feldra/odata/ZServiceMetadata.h"

#include <gtest/gtest.h>

#include <string>

#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/ZClientConfiguration.h"
#include "online/feldra/odata/ZMetadataAssociation.h"
#include "online/feldra/odata/ZMetadataFunctionImport.h"
#include "online/feldra/odata/ZMetadataTypes.h"
#include "online/feldra/odata/ZProperty.h"
#include "tests/online/feldra/odata/ODataFixtures.h"

namespace {

using Feldra::ZMetadataFunctionImport;
using Feldra::ZUrl;
using feldra_test::ParsedJson;
using feldra_test::Text;

using ServiceMetadata = feldra_test::ODataTest;

// Being a function, this builds the URL inside the running test and not during static
// initialisation.
const ZUrl kMetadataUrl() { return ZUrl("https://h/svc/$fl_metadata"); }

TEST_F(ServiceMetadata, TheFixtureReadsEverySchemaAndResolvesItsReferences) {
  feldra_test::FixtureMetadata fixture;
  const Feldra::ZServiceMetadata& metadata = fixture.metadata;
  // The lines below dereference lookup results directly, so the test has to stop here if reading
  // failed.
  ASSERT_TRUE(metadata.IsValid());
  EXPECT_TRUE(metadata.IsKindOf(Feldra::GetDataObjectClasses().metadata));
  // The root is kept in normal form, with the default https port written out and a slash at the
  // end.
  EXPECT_EQ(Text(metadata.GetServiceRoot()), "https://h:443/svc/");
  // The totals run over the schemas together: Player and Profile come from Game, Infocast from
  // Social.
  EXPECT_EQ(metadata.GetEntityTypes().Count(), 3u);
  EXPECT_EQ(metadata.GetComplexTypes().Count(), 1u);
  EXPECT_EQ(metadata.GetAssociations().Count(), 2u);
  EXPECT_EQ(metadata.GetEntitySets().Count(), 3u);
  EXPECT_EQ(metadata.GetFunctionImports().Count(), 8u);

  const Feldra::ZMetadataEntityType* player = metadata.FindEntityType("Game.Player");
  const Feldra::ZMetadataEntityType* profile = metadata.FindEntityType("Game.Profile");
  const Feldra::ZMetadataEntityType* infocast = metadata.FindEntityType("Social.Infocast");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(infocast, nullptr);
  // The type exists, but in another namespace; both parts of a qualified name must match.
  EXPECT_EQ(metadata.FindEntityType("Social.Player"), nullptr);
  EXPECT_EQ(metadata.FindEntityType("Player"), nullptr);  // no point: nothing found
  EXPECT_EQ(metadata.FindEntityType(".Player"), nullptr);

  // Entity sets are looked up by their bare name, unlike types and associations, which need the
  // namespace in front.
  EXPECT_EQ(metadata.FindEntitySet("Players")->GetEntityType(), player);
  EXPECT_TRUE(metadata.FindEntitySet("Players")->GetEntityTypeName().IsNull());  // dropped once resolved
  EXPECT_EQ(metadata.FindEntitySet("Infocasts")->GetEntityType(), infocast);
  EXPECT_EQ(Text(metadata.FindEntitySet("Infocasts")->GetNamespace()), "Social");

  const Feldra::ZMetadataProperty* options = player->FindProperty("c_Options");
  // Comparing addresses shows that the property shares the one complex type record of the schema
  // and has no copy of its own.
  EXPECT_EQ(options->GetComplexType(), metadata.FindComplexType("Game.Options"));
  EXPECT_TRUE(options->GetComplexTypeName().IsNull());
  EXPECT_EQ(infocast->FindProperty("dto_Posted")->GetType(), Feldra::kEdmDateTimeOffset);

  // Friends leads from a player to other players, so an entity type cannot tell the two ends
  // apart. The role names do: the "Player" role is the near end, the other role the far one.
  const Feldra::ZMetadataNavigationProperty* friends = player->FindNavigationProperty("Friends");
  EXPECT_EQ(friends->GetAssociation(), metadata.FindAssociation("Game.PlayerFriends"));
  EXPECT_EQ(Text(friends->GetFromEnd()->GetName()), "Player");
  EXPECT_EQ(friends->GetToEnd()->GetEntityType(), player);
  EXPECT_EQ(friends->GetToEnd()->GetMultiplicity(), Feldra::ZMetadataAssociationEnd::kMany);
  EXPECT_TRUE(friends->GetRelationship().IsNull());
  const Feldra::ZMetadataNavigationProperty* toProfile = player->FindNavigationProperty("Profile");
  EXPECT_EQ(toProfile->GetToEnd()->GetEntityType(), profile);
  EXPECT_EQ(toProfile->GetToEnd()->GetMultiplicity(), Feldra::ZMetadataAssociationEnd::kOptional);

  const Feldra::ZClientConfiguration* configuration = metadata.GetClientConfiguration();
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(configuration->metricsThreshold, 65536);
  EXPECT_TRUE(configuration->usageTrackingEnabled);
  EXPECT_EQ(configuration->usageTrackingMetricsInterval, 120000);
}

TEST_F(ServiceMetadata, FunctionImportsKeepTheirKindOrBecomeServiceOperations) {
  feldra_test::FixtureMetadata fixture;
  const Feldra::ZServiceMetadata& metadata = fixture.metadata;
  // The declared return type decides the kind, and an entity kind also needs a type that resolves.
  // Where it does not, the import falls back to a value kind and its entity type is null.
  const struct {
    const char* name;
    int32_t kind;
    const char* entityType;  // null: none
  } cases[] = {
      {"GetTopScores", ZMetadataFunctionImport::kEntityCollection, "Game.Player"},
      {"GetPlayerProfileFrom", ZMetadataFunctionImport::kEntity, "Game.Profile"},
      {"GetTodaysInfocast", ZMetadataFunctionImport::kEntity, "Social.Infocast"},
      // A complex type is no entity type: the call is read as a service-operation result.
      {"GetOptionsSet", ZMetadataFunctionImport::kValue, nullptr},
      {"KVR_GetValues", ZMetadataFunctionImport::kValueCollection, nullptr},
      {"KVR_SetValue", ZMetadataFunctionImport::kValue, nullptr},
      {"FB_PostToWall", ZMetadataFunctionImport::kValue, nullptr},
      {"AddMetrics", ZMetadataFunctionImport::kNothing, nullptr},
  };
  for (const auto& c : cases) {
    const ZMetadataFunctionImport* import = metadata.FindFunctionImport(c.name);
    ASSERT_NE(import, nullptr) << c.name;
    EXPECT_EQ(import->GetReturnKind(), c.kind) << c.name;
    EXPECT_EQ(import->GetEntityType(), c.entityType ? metadata.FindEntityType(c.entityType) : nullptr) << c.name;
    // The name is dropped after resolving in every row, including those that led to no entity
    // type, so it cannot be used later to find out what was declared.
    EXPECT_TRUE(import->GetReturnTypeName().IsNull()) << c.name;
  }
  EXPECT_EQ(Text(metadata.FindFunctionImport("KVR_SetValue")->GetHttpMethod()), "POST");
  EXPECT_EQ(metadata.FindFunctionImport("KVR_SetValue")->GetParameters().Count(), 2u);
  EXPECT_EQ(metadata.FindFunctionImport("getTopScores"), nullptr);  // names are compared exactly
}

TEST_F(ServiceMetadata, UrlPathsAddressEntitySetsEntitiesNavigationAndOperations) {
  feldra_test::FixtureMetadata fixture;
  const Feldra::ZServiceMetadata& metadata = fixture.metadata;
  const Feldra::ZMetadataEntityType* player = metadata.FindEntityType("Game.Player");
  const Feldra::ZMetadataEntityType* profile = metadata.FindEntityType("Game.Profile");
  // The answer is the type of what the URL returns, not of the set it starts from:
  // Players('x')/Profile gives the profile type. Keys and the query take no part in the lookup. An
  // unknown set, an unknown navigation name or a stray parenthesis ends in null. The last row
  // resolves although it lies outside the service root, so callers cannot take a result as proof
  // that the URL belongs to this service.
  const struct {
    const char* url;
    const Feldra::ZMetadataEntityType* type;
  } cases[] = {
      {"https://h/svc/Players", player},
      {"https://h/svc/Players('x')", player},
      {"https://h/svc/Players('x')/Friends", player},
      {"https://h/svc/Players('x')/Profile", profile},
      {"https://h/svc/Profiles('x')", profile},
      {"https://h/svc/GetTopScores?count=5", player},
      {"https://h/svc/GetPlayerProfileFrom", profile},
      {"https://h/svc/GetOptionsSet", nullptr},
      {"https://h/svc/Players('x')/Unknown", nullptr},
      {"https://h/svc/Nothing('x')/Friends", nullptr},
      {"https://h/svc/Nothing", nullptr},
      {"https://h/svc/(", nullptr},
      {"https://h/svc/Players(')/x)", nullptr},
      {"https://h/(x", nullptr},
      {"https://h/Players('x')/Friends", player},
  };
  for (const auto& c : cases) EXPECT_EQ(metadata.EntityTypeForUrl(ZUrl(c.url)), c.type) << c.url;
}

TEST_F(ServiceMetadata, ASecondClientConfigurationReplacesTheFirst) {
  // One configuration inside "d" and one beside it: the one read later, in the member
  // map's order, is kept.
  ParsedJson json(R"({"d": {"ClientConfiguration": {"MetricsThreshold": 1}},
    "ClientConfiguration": {"MetricsThreshold": 2, "UsageTrackingEnabled": "true"}})");
  // The order of the map need not be the order of the text, so the test asks the document itself
  // which member comes last.
  std::string last;
  json.document.ForEach([&](const Feldra::ZString& name, const Feldra::ZJsonValue*) { last = Text(name); });
  const Feldra::ZServiceMetadata metadata(json.document, kMetadataUrl());
  ASSERT_TRUE(metadata.IsValid());
  ASSERT_NE(metadata.GetClientConfiguration(), nullptr);
  EXPECT_EQ(metadata.GetClientConfiguration()->metricsThreshold, last == "d" ? 1 : 2);
  // The configuration inside "d" does not mention tracking. If it is the one kept, the flag must
  // be false, which shows that the later configuration replaces the earlier one whole and is not
  // merged into it.
  EXPECT_EQ(metadata.GetClientConfiguration()->usageTrackingEnabled, last != "d");
}

TEST_F(ServiceMetadata, ElementsThatAreNoRecordsAreSkipped) {
  // The "json" delimiter is needed because "Collection(N.Gone)" contains a parenthesis followed by
  // a quote, which would end a plain raw string there.
  ParsedJson json(R"json({"d": {"Schemas": [7, "text", {"Namespace": "N",
    "EntityTypes": [1, {"Name": "T", "Properties": [{"Name": "c_X", "Type": "N.Missing"}],
                        "NavigationProperties": [{"Name": "Nav", "Relationship": "N.None", "ToRole": "R"}]}],
    "ComplexTypes": "no array",
    "Associations": [2, {"Ends": []}, {"Name": "A", "Ends": [{"Role": "R", "Type": "N.T"}]}],
    "EntityContainers": [3, {"EntitySets": [4, {"Name": "OnlyName"}, {"EntityType": "N.T"},
                                             {"Name": "Ts", "EntityType": "N.T"}, {"Name": "Lost", "EntityType": "N.Gone"}],
                             "FunctionImports": [5, {"Name": "F", "ReturnType": "Collection(N.Gone)"},
                                                 {"Name": "G", "ReturnType": "Collection"}]}]}]}})json");
  const Feldra::ZServiceMetadata metadata(json.document, kMetadataUrl());
  ASSERT_TRUE(metadata.IsValid());
  EXPECT_EQ(metadata.GetEntityTypes().Count(), 1u);
  // A text where an array is expected counts as no elements and does not spoil the document.
  EXPECT_EQ(metadata.GetComplexTypes().Count(), 0u);
  // The association without a name is dropped and "A" stays, even with a single end.
  EXPECT_EQ(metadata.GetAssociations().Count(), 1u);
  // An entity set needs both a name and an entity type, which leaves "Ts" and "Lost". "Lost" is
  // kept although its type does not resolve, so users of a set must expect a null entity type.
  ASSERT_EQ(metadata.GetEntitySets().Count(), 2u);
  EXPECT_EQ(metadata.FindEntitySet("Ts")->GetEntityType(), metadata.FindEntityType("N.T"));
  EXPECT_EQ(metadata.FindEntitySet("Lost")->GetEntityType(), nullptr);
  // The word Collection settles the kind, whether the element type is unknown, as in F, or not
  // given at all, as in G.
  EXPECT_EQ(metadata.FindFunctionImport("F")->GetReturnKind(), ZMetadataFunctionImport::kValueCollection);
  EXPECT_EQ(metadata.FindFunctionImport("G")->GetReturnKind(), ZMetadataFunctionImport::kValueCollection);
  const Feldra::ZMetadataEntityType* type = metadata.FindEntityType("N.T");
  EXPECT_EQ(type->FindProperty("c_X")->GetComplexType(), nullptr);
  // No association matches N.None, so the navigation property exists without ends; the URL lookup
  // below must pass over the null end and give null.
  EXPECT_EQ(type->FindNavigationProperty("Nav")->GetToEnd(), nullptr);
  EXPECT_EQ(metadata.EntityTypeForUrl(ZUrl("https://h/svc/Ts('a')/Nav")), nullptr);
  EXPECT_EQ(metadata.FindAssociation("N.A")->FindEnd("R")->GetEntityType(), type);
}

TEST_F(ServiceMetadata, ABodyThatDoesNotParseOrIsMalformedLeavesTheDocumentNotValid) {
  // Two failures with one outcome: the first text breaks off and does not parse, the second parses
  // but has a string where the object "d" should be.
  ParsedJson broken("{\"d\": ");
  const Feldra::ZServiceMetadata unparsed(broken.document, kMetadataUrl());
  EXPECT_FALSE(unparsed.IsValid());
  ParsedJson text(R"({"d": "text"})");
  const Feldra::ZServiceMetadata malformed(text.document, kMetadataUrl());
  EXPECT_FALSE(malformed.IsValid());

  const std::string fixture = feldra_test::MetadataFixtureText();
  ParsedJson stream(fixture);
  // This constructor takes the body instead of a parsed document and must reach the same valid
  // state.
  const Feldra::ZServiceMetadata fromBody(stream.body, kMetadataUrl());
  EXPECT_TRUE(fromBody.IsValid());
  EXPECT_NE(fromBody.FindEntitySet("Players"), nullptr);
}

TEST_F(ServiceMetadata, AComplexTypeHoldingItselfMakesMembersToABoundedDepth) {
  // N.Loop has a property of its own type, so making members for it would go on without end if
  // nothing limited the depth.
  ParsedJson json(R"json({"d": {"Schemas": [{"Namespace": "N",
    "ComplexTypes": [{"Name": "Loop", "Properties": [{"Name": "i32_Depth", "Type": "Edm.Int32"},
                                                      {"Name": "c_Next", "Type": "N.Loop"}]}],
    "EntityTypes": [{"Name": "T", "Properties": [{"Name": "c_Loop", "Type": "N.Loop"}]}]}]}})json");
  const Feldra::ZServiceMetadata metadata(json.document, kMetadataUrl());
  ASSERT_TRUE(metadata.IsValid());
  const Feldra::ZMetadataProperty* record = metadata.FindEntityType("N.T")->FindProperty("c_Loop");
  ASSERT_NE(record->GetComplexType(), nullptr);
  Feldra::ZProperty loop(*record, metadata.GetServiceRoot());
  // Reaching the bound is no error: the call still reports success.
  EXPECT_TRUE(loop.MakeMembers());
  int depth = 0;
  // Child 1 is c_Next, the second property declared, so the walk goes one level down per step and
  // stops at the first property without both members. A depth of 16 means that the outer property
  // and fifteen nested ones were filled.
  for (const Feldra::ZProperty* at = &loop; at && at->GetChildren().Count() == 2; at = at->GetChildren()[1]) ++depth;
  EXPECT_EQ(depth, 16) << "the members stop at the bound instead of recursing for ever";
}

}  // namespace
