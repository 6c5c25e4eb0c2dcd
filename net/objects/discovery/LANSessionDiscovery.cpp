/*
 * Probes for sessions on the local network and answers other stations' probes, over one UDP port
 * and one registered stream that are opened and closed together. Outgoing messages go through
 * Send, which seals them in place; incoming payloads are copied, unsealed and then handled by
 * message type. The id in lastProbe_ ties an answer to the latest search. A null stream_ means
 * closed, and Send then drops the message.
 */
#include "net/objects/discovery/LANSessionDiscovery.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/session/SessionDescription.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/discovery/LANDiscoverySettings.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/transport/inet/InetAddress.h"
#include "net/transport/network/Network.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

namespace {

/// A received message is copied into a buffer of this size first (it grows as needed).
constexpr uint32_t kMessageBufferBytes = 1024;
/// Twofish enciphers whole blocks: anything else is no message of ours.
constexpr uint32_t kCipherBlockBytes = 16;
constexpr uint16_t kAnyPort = 0;
/// Discovery's port is not one of the station's URLs.
constexpr bool kPublishPort = false;
/// Discovery's sockets are its own: a free port it asks for is never the one the station's
/// object-duplication protocol took (whose owner is 0), whose streams it would share.
constexpr uint32_t kPortOwner = 0x4C414E;  // "LAN"

}  // namespace

LANSessionDiscovery::LANSessionDiscovery() {
  Key key;
  DeriveDiscoveryKey(DiscoverySeedKey(), key);
  cipher_.SetKey(key);
  network_ = Network::AcquireNetwork();
  Refresh();
}

// Close comes first because it reaches the transport through network_ to unregister the stream and
// free the port.
LANSessionDiscovery::~LANSessionDiscovery() {
  Close();
  if (network_ != nullptr) Network::ReleaseNetwork();
}

UDPTransport* LANSessionDiscovery::GetTransport() const {
  return network_ != nullptr ? network_->GetTransport() : nullptr;
}

// port_ holds the port really bound, so a fallback shows up as a mismatch: with 9100 configured
// and 51000 bound, a call closes and tries 9100 again. With port 0 configured, an open discovery
// stays as it is.
void LANSessionDiscovery::Refresh() {
  const LANDiscoverySettings& settings = GetLANDiscoverySettings();
  // Port 0 asks for any free port, which an open discovery is on already.
  if (!settings.enabled || (IsOpen() && (port_ == settings.port || settings.port == kAnyPort))) return;
  Close();
  port_ = settings.port;
  Open();
}

// Reads port_ as the port wanted and overwrites it with the port obtained, so the caller sets it
// first.
bool LANSessionDiscovery::Open() {
  MainLockHold hold;
  UDPTransport* transport = GetTransport();
  uint16_t bound = 0;
  // The second Listen runs only when the first one fails.
  if (transport == nullptr || !(transport->Listen(port_, &bound, kPublishPort, kPortOwner) ||
                                transport->Listen(kAnyPort, &bound, kPublishPort, kPortOwner))) {
    port_ = 0;
    return false;
  }
  port_ = bound;
  stream_ = new DiscoveryStream(*this);
  uint8_t id = 0;
  if (!transport->GetStreamSlotTable().RegisterStream(stream_, DiscoveryStream::kStreamId, id)) {
    delete stream_;
    stream_ = nullptr;
    // Closed for good: the port would otherwise stay bound with nobody to release it.
    transport->StopListening(port_);
    port_ = 0;
  }
  return stream_ != nullptr;
}

// Does nothing when already closed. The stream leaves the slot table before it is deleted, so the
// table is not left with a dangling pointer.
void LANSessionDiscovery::Close() {
  MainLockHold hold;
  if (stream_ == nullptr) return;
  if (UDPTransport* transport = GetTransport()) {
    transport->GetStreamSlotTable().UnregisterStream(kStreamTypeSessionDiscovery, DiscoveryStream::kStreamId);
    transport->StopListening(port_);
  }
  delete stream_;
  stream_ = nullptr;
  port_ = 0;
}

// The digest goes in before enciphering, so it is enciphered too. A probe has 8 bytes and grows to
// 24 with the 16-byte digest, which is no whole number of cipher blocks, hence the padding. The
// first step that fails stops the rest.
bool LANSessionDiscovery::Seal(Buffer& message) {
  return checksum_.AppendChecksum(message) && cipher_.AddPadding(message) && cipher_.Encrypt(message) == kCipherSuccess;
}

