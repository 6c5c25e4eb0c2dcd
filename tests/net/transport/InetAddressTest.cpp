/*
 * Checks how an address object parses text, when it resorts to a name lookup, and how it prints,
 * lays out and orders its value. Parsing runs from a table of cases against a fixed resolver
 * table, with the resolver's lookup counter showing whether a name was asked for. The remaining
 * tests read the log for the lookup warning and look at the object's raw bytes and comparison
 * operators.
 */
#include "net/transport/inet/InetAddress.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "net/kit/log/Log.h"
#include "platform/net/Resolver.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

using Corvane::InetAddress;
using Lookup = Corvane::InetAddress::Lookup;

// A null String yields empty text here, so GetText is not called on it.
std::u16string Text(const Corvane::String& s) { return s.IsNull() ? u"" : s.GetText(); }

TEST(KitInetAddress, TextsGiveAddressesAndOnlyHostNamesAreLookedUp) {
  platform::ScopedResolverTable names({{"peer.test", 0x7F000002u}});
  const struct {
    const char16_t* text;
    Lookup lookup;
    bool ok;
    uint32_t address;
    uint32_t lookups;
  } cases[] = {
      {u"0.0.0.0", Lookup::kResolveNames, true, 0, 0},
      {u"", Lookup::kResolveNames, true, 0, 0},
      {nullptr, Lookup::kResolveNames, true, 0, 0},
      {u"255.255.255.255", Lookup::kResolveNames, true, 0xFFFFFFFFu, 0},
      {u"10.1.2.3", Lookup::kResolveNames, true, 0x0A010203u, 0},
      {u"192.168.001.2", Lookup::kDottedOnly, true, 0xC0A80102u, 0},
      {u"peer.test", Lookup::kResolveNames, true, 0x7F000002u, 1},
      {u"unknown.test", Lookup::kResolveNames, false, 0xFFFFFFFFu, 1},  // exactly one lookup
      {u"10.1.2.3:3074", Lookup::kResolveNames, false, 0xFFFFFFFFu, 1},  // not an address
      {u"peer.test", Lookup::kDottedOnly, false, 0xFFFFFFFFu, 0},        // from a peer: no lookup
      {u"256.1.1.1", Lookup::kDottedOnly, false, 0xFFFFFFFFu, 0},
      {u"1.2.3", Lookup::kDottedOnly, false, 0xFFFFFFFFu, 0},
      {u"1.2.3.4.5", Lookup::kDottedOnly, false, 0xFFFFFFFFu, 0},
      {u"1.2.3.0004", Lookup::kDottedOnly, false, 0xFFFFFFFFu, 0},
      {u" 1.2.3.4", Lookup::kDottedOnly, false, 0xFFFFFFFFu, 0},
      {u"1..3.4", Lookup::kDottedOnly, false, 0xFFFFFFFFu, 0},
  };
  for (const auto& c : cases) {
    // Building a u16string from null is undefined, so the null case gets a label of its own.
    SCOPED_TRACE(c.text == nullptr ? std::string("(null)") : std::string(c.text, c.text + std::u16string(c.text).size()));
    InetAddress address;
    address.SetAddress(0x01020304u);
    // The counter carries over from case to case, so the difference is what gets compared.
    const uint32_t before = platform::GetResolverLookupCount();
    EXPECT_EQ(address.SetAddress(c.text, c.lookup), c.ok);
    EXPECT_EQ(platform::GetResolverLookupCount() - before, c.lookups);
    EXPECT_EQ(address.GetAddress(), c.address);
  }
}

TEST(KitInetAddress, ALookupIsLoggedAsAWarning) {
  platform::ScopedResolverTable names({});
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  InetAddress address;
  EXPECT_FALSE(address.SetAddress(u"nowhere.test"));
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_NE(recording.Lines()[0].find(u"Inet Address \"nowhere.test\" requires a lookup"), std::u16string::npos);
  // A dotted address needs no lookup, so the line count stays at one.
  EXPECT_TRUE(address.SetAddress(u"10.0.0.1"));
  EXPECT_EQ(recording.Lines().size(), 1u);
}

TEST(KitInetAddress, TextsPortsEqualityAndOrder) {
  const InetAddress peer(u"10.1.2.3", 3074);
  EXPECT_EQ(Text(peer.ToString()), u"10.1.2.3:3074");
  EXPECT_EQ(Text(peer.GetAddressString()), u"10.1.2.3");
  EXPECT_EQ(Text(peer.GetPortString()), u"3074");
  EXPECT_EQ(peer.GetPort(), 3074);
  // One character short of the minimum: the call must refuse without writing anything, not even a
  // cut-off text.
  char16_t small[InetAddress::kMinTextCapacity - 1] = u"untouched";
  EXPECT_FALSE(peer.GetAddressText(small, std::size(small)));
  EXPECT_EQ(std::u16string(small), u"untouched");
  // Pins the object's layout by offset; a member or a virtual function put in front of these
  // fields would shift the bytes.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&peer);
  EXPECT_EQ(bytes[0], 2);     // the family, then the port in network order
  EXPECT_EQ(bytes[2], 0x0C);  // 3074 = 0x0C02
  EXPECT_EQ(bytes[3], 0x02);
  EXPECT_EQ(bytes[4], 10);    // the address in network order
  EXPECT_EQ(bytes[7], 3);

  EXPECT_EQ(peer, InetAddress(u"10.1.2.3", 3074));
  EXPECT_NE(peer, InetAddress(u"10.1.2.3", 3075));
  EXPECT_NE(peer, InetAddress(u"10.1.2.4", 3074));
  // The stored word compares as a signed number: 0.0.0.128 keeps its high bit there.
  EXPECT_LT(InetAddress(u"0.0.0.128", 1), InetAddress(u"1.0.0.0", 1));
  EXPECT_LT(InetAddress(u"2.0.0.0", 1), InetAddress(u"1.0.0.1", 1));
  // In network order, read on a little-endian machine, 255 would be 0xFF00 and 256 would be 1,
  // which would reverse the result.
  EXPECT_LT(InetAddress(u"1.0.0.0", 255), InetAddress(u"1.0.0.0", 256));  // then the port in host order
  EXPECT_FALSE(peer < peer);
}

}  // namespace
