#include "online/feldra/net/Uuid.h"

#include <gtest/gtest.h>

#include <cstring>

#include "online/feldra/net/NetworkAdapters.h"
#include "platform/net/NetworkInterfaces.h"

namespace {

using platform::InterfaceKind;

constexpr std::array<uint8_t, 6> kMac = {0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

platform::InterfaceAddress Row(uint32_t index, InterfaceKind kind, std::array<uint8_t, 4> address,
                               std::array<uint8_t, 4> mask, std::array<uint8_t, 6> mac) {
  return {index, kind, address, mask, mac};
}

const platform::InterfaceAddress kLoopback = Row(1, InterfaceKind::kLoopback, {127, 0, 0, 1}, {255, 0, 0, 0}, {});
const platform::InterfaceAddress kWired = Row(2, InterfaceKind::kEthernet, {192, 168, 1, 20}, {255, 255, 255, 0}, kMac);

int64_t gMilliseconds = 0;
int64_t FixedClock() { return gMilliseconds; }

class UuidTest : public ::testing::Test {
 protected:
  UuidTest() { Feldra::SetUuidClock(&FixedClock); }
  ~UuidTest() override { Feldra::SetUuidClock(nullptr); }
};

TEST_F(UuidTest, AdaptersAreTheEthernetAndWirelessRowsWithTheirBroadcastAddress) {
  platform::ScopedInterfaceList list({kLoopback, Row(3, InterfaceKind::kOther, {10, 1, 1, 1}, {255, 0, 0, 0}, {}), kWired,
                                      Row(4, InterfaceKind::kEthernet, {10, 9, 8, 7}, {255, 255, 0, 0}, {})});
  EXPECT_EQ(Feldra::GetNetworkAdapters(nullptr, 0), 4u);  // every IPv4 row
  Feldra::NetworkAdapterRecord records[4];
  ASSERT_EQ(Feldra::GetNetworkAdapters(records, 4), 2u);
  EXPECT_EQ(records[0].address.bytes, (std::array<uint8_t, 4>{192, 168, 1, 20}));
  EXPECT_EQ(records[0].broadcast.bytes, (std::array<uint8_t, 4>{192, 168, 1, 255}));
  EXPECT_EQ(records[0].hardwareAddress, kMac);
  EXPECT_EQ(records[0].address.kind, Feldra::ZNetAddress::kIpv4);
  EXPECT_EQ(records[0].address.marker, 0);
  EXPECT_EQ(records[1].broadcast.bytes, (std::array<uint8_t, 4>{10, 9, 255, 255}));
  EXPECT_EQ(Feldra::GetNetworkAdapters(records, 1), 1u);

  platform::ScopedInterfaceList loopbackOnly({kLoopback});
  EXPECT_EQ(Feldra::GetNetworkAdapters(records, 4), 0u);
}

TEST_F(UuidTest, VersionOneCarriesTheTimestampTheClockSequenceAndTheNode) {
  platform::ScopedInterfaceList list({kWired});
  gMilliseconds = 1700000000123;  // 2023-11-14 22:13:20.123 UTC
  uint8_t first[16];
  uint8_t second[16];
  Feldra::GenerateUuid(first, 1);
  Feldra::GenerateUuid(second, 1);  // the same millisecond

  const uint64_t timestamp = (1700000000123ull + 12219292800000ull) * 10000ull;
  EXPECT_EQ(first[0], static_cast<uint8_t>(timestamp >> 24));
  EXPECT_EQ(first[3], static_cast<uint8_t>(timestamp));
  EXPECT_EQ(first[4], static_cast<uint8_t>(timestamp >> 40));
  EXPECT_EQ(first[5], static_cast<uint8_t>(timestamp >> 32));
  EXPECT_EQ(first[6], static_cast<uint8_t>(0x10 | ((timestamp >> 56) & 0x0F)));
  EXPECT_EQ(first[7], static_cast<uint8_t>(timestamp >> 48));
  EXPECT_EQ(first[8] & 0xC0, 0x80);
  EXPECT_EQ(std::memcmp(first + 10, kMac.data(), 6), 0);

  EXPECT_EQ(std::memcmp(first, second, 8), 0);
  const unsigned sequence1 = (first[8] & 0x3F) << 8 | first[9];
  const unsigned sequence2 = (second[8] & 0x3F) << 8 | second[9];
  EXPECT_EQ(sequence2, (sequence1 + 1) & 0x3FFF);

  gMilliseconds += 1;  // a later millisecond keeps the sequence
  uint8_t third[16];
  Feldra::GenerateUuid(third, 1);
  EXPECT_EQ(((third[8] & 0x3F) << 8 | third[9]), static_cast<int>(sequence2));
  EXPECT_NE(std::memcmp(third, second, 4), 0);
}

TEST_F(UuidTest, WithoutAnAdapterVersionOneGivesVersionFourAndOtherVersionsChangeNothing) {
  platform::ScopedInterfaceList list({kLoopback});
  uint8_t id[16];
  Feldra::GenerateUuid(id, 1);
  EXPECT_EQ(id[6] & 0xF0, 0x40);
  EXPECT_EQ(id[8] & 0xC0, 0x80);

  uint8_t a[16];
  uint8_t b[16];
  Feldra::GenerateUuid(a, 4);
  Feldra::GenerateUuid(b, 4);
  EXPECT_EQ(a[6] & 0xF0, 0x40);
  EXPECT_NE(std::memcmp(a, b, 16), 0);

  uint8_t untouched[16];
  std::memset(untouched, 0xAB, sizeof untouched);
  Feldra::GenerateUuid(untouched, 2);
  for (uint8_t byte : untouched) EXPECT_EQ(byte, 0xAB);
}

}  // namespace
