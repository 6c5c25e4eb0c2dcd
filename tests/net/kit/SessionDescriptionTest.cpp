#include "net/kit/session/SessionDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/session/JoinRequest.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

using Corvane::SessionDescription;

std::u16string Attribute(const SessionDescription& d, const char16_t* key, uint32_t capacity = 128) {
  char16_t value[128];
  if (!d.GetAttribute(key, value, capacity)) return u"<absent>";
  return value;
}

std::u16string AttributesText(const SessionDescription& d) {
  char16_t text[SessionDescription::kAttributesTextCapacity];
  d.GetAttributesText(text, SessionDescription::kAttributesTextCapacity);
  return text;
}

TEST(KitSessionDescription, AttributesKeepTheirRules) {
  SessionDescription d;
  const std::u16string longest(127, u'k');
  const std::u16string tooLong(128, u'k');
  struct Case {
    const char16_t* key;
    const char16_t* value;
    bool stored;
  };
  const Case cases[] = {
      {u"MapID", u"3", true},          {u"GameMode", u"a=b", true},  // '=' is fine in a value
      {u"a|b", u"c", true},            // '|' is fine in a key
      {u"Bad=Key", u"1", false},       {u"Flags", u"1|2", false},
      {nullptr, u"1", false},          {u"Flags", nullptr, false},
      {longest.c_str(), u"1", true},   {tooLong.c_str(), u"1", false},
      {u"Long", tooLong.c_str(), false}, {u"", u"empty key", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d.SetAttribute(c.key, c.value), c.stored) << (c.key ? std::string(c.key, c.key + 1) : "null");
  }
  EXPECT_EQ(Attribute(d, u"MapID"), u"3");
  EXPECT_TRUE(d.SetAttribute(u"MapID", u"4"));  // replaces
  EXPECT_EQ(Attribute(d, u"MapID"), u"4");
  EXPECT_FALSE(d.HasAttribute(u"Flags"));
  EXPECT_EQ(Attribute(d, u"Absent"), u"<absent>");
  EXPECT_EQ(Attribute(d, u"GameMode", 2), u"a");  // cut to capacity − 1
  char16_t none[1];
  EXPECT_FALSE(d.GetAttribute(u"MapID", none, 0));
  EXPECT_EQ(d.GetAttributeCount(), 5u);
}

TEST(KitSessionDescription, AttributesTextIsInKeyOrderAndParsesBackToTheSameMap) {
  SessionDescription d;
  d.SetAttribute(u"b", u"2");
  d.SetAttribute(u"a", u"x=y");
  d.SetAttribute(u"B", u"");
  EXPECT_EQ(AttributesText(d), u"B=|a=x=y|b=2|");
  SessionDescription parsed;
  parsed.SetAttribute(u"old", u"gone");
  parsed.ParseAttributesText(AttributesText(d).c_str());
  EXPECT_EQ(AttributesText(parsed), u"B=|a=x=y|b=2|");
  EXPECT_FALSE(parsed.HasAttribute(u"old"));
  char16_t cut[5];
  d.GetAttributesText(cut, 5);
  EXPECT_EQ(std::u16string(cut), u"B=|a");
}

