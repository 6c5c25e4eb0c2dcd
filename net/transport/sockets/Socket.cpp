/*
 * Carries each socket call either to a driver socket or to the platform's UDP socket, a choice
 * made once in the constructor and kept for the object's life. Sends and receives fill in an
 * operation slot and go through Attempt, which tries the call once and marks the slot complete or
 * pending. A pending slot keeps all that is needed to try again, so Perform simply runs Attempt on
 * it later. The caller's data buffer, and the address a receive fills, must therefore outlive the
 * pending operation.
 */
#include "net/transport/sockets/Socket.h"

#include "net/kit/log/Log.h"

namespace Corvane {

namespace {

SocketDriver::AddressRecord RecordOf(const InetAddress& address) { return {address.GetAddress(), address.GetPort()}; }

platform::UdpEndpoint EndpointOf(const InetAddress& address) { return {address.GetAddress(), address.GetPort()}; }

void WarnSizeFailure(const char* what, int error) {
  if (EventLog::GetInstance().Passes(kLogWarning)) Trace(kLogWarning, "%s failed with error %d", what, error);
}

}  // namespace

// The driver is remembered along with its socket, so the destructor returns the socket to the
// driver that made it even if another has been installed since.
Socket::Socket(uint32_t ownerValue) : owner_(ownerValue), driver_(GetSocketDriver()) {
  if (driver_ != nullptr) driverSocket_ = driver_->CreateSocket();
}

Socket::~Socket() {
  // Closing comes first because it still uses the driver socket, which the next line gives up.
  Close();
  if (driverSocket_ != nullptr) driver_->DestroySocket(driverSocket_);
}

bool Socket::Open(bool datagram) {
  datagram_ = datagram;
  if (driverSocket_ != nullptr) {
    // The driver's parameter asks for a stream, the opposite of this method's flag, hence the
    // negation.
    if (!driverSocket_->Open(!datagram)) return false;
  } else if (!datagram || !udp_.Open()) {
    return false;  // the platform layer has datagram sockets only
  }
  state_ = kOpen;
  return true;
}

bool Socket::SetRecvBufferSize(uint32_t bytes) {
  // With a driver the request counts as granted, and the size is not passed on.
  if (driverSocket_ != nullptr) return true;
  int error = 0;
  if (udp_.SetReceiveBufferSize(static_cast<int>(bytes), error)) return true;
  WarnSizeFailure("SetRecvBufferSize", error);
  return false;
}

bool Socket::SetSendBufferSize(uint32_t bytes) {
  if (driverSocket_ != nullptr) return true;
  int error = 0;
  if (udp_.SetSendBufferSize(static_cast<int>(bytes), error)) return true;
  WarnSizeFailure("SetSendBufferSize", error);
  return false;
}

bool Socket::Bind(InetAddress& address) {
  if (driverSocket_ != nullptr) {
    SocketDriver::AddressRecord record = RecordOf(address);
    if (!driverSocket_->Bind(record)) return false;
    // Binding to port 0 asks for a free port; copying the record back tells the caller, and local_
    // below, which one was chosen.
    address.SetAddress(record.address);
    address.SetPort(record.port);
  } else {
    platform::UdpEndpoint local = EndpointOf(address);
    if (!udp_.Bind(local)) return false;
    address.SetAddress(local.address);
    address.SetPort(local.port);
  }
  local_ = address;
  state_ = kBound;
  return true;
}

bool Socket::SendTo(const void* data, uint32_t length, const InetAddress& peer, SocketOperation& slot) {
  slot.kind = SocketOperation::kSend;
  // The slot has one data pointer for both directions, so const is cast away here; a send only
  // hands the bytes on to be read.
  slot.data = static_cast<uint8_t*>(const_cast<void*>(data));
  slot.length = length;
  slot.transferred = 0;
  slot.error = 0;
  // The destination is copied into the slot and peer points at that copy, so the caller's address
  // may go away while the send is pending.
  slot.sendTo = peer;
  slot.peer = &slot.sendTo;
  slot.socket = this;
  Attempt(slot);
  // Pending counts as success here; only an operation that has already completed with an error
  // returns false.
  return !(slot.state == SocketOperation::kComplete && slot.error != 0);
}

bool Socket::RecvFrom(void* data, uint32_t capacity, InetAddress* source, SocketOperation& slot) {
  slot.kind = SocketOperation::kReceive;
  slot.data = static_cast<uint8_t*>(data);
  slot.length = capacity;
  slot.transferred = 0;
  slot.error = 0;
  slot.peer = source;
  slot.socket = this;
  Attempt(slot);
  return !(slot.state == SocketOperation::kComplete && slot.error != 0);
}

void Socket::Perform(SocketOperation& slot) { Attempt(slot); }

void Socket::Attempt(SocketOperation& slot) {
  if (driverSocket_ != nullptr) {
    SocketDriver::AddressRecord record;
    uint32_t status = SocketDriver::kFailed;
    if (slot.kind == SocketOperation::kSend) {
      record = RecordOf(*slot.peer);
      status = driverSocket_->SendTo(slot.data, slot.length, record, slot.transferred);
    } else {
      status = driverSocket_->RecvFrom(slot.data, slot.length, record, slot.transferred);
      // The source address is written only once a datagram has arrived, and a caller that doesn't
      // want it may pass null.
      if (status == SocketDriver::kDone && slot.peer != nullptr) {
        slot.peer->SetAddress(record.address);
        slot.peer->SetPort(record.port);
      }
    }
    slot.error = status == SocketDriver::kFailed ? SocketOperation::kDriverError : 0;
    // Both in-progress statuses leave the slot pending, as does any value other than done or
    // failed.
    slot.state = status == SocketDriver::kDone || status == SocketDriver::kFailed ? SocketOperation::kComplete
                                                                                  : SocketOperation::kPending;
    return;
  }
  int error = 0;
  platform::UdpIo io = platform::UdpIo::kFailed;
  if (slot.kind == SocketOperation::kSend) {
    io = udp_.SendTo(slot.data, slot.length, EndpointOf(*slot.peer), slot.transferred, error);
  } else {
    platform::UdpEndpoint from;
    io = udp_.ReceiveFrom(slot.data, slot.length, from, slot.transferred, error);
    if (io == platform::UdpIo::kDone && slot.peer != nullptr) {
      slot.peer->SetAddress(from.address);
      slot.peer->SetPort(from.port);
    }
  }
  // The error is kept only for a real failure. A call that would block leaves 0, so a pending slot
  // never looks failed.
  slot.error = io == platform::UdpIo::kFailed ? error : 0;
  slot.state = io == platform::UdpIo::kWouldBlock ? SocketOperation::kPending : SocketOperation::kComplete;
}

void Socket::Close() {
  // A socket starts out closed, so closing one that was never opened, or closing twice, does
  // nothing.
  if (state_ == kClosed) return;
  if (driverSocket_ != nullptr) {
    driverSocket_->Close();
  } else {
    udp_.Close();
  }
  state_ = kClosed;
}

}  // namespace Corvane
