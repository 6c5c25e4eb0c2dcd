#include "net/transport/urls/StationURL.h"

#include <gtest/gtest.h>

#include <string>

#include "net/kit/errors/ResultCodes.h"
#include "platform/net/Resolver.h"

namespace {

using Corvane::StationURL;
using Lookup = Corvane::InetAddress::Lookup;

std::u16string UrlText(const Corvane::String& s) { return s.IsNull() ? u"(null)" : s.GetText(); }

TEST(KitStationURL, ValidityOfTexts) {
  platform::ScopedResolverTable names({{"peer.test", 0x7F000002u}});
  const struct {
    const char16_t* text;
    bool valid;
    StationURL::Scheme scheme;
  } cases[] = {
      {u"prudp:/", true, StationURL::kSchemePRUDP},
      {u"prudps:/address=1.2.3.4", true, StationURL::kSchemePRUDPS},
      {u"udp:/port=9", true, StationURL::kSchemeUDP},
      {u"PRUDP:/address=1.2.3.4", false, StationURL::kSchemeNone},  // schemes are case-sensitive
      {u"http:/", false, StationURL::kSchemeNone},
      {u"prudp", false, StationURL::kSchemeNone},
      {u":/port=1", false, StationURL::kSchemeNone},
      {u"pr.udp:/", false, StationURL::kSchemeNone},
      {u"prudp:/port=1;;sid=2", false, StationURL::kSchemePRUDP},
      {u"prudp:/;port=1", false, StationURL::kSchemePRUDP},
      {u"prudp:/;", false, StationURL::kSchemePRUDP},
      {u"prudp:/port=1;", true, StationURL::kSchemePRUDP},  // one ';' at the end is allowed
      {u"prudp:/port=", false, StationURL::kSchemePRUDP},
      {u"prudp:/=5", false, StationURL::kSchemePRUDP},
      {u"prudp:/port", false, StationURL::kSchemePRUDP},
      {u"prudp:/sid=1=2", false, StationURL::kSchemePRUDP},
      {u"prudp:/port=1#a=1#b=2", false, StationURL::kSchemePRUDP},
      {u"prudp:/port=1#a=1;b=2", true, StationURL::kSchemePRUDP},
      {u"prudp:/address=peer.test", true, StationURL::kSchemePRUDP},
      {u"prudp:/address=nowhere.test", false, StationURL::kSchemePRUDP},
      {nullptr, false, StationURL::kSchemeNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? std::string("(null)") : std::string(c.text, c.text + std::u16string(c.text).size()));
    StationURL url(c.text);
    EXPECT_EQ(url.IsValid(), c.valid);
    EXPECT_EQ(url.GetType(), c.scheme);
  }
  const std::u16string longScheme(64, u'p');
  EXPECT_FALSE(StationURL((longScheme + u":/").c_str()).IsValid());
  EXPECT_FALSE(StationURL((std::u16string(63, u'p') + u":/").c_str()).IsValid());  // read, but not a scheme known
}

TEST(KitStationURL, ParsedFieldsAndFormattingBack) {
  StationURL empty(u"prudp:/");
  EXPECT_EQ(empty.GetAddress().Length(), 0u);
  EXPECT_EQ(empty.GetPortNumber(), 0);
  EXPECT_EQ(UrlText(empty.GetURL()), u"prudp:/");
  EXPECT_EQ(UrlText(StationURL().GetURL()), u"prudp:/");

  StationURL split(u"prudp:/port=5#address=9.9.9.9");
  EXPECT_EQ(split.GetPortNumber(), 5);
  EXPECT_EQ(split.GetInetAddress().GetAddress(), 0u);
  EXPECT_EQ(UrlText(split.GetURL()), u"prudp:/port=5#address=9.9.9.9");

  StationURL broadcast(u"udp:/address=255.255.255.255;port=30000", Lookup::kDottedOnly);
  EXPECT_TRUE(broadcast.IsValid());
  EXPECT_EQ(broadcast.GetInetAddress().GetAddress(), 0xFFFFFFFFu);

  StationURL ordered(u"prudp:/address=10.0.0.5;port=3074;type=2;sid=15");
  EXPECT_EQ(UrlText(ordered.GetURL()), u"prudp:/address=10.0.0.5;port=3074;type=2;sid=15");  // the text as given
  ordered.SetPortNumber(3074);  // a field change: formatted again, text parameters in key order
  EXPECT_EQ(UrlText(ordered.GetURL()), u"prudp:/address=10.0.0.5;port=3074;sid=15;type=2");
  EXPECT_EQ(ordered.GetStreamID(), 15);  // sid moves to the numeric parameters, behind type
  EXPECT_EQ(UrlText(ordered.GetURL()), u"prudp:/address=10.0.0.5;port=3074;type=2;sid=15");
  EXPECT_EQ(ordered.GetURLType(), 2u);

  StationURL keys(u"prudp:/sid=1;type=1;RVCID=3;CID=4;PID=x");
  keys.SetPortNumber(1);
  EXPECT_EQ(UrlText(keys.GetURL()), u"prudp:/port=1;CID=4;PID=x;RVCID=3;sid=1;type=1");  // upper case first
}

TEST(KitStationURL, IntegerParametersAndSetters) {
  StationURL url(u"prudp:/sid=abc");
  EXPECT_EQ(StationURL(u"prudp:/").GetIntParam(StationURL::kKeyStreamId, 7), 7);
  EXPECT_EQ(url.GetIntParam(StationURL::kKeyStreamId, 7), 0);  // not a number
  EXPECT_EQ(UrlText(url.GetURL()), u"prudp:/sid=0");
  EXPECT_EQ(url.SetIntParam(u"CID", -12).GetCode(), Corvane::kOutcomeSuccess);
  EXPECT_EQ(url.GetIntParam(u"CID", 0), -12);
  url.SetRVConnectionID(77);
  url.SetStreamType(1);
  url.SetStreamID(255);
  url.SetParamValue(u"natf", u"1", false);
  url.SetParamValue(u"note", u"x", true);
  ASSERT_TRUE(url.SetAddress(u"127.0.0.2"));
  url.SetPortNumber(5000);
  EXPECT_EQ(UrlText(url.GetURL()), u"prudp:/address=127.0.0.2;port=5000;natf=1;CID=-12;RVCID=77;sid=255;stream=1#note=x");
  EXPECT_EQ(url.GetStreamID(), 255);
  EXPECT_EQ(url.GetRVConnectionID(), 77u);
  EXPECT_EQ(url.GetConnectionID(), static_cast<uint32_t>(-12));

  // A text read back parses to the same fields.
  StationURL again(url.GetURL());
  EXPECT_EQ(again, url);
  EXPECT_EQ(again.GetPortNumber(), 5000);
}

TEST(KitStationURL, ComparisonCopiesAndTheTextLimit) {
  StationURL a(u"prudp:/port=5;address=1.2.3.4");
  StationURL b(u"prudp:/address=1.2.3.4;port=5");
  EXPECT_NE(UrlText(a.GetURL()), UrlText(b.GetURL()));  // as written until a field changes
  a.SetPortNumber(5);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a.IsSameAddress(StationURL(u"prudp:/address=1.2.3.4;port=5;sid=3")));
  EXPECT_FALSE(a.IsSameAddress(StationURL(u"prudp:/address=1.2.3.4;port=6")));

