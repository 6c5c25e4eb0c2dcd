#pragma once
// An outbox that sends nothing, for benchmarks and tests whose objects only need somewhere to
// post their messages; a subclass overrides the sends it wants to count.
//
//   test::SilentOutbox outbox;  environment.SetOutbox(&outbox);

#include <cstdint>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/streams/Buffer.h"
#include "net/objects/DOOutbox.h"

namespace test {

class SilentOutbox : public Corvane::DOOutbox {
 public:
  void SendDelete(Corvane::DOHandle, const Corvane::Selection&, uint32_t) override {}
  void SendCreate(Corvane::DOHandle, Corvane::DOHandle, uint8_t, uint16_t, const Corvane::Buffer&, Corvane::DOHandle,
                  uint32_t) override {}
  void SendUpdate(Corvane::DOHandle, uint8_t, const Corvane::Buffer&, const Corvane::Selection&, uint32_t) override {}
  void SendAction(Corvane::DOHandle, uint16_t, const Corvane::Buffer&, Corvane::DOHandle, uint32_t) override {}
  void SendFetch(uint32_t, Corvane::DOHandle, Corvane::DOHandle, Corvane::DOHandle, uint32_t) override {}
  void SendMigration(uint32_t, Corvane::DOHandle, Corvane::DOHandle, Corvane::DOHandle, uint8_t,
                     const std::vector<Corvane::DOHandle>&, Corvane::DOHandle, uint32_t) override {}
  /// Nobody answers: the call stays in progress, as one on its way would.
  Corvane::CallContext* StartCall(Corvane::DOHandle, uint16_t, const Corvane::Buffer&, Corvane::DOHandle,
                                  const std::vector<void*>&) override {
    auto* call = new Corvane::CallContext;
    call->Start();
    return call;
  }
  bool SendOneWayCall(Corvane::DOHandle, uint16_t, const Corvane::Buffer&, Corvane::DOHandle, uint32_t) override {
    return true;
  }
  void SendResponse(uint16_t, const Corvane::Buffer&, Corvane::DOHandle, uint32_t) override {}
  bool SendMessage(Corvane::DOHandle, const Corvane::Buffer&, uint32_t) override { return true; }
};

}  // namespace test
