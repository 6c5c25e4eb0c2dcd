/*
 * Turns each request made of the outbox into a message and passes it on for sending. Updates and
 * deletions go to a whole selection through the protocol, the others to one station. Creations and
 * migrations are written by the protocol server and sent only when it reports success. Remote
 * method calls go through an RMCContext, which prepares and sends its own message. Fields,
 * arguments and responses arrive already encoded and are appended unchanged behind the header.
 */
#include "net/objects/protocol/ObjDupOutbox.h"

#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOCore.h"
#include "net/objects/Selection.h"
#include "net/objects/protocol/DOProtocolServer.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/ProtocolCallContext.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/objects/protocol/StationLinks.h"

namespace Corvane {

namespace {

// The const_cast only serves to reach the buffer's accessors; the bytes are read, not changed.
void AppendBytes(ByteStream& message, const Buffer& bytes) {
  auto& source = const_cast<Buffer&>(bytes);
  message.Append(source.GetData(), source.GetLength());
}

}  // namespace

void ObjDupOutbox::SendDelete(DOHandle object, const Selection& stations, uint32_t flags) {
  links_.GetProtocol().SendToSelection(stations, *NewDelete(object), flags);
}

// A call id of 0 asks for a plain duplicate; any other asks for a duplicate and a migration in one
// call, with an empty station list.
void ObjDupOutbox::SendCreate(DOHandle object, DOHandle master, uint8_t version, uint16_t callId,
                              const Buffer& datasets, DOHandle station, uint32_t flags) {
  // Nobody waits for the protocol response: the call is cancelled as it goes out of scope.
  ProtocolCallContext call;
  auto message = NewDoProtocolMessage();
  const bool written = callId == 0 ? server_.CallDuplicate(call, *message, object, master, version, datasets)
                                   : server_.CallDuplicateAndMigrate(call, *message, callId, object, master, version,
                                                                     datasets, {});
  if (written) links_.SendMessage(station, *message, flags);
}

void ObjDupOutbox::SendUpdate(DOHandle object, uint8_t index, const Buffer& fields, const Selection& stations,
                              uint32_t flags) {
  auto message = NewUpdate(object, index);
  AppendBytes(*message, fields);
  links_.GetProtocol().SendToSelection(stations, *message, flags);
}

void ObjDupOutbox::SendAction(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                              uint32_t flags) {
  auto message = NewAction(object, methodId);
  AppendBytes(*message, arguments);
  links_.SendMessage(station, *message, flags);
}

// The local station is not passed on, because NewFetch takes it from the DOCore. The call id
// travels in 16 bits, so only its low half is sent.
void ObjDupOutbox::SendFetch(uint32_t callId, DOHandle object, DOHandle /*local*/, DOHandle master, uint32_t flags) {
  links_.SendMessage(master, *NewFetch(static_cast<uint16_t>(callId), object), flags);
}

void ObjDupOutbox::SendMigration(uint32_t callId, DOHandle oldMaster, DOHandle object, DOHandle newMaster,
                                 uint8_t version, const std::vector<DOHandle>& duplicationSet, DOHandle station,
                                 uint32_t flags) {
  ProtocolCallContext call;
  auto message = NewDoProtocolMessage();
  if (server_.CallMigrate(call, *message, static_cast<uint16_t>(callId), oldMaster, object, newMaster, version,
                          duplicationSet)) {
    links_.SendMessage(station, *message, flags);
  }
}

// The call comes back even when it could not be prepared, so the caller learns of the failure from
// the call itself.
CallContext* ObjDupOutbox::StartCall(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                                     const std::vector<void*>& returnSlots) {
  auto* call = new RMCContext(station, false);
  // A call that found no free id has ended failed already.
  if (!call->PrepareCall(object, methodId)) return call;
  // Slots and arguments go in before Send, while the message can still grow.
  for (void* slot : returnSlots) call->AddReturnSlot(slot);
  AppendBytes(*call->GetMessage(), arguments);
  call->Send();
  return call;
}

// No response is awaited, so the call can live on the stack. Its flags are added before it is
// prepared, because NewRMCCall copies them into the header.
bool ObjDupOutbox::SendOneWayCall(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                                  uint32_t callFlags) {
  RMCContext call(station, false);
  call.AddFlags(callFlags | CallContext::kOneWay);
  if (!call.PrepareCall(object, methodId)) return false;
  AppendBytes(*call.GetMessage(), arguments);
  return call.Send();
}

void ObjDupOutbox::SendResponse(uint16_t callId, const Buffer& response, DOHandle station, uint32_t flags) {
  auto message = NewRMCResponse(callId);
  AppendBytes(*message, response);
  links_.SendMessage(station, *message, flags);
}

// Takes a whole message, with its length placeholder and type, and adds nothing to it.
bool ObjDupOutbox::SendMessage(DOHandle station, const Buffer& message, uint32_t options) {
  ByteStream stream(const_cast<Buffer*>(&message));
  return links_.SendMessage(station, stream, options);
}

}  // namespace Corvane