bool LANSessionDiscovery::Unseal(Buffer& message) {
  // A length of 0 or 24 is refused before the cipher runs; 32 goes on.
  if (message.GetLength() == 0 || message.GetLength() % kCipherBlockBytes != 0) return false;
  // Undoes the steps of Seal in reverse order.
  return cipher_.Decrypt(message) == kCipherSuccess && cipher_.RemovePadding(message) &&
         checksum_.VerifyChecksum(message);
}

// Seals the caller's buffer itself, so a message can go through here only once.
void LANSessionDiscovery::Send(Buffer& message, const InetAddress& to) {
  MainLockHold hold;
  UDPTransport* transport = GetTransport();
  if (stream_ == nullptr || transport == nullptr || !Seal(message)) return;
  auto* packet = new PacketOut(nullptr, kPacketUSER, 0, &message);
  packet->SetPeerAddress(to);
  transport->Send(port_, kStreamTypeSessionDiscovery, DiscoveryStream::kStreamId, DiscoveryStream::kStreamId, packet,
                  false);
  packet->Release();
}

void LANSessionDiscovery::StartDiscovery() {
  const LANDiscoverySettings& settings = GetLANDiscoverySettings();
  InetAddress broadcast;
  // An address that does not parse ends the call before lastProbe_ changes, so answers to the
  // previous probe still match.
  if (!broadcast.SetAddress(settings.broadcastAddress, InetAddress::Lookup::kDottedOnly)) return;
  broadcast.SetPort(settings.port);
  // Keeps the low 32 bits of the time. They wrap after about 49.7 days, which does no harm because
  // ids are compared only for equality. The id is stored before sending, so that an answer finds
  // it in place.
  lastProbe_ = static_cast<uint32_t>(GetKitTime());
  auto* message = new Buffer(kMessageBufferBytes);
  ByteStream probe(message);
  probe.AppendValue(kProbe);
  probe.AppendValue(lastProbe_);
  Send(*message, broadcast);
  message->Release();
}

bool LANSessionDiscovery::HandleDiscoveryMessage(Buffer* payload, const StationURL& sender) {
  if (payload == nullptr) return false;
  return ProcessDatagram(*payload, sender);
}

// Unsealing changes the buffer, so it works on a copy: ForwardDatagram may offer the same datagram
// to another protocol afterwards. The result tells only whether the message unsealed; an unknown
// type or an ignored probe still gives true.
bool LANSessionDiscovery::ProcessDatagram(Buffer& datagram, const StationURL& sender) {
  MainLockHold hold;
  auto* copy = new Buffer(kMessageBufferBytes);
  const bool opened = copy->Write(datagram.GetData(), datagram.GetLength(), Buffer::kAppend) && Unseal(*copy);
  if (opened) {
    ByteStream message(copy);
    uint32_t type = 0;
    if (message.ExtractValue(type)) {
      if (type == kProbe) HandleProbe(message, sender);
      if (type == kResponse) HandleResponse(message, sender);
    }
  }
  copy->Release();
  return opened;
}

// Echoes the probe id so that the prober can match the answer to its search. The answer goes to
// the sender's own address and port, which also reaches a prober that listens on a fallback port.
void LANSessionDiscovery::HandleProbe(ByteStream& message, const StationURL& sender) {
  SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance();
  uint32_t probe = 0;
  if (table == nullptr || !table->HasSession() || !table->IsSessionMaster() || !message.ExtractValue(probe)) return;
  auto* answer = new Buffer(kMessageBufferBytes);
  ByteStream response(answer);
  // A failed write stops the chain, and the partly written answer is released unsent.
  const bool written =
      response.AppendValue(kResponse) && response.AppendValue(probe) && table->GetDescription().Write(response);
  if (written) Send(*answer, sender.GetInetAddress());
  answer->Release();
}

void LANSessionDiscovery::HandleResponse(ByteStream& message, const StationURL& sender) {
  SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance();
  uint32_t probe = 0;
  if (table == nullptr || !message.ExtractValue(probe) || probe != lastProbe_) return;
  SessionDescription description;
  if (!description.Read(message)) return;
  // The text is the peer's: a host name in it is refused, never looked up.
  StationURL host(description.GetHostURL(), InetAddress::Lookup::kDottedOnly);
  if (!host.IsValid()) return;
  InetAddress address = host.GetInetAddress();
  // Only the address is replaced, by the one the answer came from; the port parsed from the host
  // URL is not set here.
  address.SetAddress(sender.GetInetAddress().GetAddress());
  host.SetInetAddress(address);
  const String& text = host.GetURL();
  if (text.IsNull()) return;
  description.SetHostURL(text.GetText());
  // Replaces whatever origin the peer sent. ActivateCurrent picks a protocol by this field.
  description.SetOrigin(kName);
  table->AddResult(description);
}

}  // namespace Corvane