  StationURL copy(b);
  EXPECT_EQ(copy, b);
  StationURL assigned;
  assigned = a;
  EXPECT_EQ(assigned.GetPortNumber(), 5);
  assigned.SetURL(nullptr);  // drops the text only
  EXPECT_EQ(assigned.GetPortNumber(), 5);

  StationURL big;
  big.SetParamValue(u"k", std::u16string(1100, u'v').c_str(), false);
  EXPECT_TRUE(big.GetURL().IsNull());  // longer than 1023 characters: no text
  EXPECT_FALSE(big.IsValid());
}

TEST(KitStationURL, TextsFromPeersTakeDottedAddressesOnly) {
  platform::ScopedResolverTable names({{"peer.test", 0x7F000002u}});
  const uint32_t before = platform::GetResolverLookupCount();
  StationURL fromPeer(u"prudp:/address=peer.test;port=1", Lookup::kDottedOnly);
  EXPECT_FALSE(fromPeer.IsValid());
  StationURL copied(fromPeer);
  copied.SetURL(u"prudp:/address=peer.test");
  EXPECT_FALSE(copied.IsValid());  // the copy keeps the mode
  EXPECT_EQ(platform::GetResolverLookupCount(), before);
  StationURL local(u"prudp:/address=peer.test;port=1");
  EXPECT_TRUE(local.IsValid());
  EXPECT_EQ(platform::GetResolverLookupCount(), before + 1);
}

}  // namespace
