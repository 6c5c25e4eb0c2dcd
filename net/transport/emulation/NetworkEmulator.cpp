/*
 * Moves datagrams from the modem queue to the internet queue whenever Pump is called, then offers
 * the first one due.
 */
#include "net/transport/emulation/NetworkEmulator.h"

namespace Corvane {

namespace NetworkEmulator {

void Pipeline::Push(Buffer* buffer, const InetAddress& address, Time now) {
  NetworkPacket packet;
  packet.buffer = buffer;
  packet.address = address;
  modem_.Push(packet, now);
}

bool Pipeline::Pump(Buffer*& buffer, InetAddress& address, Time now) {
  while (modem_.IsReady(now)) {
    NetworkPacket due = modem_.Front();
    // Latency counts from this call, not from the modem's due time. A datagram lost here gains no
    // new reference.
    internet_.Push(due, now);
    due.buffer->Release();  // Front's reference; the internet keeps its own
    modem_.Pop();
  }
  if (!internet_.IsReady(now)) return false;
  const NetworkPacket front = internet_.Front();
  buffer = front.buffer;
  address = front.address;
  return true;
}

}  // namespace NetworkEmulator

}  // namespace Corvane
