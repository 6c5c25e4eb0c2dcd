#pragma once
// Finding sessions on the local network: a search broadcasts an enciphered probe on the
// LAN discovery port, and every station that masters a session answers the prober with
// its session's description, whose host URL the prober points at the answering address.
//
//   auto* lan = new Corvane::LANSessionDiscovery;              // listens on the LAN port
//   table.AddProtocol(lan, false);                             // the kit's facade does both
//   table.DiscoverSessions(*context, &found, nullptr, 1000);   // probes; answers fill `found`
//   table.RemoveProtocol(lan);
//   delete lan;                                                // closes and lets the network go
//
// A message is {uint32 type, uint32 probe id[, description]} with an MD5 digest appended,
// then enciphered with Twofish under a key every station derives from the same seed. What
// arrives is untrusted: a datagram that does not decipher or check is dropped, an answer
// to an older probe or of another format is ignored, and a host URL is parsed without any
// name lookup, so a peer cannot make this station block on a resolver. When the LAN port is
// taken a free port is used: the station can still probe (answers come back to it) but
// hears no probes, and each Refresh tries the LAN port again.
//
// Everything runs on the thread that dispatches the kit, under its main lock.

#include <cstdint>

#include "net/objects/discovery/SessionDiscoveryProtocol.h"
#include "net/transport/ciphers/TwofishEncryption.h"
#include "net/transport/digests/MD5Checksum.h"
#include "net/transport/discovery/DiscoveryStream.h"

namespace Corvane {

class ByteStream;
class InetAddress;
class Network;
class UDPTransport;

class LANSessionDiscovery final : public SessionDiscoveryProtocol, public DiscoveryMessageHandler {
 public:
  static constexpr const char16_t* kName = u"LAN";
  /// The message types.
  static constexpr uint32_t kProbe = 1;
  static constexpr uint32_t kResponse = 2;

  /// Keys the cipher, takes a reference of the kit's network and opens on the LAN port
  /// when discovery is enabled.
  LANSessionDiscovery();
  /// Closes and lets the network go.
  ~LANSessionDiscovery() override;
  LANSessionDiscovery(const LANSessionDiscovery&) = delete;
  LANSessionDiscovery& operator=(const LANSessionDiscovery&) = delete;

  const char16_t* GetName() const override { return kName; }
  /// Broadcasts a probe whose id is the kit's millisecond time.
  void StartDiscovery() override;
  void Activate(const SessionDescription&) override { Refresh(); }
  /// Deciphers and checks the datagram, then answers a probe (only as the session's
  /// master) or takes an answer to the last probe into the table's search. False when it
  /// does not decipher or check.
  bool ProcessDatagram(Buffer& datagram, const StationURL& sender) override;
  /// The discovery stream's packets: a copy of the payload goes to ProcessDatagram.
  bool HandleDiscoveryMessage(Buffer* payload, const StationURL& sender) override;

  /// Enabled and not on the LAN port: closes and opens on the LAN port again.
  void Refresh();
  /// Listens on the port asked for (else on a free one) and registers the discovery
  /// stream; false, with the port 0, when neither can be had.
  bool Open();
  void Close();
  bool IsOpen() const { return stream_ != nullptr; }
  /// The port listened on (0 while closed).
  uint16_t GetBoundPort() const { return port_; }
  uint32_t GetLastProbeId() const { return lastProbe_; }

  /// A message made ready to send: digest appended, then enciphered; false when the
  /// cipher refuses it.
  bool Seal(Buffer& message);
  /// A received message deciphered, checked and stripped of its digest; false when it
  /// does not decipher or check.
  bool Unseal(Buffer& message);

 private:
  void HandleProbe(ByteStream& message, const StationURL& sender);
  void HandleResponse(ByteStream& message, const StationURL& sender);
  /// Seals the message and sends it from the bound port; nothing while closed.
  void Send(Buffer& message, const InetAddress& to);
  UDPTransport* GetTransport() const;

  TwofishEncryption cipher_;
  MD5Checksum checksum_;
  DiscoveryStream* stream_ = nullptr;
  uint32_t lastProbe_ = 0;
  uint16_t port_ = 0;
  Network* network_ = nullptr;
};

}  // namespace Corvane
