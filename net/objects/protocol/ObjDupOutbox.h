#pragma once
// The outbox of duplicated objects as the object-duplication protocol fills it: each
// message built with the protocol's builders and sent through the stations' send path.
// Creations and migrations travel as DOPROTOCOL calls of the duplicated-object protocol
// server.
//
//   Corvane::ObjDupOutbox outbox(links, server);
//   Corvane::DOOutboxSlot().Install(outbox);     // what the DOCore's protocols do

#include "net/objects/DOOutbox.h"

namespace Corvane {

class ByteStream;
class DOProtocolServer;
class StationLinks;

class ObjDupOutbox final : public DOOutbox {
 public:
  ObjDupOutbox(StationLinks& links, DOProtocolServer& server) : links_(links), server_(server) {}

  void SendDelete(DOHandle object, const Selection& stations, uint32_t flags) override;
  void SendCreate(DOHandle object, DOHandle master, uint8_t version, uint16_t callId, const Buffer& datasets,
                  DOHandle station, uint32_t flags) override;
  void SendUpdate(DOHandle object, uint8_t index, const Buffer& fields, const Selection& stations,
                  uint32_t flags) override;
  void SendAction(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                  uint32_t flags) override;
  void SendFetch(uint32_t callId, DOHandle object, DOHandle local, DOHandle master, uint32_t flags) override;
  void SendMigration(uint32_t callId, DOHandle oldMaster, DOHandle object, DOHandle newMaster, uint8_t version,
                     const std::vector<DOHandle>& duplicationSet, DOHandle station, uint32_t flags) override;
  CallContext* StartCall(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                         const std::vector<void*>& returnSlots) override;
  bool SendOneWayCall(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                      uint32_t callFlags) override;
  void SendResponse(uint16_t callId, const Buffer& response, DOHandle station, uint32_t flags) override;
  bool SendMessage(DOHandle station, const Buffer& message, uint32_t options) override;

 private:
  StationLinks& links_;
  DOProtocolServer& server_;
};

}  // namespace Corvane
