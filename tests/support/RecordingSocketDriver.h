#pragma once
// A socket driver with no socket behind it, for tests of the kit's socket hook: it records
// what each socket was asked, answers with the statuses a test scripts, and makes a wait
// report the readiness the test sets.
//
//   test_support::RecordingSocketDriver driver;
//   Corvane::SetSocketDriver(&driver);          // kit sockets made now go through it
//   driver.sendStatus = Corvane::SocketDriver::kInProgress;
//   ...
//   Corvane::SetSocketDriver(nullptr);

#include <cstdint>
#include <memory>
#include <vector>

#include "net/transport/sockets/SocketDriver.h"

namespace test_support {

class RecordingSocketDriver : public Corvane::SocketDriver {
 public:
  struct Call {
    enum Kind { kOpen, kClose, kBind, kRecvFrom, kSendTo } kind;
    AddressRecord address;
    uint32_t length;
    std::vector<uint8_t> bytes;  // what a SendTo sent
  };

  class RecordingSocket : public Socket {
   public:
    explicit RecordingSocket(RecordingSocketDriver& driver) : driver_(driver) {}
    bool Open(bool) override {
      driver_.calls.push_back({Call::kOpen, {}, 0, {}});
      return driver_.opens;
    }
    void Close() override { driver_.calls.push_back({Call::kClose, {}, 0, {}}); }
    bool Bind(AddressRecord& address) override {
      driver_.calls.push_back({Call::kBind, address, 0, {}});
      address.port = driver_.boundPort;
      return true;
    }
    uint32_t RecvFrom(void*, uint32_t capacity, AddressRecord& from, uint32_t& received) override {
      driver_.calls.push_back({Call::kRecvFrom, {}, capacity, {}});
      from = driver_.receiveFrom;
      received = driver_.receiveStatus == kDone ? driver_.receiveLength : 0;
      return driver_.receiveStatus;
    }
    uint32_t SendTo(const void* data, uint32_t length, const AddressRecord& to, uint32_t& sent) override {
      const auto* bytes = static_cast<const uint8_t*>(data);
      driver_.calls.push_back({Call::kSendTo, to, length, {bytes, bytes + length}});
      sent = driver_.sendStatus == kDone ? length : 0;
      return driver_.sendStatus;
    }
    uint32_t Recv(void*, uint32_t, uint32_t& received) override {
      received = 0;
      return kFailed;
    }
    uint32_t Send(const void*, uint32_t, uint32_t& sent) override {
      sent = 0;
      return kFailed;
    }

   private:
    RecordingSocketDriver& driver_;
  };

  Socket* CreateSocket() override {
    sockets.push_back(std::make_unique<RecordingSocket>(*this));
    return sockets.back().get();
  }
  void DestroySocket(Socket* socket) override {
    ++destroyed;
    (void)socket;  // kept until the driver goes, so records of it stay readable
  }
  bool Select(SelectEntry* entries, uint32_t count, uint32_t) override {
    ++selects;
    for (uint32_t i = 0; i < count; ++i) {
      entries[i].readable = readable;
      entries[i].writable = writable;
    }
    return readable || writable;
  }

  std::vector<Call> calls;
  std::vector<std::unique_ptr<RecordingSocket>> sockets;
  bool opens = true;
  uint16_t boundPort = 4242;
  uint32_t sendStatus = kDone;
  uint32_t receiveStatus = kInProgress;
  uint32_t receiveLength = 0;
  AddressRecord receiveFrom;
  bool readable = false;
  bool writable = false;
  int selects = 0;
  int destroyed = 0;
};

}  // namespace test_support
