#pragma once
// An IPv4 socket address as the kit keeps it everywhere: family, port and address in
// network order with zero padding, copied as a 32-byte unit.
//
//   Corvane::InetAddress peer(u"10.1.2.3", 3074);
//   peer.ToString();                                    // "10.1.2.3:3074"
//   Corvane::InetAddress named;
//   if (!named.SetAddress(u"host.test")) return;        // a blocking lookup
//   Corvane::InetAddress received;
//   received.SetAddress(text, Corvane::InetAddress::Lookup::kDottedOnly);   // from a peer
//
// Order (for maps): the stored address word as a signed number, then the port.

#include <cstdint>

#include "net/kit/text/String.h"

namespace Corvane {

class InetAddress {
 public:
  static constexpr uint16_t kFamilyIPv4 = 2;
  /// Characters a caller's buffer must hold for the address text.
  static constexpr uint32_t kMinTextCapacity = 32;
  /// Bytes of a text tried as an address or a host name.
  static constexpr uint32_t kMaxTextBytes = 256;
  /// The broadcast address, and what an unresolved text leaves (host order).
  static constexpr uint32_t kBroadcast = 0xFFFFFFFFu;

  /// Whether a text that is not a dotted address may be resolved as a host name. Texts
  /// that come from peers take dotted addresses only: a peer must not make this station
  /// wait for a lookup.
  enum class Lookup : uint8_t { kResolveNames, kDottedOnly };

  /// Address 0, port 0.
  InetAddress() = default;
  /// SetAddress(text), then the port.
  InetAddress(const char16_t* text, uint16_t port, Lookup lookup = Lookup::kResolveNames);

  /// "255.255.255.255" is the broadcast address, "" (or null) address 0, dotted numbers
  /// their address; any other text is a host name: resolved (logged as needing a lookup)
  /// or, without lookups, refused. False leaves every address bit set.
  bool SetAddress(const char16_t* text, Lookup lookup = Lookup::kResolveNames);
  /// The address in host order (first octet high).
  uint32_t GetAddress() const;
  void SetAddress(uint32_t hostOrder);
  uint16_t GetPort() const;
  void SetPort(uint16_t port);

  /// Dotted numbers into the buffer; false (nothing written) below kMinTextCapacity.
  bool GetAddressText(char16_t* buffer, uint32_t capacity) const;
  String GetAddressString() const;
  String GetPortString() const;
  /// "a.b.c.d:port", as the address writes itself to the kit log.
  String ToString() const;

  bool operator==(const InetAddress& other) const {
    return address_ == other.address_ && port_ == other.port_;
  }
  bool operator!=(const InetAddress& other) const { return !(*this == other); }
  bool operator<(const InetAddress& other) const;

 private:
  static constexpr uint32_t kPaddingBytes = 8;
  static constexpr uint32_t kSpareBytes = 16;

  uint16_t family_ = kFamilyIPv4;
  uint16_t port_ = 0;      // network order
  uint32_t address_ = 0;   // network order
  uint8_t padding_[kPaddingBytes] = {};
  uint8_t spare_[kSpareBytes] = {};  // carries nothing; the unit is copied whole
};

static_assert(sizeof(InetAddress) == 32, "an address is copied as a 32-byte unit");

/// Four decimal numbers 0-255 with dots between them and nothing else; the address in host
/// order.
bool ParseDottedAddress(const char* text, uint32_t& hostOrder);

}  // namespace Corvane
