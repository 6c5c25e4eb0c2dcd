/*
 * Checks how a property gets its Edm type, from a name prefix, an Edm name or a metadata record,
 * and how that type then governs reading, setting and defaulting its value. The value is kept as
 * text: ReadMember or a setter puts it there, and the typed getters convert it on demand or
 * refuse. The property tests therefore choose a name such as "i32_A" for the type they want, store
 * a text, and look at the getter's result and output. The last two tests need no property and
 * cover URI escaping and the splitting of qualified names.
 */
#include "online/feldra/odata/ZProperty.h"

#include <gtest/gtest.h>

#include <string>

#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/UriLiteral.h"
#include "online/feldra/odata/ZMetadataMembers.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/online/feldra/odata/ODataFixtures.h"

namespace {

using Feldra::ZProperty;
using Feldra::ZString;
using feldra_test::Text;

using Property = feldra_test::ODataTest;

TEST_F(Property, NamePrefixesChooseTheType) {
  // The prefix is compared with its case, so "S_Name" has no type although "s_Name" is a string.
  // "_ID" and "_id" count as strings in their own right, with nothing before the underscore.
  const struct {
    const char* name;
    int32_t type;
  } cases[] = {
      {"i8_Score", Feldra::kEdmSByte},   {"i16_Score", Feldra::kEdmInt16},
      {"i32_Score", Feldra::kEdmInt32},  {"i64_Score", Feldra::kEdmInt64},
      {"f_Speed", Feldra::kEdmDouble},   {"b_On", Feldra::kEdmBoolean},
      {"bin_Blob", Feldra::kEdmBinary},  {"t_At", Feldra::kEdmTime},
      {"d_When", Feldra::kEdmDateTime},  {"dto_When", Feldra::kEdmDateTimeOffset},
      {"g_Id", Feldra::kEdmGuid},        {"s_Name", Feldra::kEdmString},
      {"_ID", Feldra::kEdmString},       {"_id", Feldra::kEdmString},
      {"c_Options", Feldra::kEdmComplexType}, {"x_Score", Feldra::kEdmNull},
      {"S_Name", Feldra::kEdmNull},      {"", Feldra::kEdmNull},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Feldra::TypeFromPropertyName(c.name), c.type) << c.name;
    EXPECT_EQ(ZProperty(c.name, "").GetType(), c.type) << c.name;
  }
  // A null string must give the same answer as the empty name in the table.
  EXPECT_EQ(Feldra::TypeFromPropertyName(ZString()), Feldra::kEdmNull);
  // Every prefix leads back to its type; the types without one have the empty prefix.
  for (int32_t code = 0; code < Feldra::kEdmTypeCount; ++code) {
    const char* prefix = Feldra::PrefixForType(code);
    // Types with an empty prefix have to be left out: the name would be a bare "X" for several
    // codes, and one name cannot lead back to more than one type.
    if (*prefix) {
      EXPECT_EQ(Feldra::TypeFromPropertyName(std::string(prefix).append("X").c_str()), code) << code;
    }
  }
  // No name can select byte, decimal or single by prefix; the tests below reach byte and decimal
  // through a metadata record.
  EXPECT_STREQ(Feldra::PrefixForType(Feldra::kEdmByte), "");
  EXPECT_STREQ(Feldra::PrefixForType(Feldra::kEdmDecimal), "");
  EXPECT_STREQ(Feldra::PrefixForType(Feldra::kEdmSingle), "");
  EXPECT_STREQ(Feldra::PrefixForType(Feldra::kEdmNull), "");
}

