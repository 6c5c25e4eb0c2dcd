#pragma once
// A stream that end points are opened on: it is registered in its transport's stream slot
// table under its type and an id, and hands traffic of no connection to its event handler.
//
//   uint8_t id = 0;
//   stream.Register(0, id);              // a free id: 15, 14 ... 1
//   stream.SetEventHandler(&manager);
//   ...
//   stream.Unregister();

#include <cstdint>

#include "net/kit/errors/Result.h"
#include "net/transport/streams/StreamTable.h"

namespace Corvane {

class RootTransport;
class TransportEventHandler;

class ConnectionOrientedStream : public URLAcceptingStream {
 public:
  /// An event handler is set already.
  static constexpr uint32_t kHandlerAlreadySet = 0x8001000Eu;
  /// The slot table refused the type and id.
  static constexpr uint32_t kRegisterFailed = 0x80010001u;

  ConnectionOrientedStream(uint32_t type, RootTransport* transport) : URLAcceptingStream(type), transport_(transport) {}

  /// Registers the stream under (type, id); id 0 asks for a free one. The id in use goes to
  /// `idOut`.
  virtual Result Register(uint8_t streamId, uint8_t& idOut);
  /// Removes the stream's slot; the id becomes 0.
  virtual void Unregister();
  bool IsRegistered() const { return registered_; }
  /// Stores the handler once.
  Result SetEventHandler(TransportEventHandler* handler);
  TransportEventHandler* GetEventHandler() const { return handler_; }
  RootTransport* GetTransport() const { return transport_; }
  uint8_t GetStreamId() const { return streamId_; }

 protected:
  void SetTransport(RootTransport* transport) { transport_ = transport; }

 private:
  TransportEventHandler* handler_ = nullptr;
  RootTransport* transport_;
  uint8_t streamId_ = 0;
  bool registered_ = false;
};

}  // namespace Corvane
