#pragma once
// One listening socket of the UDP transport with what the transport keeps beside it: the
// listen requests sharing it, its send and receive slots, the receive in flight and the two
// emulation pipelines, whose settings are copied from the transport's devices when the
// socket is made.

#include <cstdint>

#include "net/transport/emulation/NetworkEmulator.h"
#include "net/transport/sockets/Socket.h"

namespace Corvane {

struct TransportSocket {
  TransportSocket(uint32_t ownerValue, const OutputEmulationDevice& output, const InputEmulationDevice& input, Time now)
      : socket(ownerValue), outputDevice(output), inputDevice(input), outputPipeline(outputDevice, now),
        inputPipeline(inputDevice, now) {}
  TransportSocket(const TransportSocket&) = delete;
  TransportSocket& operator=(const TransportSocket&) = delete;

  Socket socket;
  uint32_t refCount = 1;  // listen requests sharing the socket
  bool sending = false;
  bool receivePosted = false;
  InetAddress receiveSource;
  SocketOperation* sendSlot = nullptr;
  SocketOperation* receiveSlot = nullptr;
  OutputEmulationDevice outputDevice;
  InputEmulationDevice inputDevice;
  NetworkEmulator::Pipeline outputPipeline;
  NetworkEmulator::Pipeline inputPipeline;
};

}  // namespace Corvane
