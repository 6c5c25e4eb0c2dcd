#pragma once
// The duplicated-object protocol server: the calls that create or refresh a duplica on a
// station (Duplicate), move an object's master to another station (Migrate), or both at
// once (DuplicateAndMigrate). They travel inside DOPROTOCOL messages; the client side
// writes them, the handlers run them on the receiving station.
//
//   auto message = Corvane::NewDoProtocolMessage();
//   server.CallDuplicate(context, *message, object, master, version, datasets);
//   ... send the message to the station ...
//
// Dataset blocks and station lists carry counts from the wire: a count the bytes left
// cannot hold makes the call invalid and nothing of it is applied.

#include <atomic>
#include <cstdint>
#include <vector>

#include "net/kit/objects/DOHandle.h"
#include "net/objects/protocol/ServerProtocol.h"

namespace Corvane {

class Buffer;
class CallContext;

class DOProtocolServer final : public ServerProtocol {
 public:
  static constexpr uint32_t kMethodMigrate = 1;
  static constexpr uint32_t kMethodDuplicate = 2;
  static constexpr uint32_t kMethodDuplicateAndMigrate = 3;
  /// A handled method answers this plus its id.
  static constexpr uint32_t kResponseBase = 0x8000;

  /// The server of the instance: the one made last.
  DOProtocolServer();
  ~DOProtocolServer() override;
  static DOProtocolServer* GetInstance() { return current_.load(std::memory_order_acquire); }
  const char16_t* GetTypeName() const override { return u"DOProtocolServer"; }

  // --- Client side: the context is started and registered, the call written into the
  // DOPROTOCOL message; false when the context cannot start. ---
  bool CallDuplicate(CallContext& context, ByteStream& message, DOHandle object, DOHandle master, uint8_t version,
                     const Buffer& datasets);
  bool CallMigrate(CallContext& context, ByteStream& message, uint16_t migrationCallId, DOHandle from,
                   DOHandle object, DOHandle to, uint8_t version, const std::vector<DOHandle>& stations);
  bool CallDuplicateAndMigrate(CallContext& context, ByteStream& message, uint16_t migrationCallId, DOHandle object,
                               DOHandle master, uint8_t version, const Buffer& datasets,
                               const std::vector<DOHandle>& stations);

  // --- Handlers ---
  /// Changes the master where the object is; on the new master's station the outcome goes
  /// back to the old one as CALL_OUTCOME.
  bool Migrate(uint16_t callId, DOHandle from, DOHandle object, DOHandle to, uint8_t version,
               const std::vector<DOHandle>& duplicationSet);
  /// Creates the duplica from its datasets, or refreshes the one that exists.
  bool Duplicate(DOHandle object, DOHandle master, uint8_t version, ByteStream& datasets);
  bool DuplicateAndMigrate(uint16_t callId, DOHandle object, DOHandle master, uint8_t version, ByteStream& datasets,
                           const std::vector<DOHandle>& duplicationSet);

  /// The station whose message is being served (set around each DOPROTOCOL call).
  void SetCallingStation(DOHandle station) { calling_ = station; }

 protected:
  void DispatchMethod(ByteStream& request, ByteStream& response, bool& send, EndPoint* endPoint) override;

 private:
  static inline std::atomic<DOProtocolServer*> current_{nullptr};
  DOProtocolServer* previous_;
  DOHandle calling_;
};

/// A station list (uint32 count, then the handles); false for a count the bytes left
/// cannot hold.
bool ReadStationHandles(ByteStream& in, std::vector<DOHandle>& stations);
/// A dataset block (uint32 length, then the bytes) copied into its own stream; false for
/// a length the bytes left cannot hold.
bool ReadDataSetBlock(ByteStream& in, ByteStream& block);

}  // namespace Corvane