TEST_F(Property, EdmNamesAreMatchedInAnyCaseAndOthersAreComplex) {
  EXPECT_EQ(Feldra::TypeFromEdmName("edm.int32"), Feldra::kEdmInt32);
  EXPECT_EQ(Feldra::TypeFromEdmName("EDM.DATETIMEOFFSET"), Feldra::kEdmDateTimeOffset);
  EXPECT_EQ(Feldra::TypeFromEdmName("null"), Feldra::kEdmNull);
  // Whatever is not a known Edm name counts as a complex type, even with "Edm." in front, so a
  // misspelt primitive type is not reported here. A null name ends the same way, whereas
  // TypeFromPropertyName gives kEdmNull for it.
  EXPECT_EQ(Feldra::TypeFromEdmName("Edm.Foo"), Feldra::kEdmComplexType);
  EXPECT_EQ(Feldra::TypeFromEdmName("Game.Options"), Feldra::kEdmComplexType);
  EXPECT_EQ(Feldra::TypeFromEdmName(ZString()), Feldra::kEdmComplexType);
  // The round trip covers kEdmNull and kEdmComplexType too, so a type code added without a
  // matching name fails here. Valid codes end at kEdmTypeCount - 1; the count itself has no name.
  for (int32_t code = 0; code < Feldra::kEdmTypeCount; ++code)
    EXPECT_EQ(Feldra::TypeFromEdmName(Feldra::EdmName(code)), code);
  EXPECT_EQ(Feldra::EdmName(Feldra::kEdmTypeCount), nullptr);
}

TEST_F(Property, AMetadataRecordGivesTypeNameAndDescriptor) {
  // "Price" carries no prefix, so the decimal type can come only from the record. The property
  // points at this very record instead of holding a copy, so the record must outlive it.
  const Feldra::ZMetadataProperty record("Price", Feldra::kEdmDecimal, "Edm.Decimal", false);
  const ZProperty property(record, "https://h/svc/");
  EXPECT_EQ(property.GetType(), Feldra::kEdmDecimal);
  EXPECT_EQ(property.GetDescriptor(), &record);
  EXPECT_EQ(Text(property.GetName()), "Price");
  EXPECT_EQ(Text(property.GetServiceRoot()), "https://h/svc/");
  EXPECT_TRUE(property.IsKindOf(Feldra::GetDataObjectClasses().property));
  EXPECT_FALSE(property.IsKindOf(Feldra::GetDataObjectClasses().entity));
}