TEST(KitSessionDescription, ParsingStopsAtALastPairLeftOpenAndSkipsPairsThatBreakTheRules) {
  struct Case {
    const char16_t* text;
    const char16_t* parsed;  // the attributes text after parsing
  };
  const std::u16string longValue = u"k=" + std::u16string(300, u'v') + u"|ok=1|";
  const Case cases[] = {
      {u"a=1|b=2", u"a=1|"},      // the last '|' missing
      {u"a=1|b", u"a=1|"},        // the last '=' missing
      {u"a=1|b=", u"a=1|"},
      {u"=", u""},
      {u"|", u""},                // no '=' at all
      {longValue.c_str(), u"ok=1|"},  // a value cut to 255 is still too long
      {u"", u""},
  };
  for (const Case& c : cases) {
    SessionDescription d;
    d.ParseAttributesText(c.text);
    EXPECT_EQ(AttributesText(d), c.parsed) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  SessionDescription d;
  d.ParseAttributesText(nullptr);
  EXPECT_EQ(d.GetAttributeCount(), 0u);
}

SessionDescription Sample() {
  SessionDescription d;
  d.SetProductName(u"Vallorn");
  d.SetSessionName(u"Harbour \u00e9");
  d.SetHostURL(u"prudp:/address=127.0.0.1;port=9103");
  d.SetDetail(u"");
  d.SetFirstNumber(1);
  d.SetSecondNumber(2);
  d.SetThirdNumber(3);
  d.SetFourthNumber(0xA1B2C3D4u);
  d.SetAttribute(u"MapID", u"3");
  return d;
}

TEST(KitSessionDescription, TheByteFormatInItsOrder) {
  SessionDescription d;
  d.SetProductName(u"P");
  d.SetSessionName(u"");
  d.SetSecondNumber(2);
  d.SetThirdNumber(3);
  d.SetFirstNumber(1);
  d.SetFourthNumber(4);
  d.SetAttribute(u"k", u"v");
  Corvane::ByteStream out;
  ASSERT_TRUE(d.Write(out));
  Corvane::Buffer* b = out.GetBuffer();
  const std::vector<unsigned char> bytes(b->GetData(), b->GetData() + b->GetLength());
  const std::vector<unsigned char> expected = {
      1,                                   // version
      2, 0, 'P', 0,                        // product name
      1, 0, 0,                             // session name: empty, the terminator alone
      2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0,
      0, 0,                                // origin: null
      0, 0,                                // detail: null
      0, 0,                                // host URL: null
      5, 0, 'k', '=', 'v', '|', 0,         // attributes
  };
  EXPECT_EQ(bytes, expected);
}

TEST(KitSessionDescription, ARecordReadsBackWhole) {
  const SessionDescription d = Sample();
  Corvane::ByteStream out;
  ASSERT_TRUE(d.Write(out));
  Corvane::ByteStream in(out.GetBuffer());
  SessionDescription read;
  read.SetOrigin(u"LAN");  // written as null in the record: the reader's value stays
  ASSERT_TRUE(read.Read(in));
  EXPECT_TRUE(read.GetProductName() == d.GetProductName());
  EXPECT_TRUE(read.GetSessionName() == Corvane::String(u"Harbour \u00e9"));
  EXPECT_TRUE(read.GetHostURL() == d.GetHostURL());
  EXPECT_TRUE(read.GetOrigin() == Corvane::String(u"LAN"));
  EXPECT_TRUE(read.GetDetail() == Corvane::String(u""));
  EXPECT_EQ(read.GetFirstNumber(), 1u);
  EXPECT_EQ(read.GetSecondNumber(), 2u);
  EXPECT_EQ(read.GetThirdNumber(), 3u);
  EXPECT_EQ(read.GetFourthNumber(), 0xA1B2C3D4u);
  EXPECT_EQ(Attribute(read, u"MapID"), u"3");
}

TEST(KitSessionDescription, AWrongVersionOrAShortRecordFails) {
  kit_test::ScopedLogRecording quiet(Corvane::EventLog::GetInstance(), Corvane::kLogSilentLevel + 1);
  Corvane::ByteStream out;
  ASSERT_TRUE(Sample().Write(out));
  Corvane::Buffer* b = out.GetBuffer();
  b->GetData()[0] = 2;
  {
    Corvane::ByteStream in(b);
    SessionDescription read;
    read.SetProductName(u"mine");
    EXPECT_FALSE(read.Read(in));
    EXPECT_TRUE(read.GetProductName() == Corvane::String(u"mine"));
  }
  b->GetData()[0] = 1;
  const uint32_t whole = b->GetLength();
  for (uint32_t cut : {whole - 1, whole - 5, 10u, 1u}) {
    b->SetLength(cut);
    Corvane::ByteStream in(b);
    SessionDescription read;
    EXPECT_FALSE(read.Read(in)) << cut;
  }
}

TEST(KitSessionDescription, AttributesCutAtTheRecordsLimitKeepTheWholePairsBeforeTheCut) {
  SessionDescription d;
  // 10 pairs of 120 characters each: far beyond 1023 characters of text.
  for (int i = 0; i < 10; ++i) {
    const std::u16string key = u"key" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    d.SetAttribute(key.c_str(), std::u16string(120, u'v').c_str());
  }
  Corvane::ByteStream out;
  ASSERT_TRUE(d.Write(out));
  Corvane::ByteStream in(out.GetBuffer());
  SessionDescription read;
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(read.GetAttributeCount(), 8u);  // 8 × 126 = 1008 characters, the 9th is cut open
  EXPECT_TRUE(read.HasAttribute(u"key7"));
  EXPECT_FALSE(read.HasAttribute(u"key8"));
}

TEST(KitSessionDescription, NonAsciiAttributesComeBackAsManyPairsAsWereWritten) {
  SessionDescription d;
  // Three-byte characters: 8 pairs of 126 characters are 1008 characters but near 3000
  // bytes of UTF-8, so a cut in bytes would keep only two of them.
  for (int i = 0; i < 10; ++i) {
    const std::u16string key = u"\u00e9" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    d.SetAttribute(key.c_str(), std::u16string(120, u'\u6c34').c_str());
  }
  Corvane::ByteStream out;
  ASSERT_TRUE(d.Write(out));
  Corvane::ByteStream in(out.GetBuffer());
  SessionDescription read;
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(read.GetAttributeCount(), 8u);
  EXPECT_EQ(Attribute(read, u"\u00e97"), std::u16string(120, u'\u6c34'));
  EXPECT_FALSE(in.HasError());
}

TEST(KitSessionDescription, ACutNeverSplitsASurrogatePair) {
  SessionDescription d;
  // Pairs of 125 characters: the ninth reaches the cut at 1023 characters on the first
  // half of a pair.
  std::u16string value;
  for (int i = 0; i < 60; ++i) value += u"\U0001F600";
  for (int i = 0; i < 9; ++i) {
    const std::u16string key = std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"kk";
    d.SetAttribute(key.c_str(), value.c_str());
  }
  char16_t text[1024];
  d.GetAttributesText(text, 1024);
  const std::u16string cut(text);
  ASSERT_FALSE(cut.empty());
  EXPECT_LE(cut.size(), 1023u);
  EXPECT_FALSE(cut.back() >= 0xD800 && cut.back() <= 0xDBFF);
  Corvane::ByteStream out;
  EXPECT_TRUE(d.Write(out));  // the cut text still converts
}

TEST(KitJoinRequest, TheGameAcceptsOrRefusesAndAnUndecidedRequestIsAccepted) {
  Corvane::JoinRequest refused;
  EXPECT_EQ(refused.GetState(), Corvane::JoinRequest::kUndecided);
  refused.Refuse(Corvane::Result(Corvane::kOutcomeErrorAccessDenied));
  refused.AcceptIfUndecided();
  EXPECT_EQ(refused.GetState(), Corvane::JoinRequest::kRefused);
  EXPECT_EQ(refused.GetResult().GetCode(), Corvane::kOutcomeErrorAccessDenied);
  Corvane::JoinRequest accepted;
  accepted.Accept();
  EXPECT_EQ(accepted.GetState(), Corvane::JoinRequest::kAccepted);
  Corvane::JoinRequest undecided;
  undecided.AcceptIfUndecided();
  EXPECT_EQ(undecided.GetState(), Corvane::JoinRequest::kAccepted);
}

}  // namespace