TEST_F(Property, IntegerAccessorsRefuseWhatDoesNotFit) {
  // Each text is stored as a read of a bare JSON value stores it.
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    int64_t value;
  };
  // The rows sit on both sides of the 8-bit limits: 127 and -128 are read, 128 and -129 are
  // refused rather than wrapped round.
  const Case sbytes[] = {{"i8_A", "-128", true, -128}, {"i8_A", "127", true, 127}, {"i8_A", "128", false, 0},
                         {"i8_A", "-129", false, 0}};
  // Besides the 32-bit limits, "12abc" shows that digits followed by other text are accepted: the
  // number read so far, 12, is the result.
  const Case int32s[] = {{"i32_A", "2147483647", true, INT32_MAX}, {"i32_A", "-2147483648", true, INT32_MIN},
                         {"i32_A", "2147483648", false, 0}, {"i32_A", "12abc", true, 12}};
  for (const Case& c : sbytes) {
    ZProperty property(c.name, "");
    property.ReadMember("", Feldra::ZJsonValue(c.text, false));
    // No row expects 7, so finding it afterwards proves that a refused read leaves the caller's
    // variable alone.
    int8_t value = 7;
    EXPECT_EQ(property.GetSByte(&value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 7) << c.text;
  }
  for (const Case& c : int32s) {
    ZProperty property(c.name, "");
    property.ReadMember("", Feldra::ZJsonValue(c.text, false));
    int32_t value = 7;
    EXPECT_EQ(property.GetInt32(&value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 7) << c.text;
  }
  ZProperty wide("i64_A", "");
  // Here the number arrives as a quoted JSON string. -9000000000 lies below INT32_MIN, so a
  // conversion passing through 32 bits would give another value.
  wide.ReadMember("", Feldra::ZJsonValue("-9000000000", true));
  int64_t value = 0;
  EXPECT_TRUE(wide.GetInt64(&value));
  EXPECT_EQ(value, -9000000000);
}

TEST_F(Property, BooleansAreTrueOnlyForTheWordTrue) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"1", false}, {"false", false}, {"yes", false}};
  for (const auto& c : cases) {
    ZProperty property("b_On", "");
    property.ReadMember("", Feldra::ZJsonValue(c.text, false));
    // Starting from the opposite of the expected value exposes a getter that reports success
    // without writing. A text such as "yes" is no failure: the read succeeds and gives false.
    bool value = !c.value;
    EXPECT_TRUE(property.GetBoolean(&value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(Property, EveryGetterFailsOnANullAnEmptyOrAnotherType) {
  // Lambdas without captures convert to plain function pointers, which lets one table hold getters
  // whose output types differ.
  struct Getter {
    const char* name;
    bool (*get)(const ZProperty&);
  };
  const Getter getters[] = {
      {"i8_A", [](const ZProperty& p) { int8_t v; return p.GetSByte(&v); }},
      {"i32_A", [](const ZProperty& p) { int32_t v; return p.GetInt32(&v); }},
      {"i64_A", [](const ZProperty& p) { int64_t v; return p.GetInt64(&v); }},
      {"b_A", [](const ZProperty& p) { bool v; return p.GetBoolean(&v); }},
      {"s_A", [](const ZProperty& p) { ZString v; return p.GetString(&v); }},
  };
  for (const Getter& getter : getters) {
    ZProperty empty(getter.name, "");
    EXPECT_FALSE(getter.get(empty)) << getter.name << " empty";
    ZProperty null(getter.name, "");
    // A bare null sets the flag but leaves the text "null" in place. The string getter must look
    // at the flag, or it would hand out "null" as a real string.
    null.ReadMember("", Feldra::ZJsonValue("null", false));
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(Text(null.GetValueText()), "null");
    EXPECT_FALSE(getter.get(null)) << getter.name << " null";
    // The text "1" would convert to an integer or a string, so these refusals come from the type
    // alone.
    ZProperty other("f_A", "");
    other.ReadMember("", Feldra::ZJsonValue("1", false));
    EXPECT_FALSE(getter.get(other)) << getter.name << " on a double";
  }
}

TEST_F(Property, SettersKeepToTheirTypesAndClearTheNullFlag) {
  ZProperty name("s_Name", "");
  // Beginning with a null makes the cleared flag below visible as the work of a successful setter.
  name.ReadMember("", Feldra::ZJsonValue("null", false));
  EXPECT_FALSE(name.SetString(static_cast<const char*>(nullptr)));
  // The two overloads differ on empty input: an empty ZString counts as no value and is refused,
  // while a plain "" is stored.
  EXPECT_FALSE(name.SetString(ZString("")));
  EXPECT_TRUE(name.SetString(""));  // an empty plain text is a value
  EXPECT_FALSE(name.IsNull());
  EXPECT_TRUE(name.SetString(ZString("bob")));
  ZString value;
  EXPECT_TRUE(name.GetString(&value));
  EXPECT_EQ(Text(value), "bob");
  EXPECT_FALSE(name.SetInt32(1));

  ZProperty level("i32_Level", "");
  EXPECT_TRUE(level.SetInt32(-42));
  EXPECT_EQ(Text(level.GetValueText()), "-42");
  EXPECT_FALSE(level.SetString("x"));
  EXPECT_FALSE(level.SetDateTime(Feldra::ZDateTime(2013, 5, 14, 3661)));

  // The last argument is the second of the day: 3661 = 1 * 3600 + 1 * 60 + 1, hence 01:01:01. The
  // same date is stored in three forms, and the property's type decides whether the date part and
  // the closing Z are written.
  const Feldra::ZDateTime date(2013, 5, 14, 3661);
  const struct {
    const char* name;
    const char* stored;
  } dates[] = {{"d_When", "2013-05-14T01:01:01"}, {"dto_When", "2013-05-14T01:01:01Z"}, {"t_At", "01:01:01"}};
  for (const auto& c : dates) {
    ZProperty property(c.name, "");
    EXPECT_TRUE(property.SetDateTime(date)) << c.name;
    EXPECT_EQ(Text(property.GetValueText()), c.stored);
  }
}

TEST_F(Property, DefaultsFollowTheType) {
  const struct {
    const char* name;
    const char* value;  // null: depends on the clock or the generator
  } cases[] = {{"b_On", "false"}, {"i8_A", "0"}, {"i16_A", "0"}, {"i32_A", "0"}, {"i64_A", "0"}, {"f_A", "0.0"},
               {"s_A", ""},       {"bin_A", ""}, {"d_A", nullptr}, {"dto_A", nullptr}, {"t_A", nullptr},
               {"g_A", nullptr}};
  for (const auto& c : cases) {
    ZProperty property(c.name, "");
    property.SetDefault();
    if (c.value) {
      EXPECT_EQ(Text(property.GetValueText()), c.value) << c.name;
    }
  }
  // Values taken from the clock or the generator differ between runs, so their length is what can
  // be compared.
  const auto lengthOf = [](const char* name) {
    ZProperty property(name, "");
    property.SetDefault();
    return property.GetValueText().Length();
  };
  EXPECT_EQ(lengthOf("d_A"), 19);   // YYYY-MM-DDTHH:MM:SS
  EXPECT_EQ(lengthOf("dto_A"), 20); // ... followed by Z
  EXPECT_EQ(lengthOf("t_A"), 8);    // HH:MM:SS
  EXPECT_EQ(lengthOf("g_A"), 36);
  // The records are declared before the properties that point at them, so they are destroyed after
  // them.
  const Feldra::ZMetadataProperty byte("Small", Feldra::kEdmByte, "Edm.Byte", false);
  const Feldra::ZMetadataProperty decimal("Price", Feldra::kEdmDecimal, "Edm.Decimal", false);
  ZProperty small(byte, "");
  ZProperty price(decimal, "");
  small.SetDefault();
  price.SetDefault();
  EXPECT_EQ(Text(small.GetValueText()), "00");
  EXPECT_EQ(Text(price.GetValueText()), "0.0");
  // "x_" gives kEdmNull, a type without a default, so SetDefault must leave the stored "5"
  // untouched.
  ZProperty untyped("x_A", "");
  untyped.ReadMember("", Feldra::ZJsonValue("5", false));
  untyped.SetDefault();
  EXPECT_EQ(Text(untyped.GetValueText()), "5");
}

TEST_F(Property, UriLiteralsEscapeDelimitersAndQuotes) {
  // Without keepQuotes a quote is doubled, as OData wants inside a string literal, and then
  // escaped: ' becomes '' and then %27%27. With it the quote passes through as it is. A '%' is
  // escaped even in text that looks escaped already, so "%25" becomes "%2525" and callers must
  // escape a text just once. Characters outside ASCII are escaped byte by byte in their UTF-8
  // form.
  const struct {
    const char* text;
    bool keepQuotes;
    const char* escaped;
  } cases[] = {
      {"it's a/b", false, "it%27%27s%20a%2Fb"},
      {"it's a/b", true, "it's%20a%2Fb"},
      {"\n\r !$&()*+,/:;=?@[]", false, "%0A%0D%20%21%24%26%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D"},
      // A '%' would start an escape, a '#' would cut the URL at a fragment.
      {"100%25#top\"", false, "100%2525%23top%22"},
      {"caf\xC3\xA9", false, "caf%C3%A9"},
      {"plain-text_1.~", false, "plain-text_1.~"},
      {"", false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(Feldra::EscapeUriLiteral(c.text, c.keepQuotes)), c.escaped) << c.text;
  // Null stays null and does not turn into the empty string that "" gives.
  EXPECT_TRUE(Feldra::EscapeUriLiteral(ZString(), false).IsNull());
}

TEST_F(Property, QualifiedNamesSplitAtTheFirstPoint) {
  const struct {
    const char* text;
    bool ok;
    const char* nameSpace;
    const char* name;
  } cases[] = {{"Game.Player", true, "Game", "Player"}, {"A.B.C", true, "A", "B.C"}, {"Game.", true, "Game", ""},
               {".Player", false, "-", "-"},          {"Player", false, "-", "-"}, {"", false, "-", "-"}};
  for (const auto& c : cases) {
    // The "-" marks show that a failed split writes to neither output. An empty namespace is a
    // failure, an empty name after the point is not, and "A.B.C" keeps its second point in the
    // name "B.C".
    ZString nameSpace("-");
    ZString name("-");
    EXPECT_EQ(Feldra::SplitQualifiedName(c.text, nameSpace, name), c.ok) << c.text;
    EXPECT_EQ(Text(nameSpace), c.nameSpace) << c.text;
    EXPECT_EQ(Text(name), c.name) << c.text;
  }
}

}  // namespace
