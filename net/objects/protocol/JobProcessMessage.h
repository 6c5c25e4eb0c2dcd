#pragma once
// The job in which one received object-duplication message is processed; counted in the
// kit gauge "Nb ObjDup messages in progress" while it lives.
//
//   scheduler.Queue(new Corvane::JobProcessMessage(protocol, std::move(message)));

#include <cstddef>

#include "net/kit/jobs/Job.h"
#include "net/objects/protocol/ReceivedMessage.h"

namespace Corvane {

class ObjDupProtocol;

class JobProcessMessage final : public Job {
 public:
  JobProcessMessage(ObjDupProtocol& protocol, ReceivedMessagePtr message);
  /// Frees a message still held.
  ~JobProcessMessage() override;
  /// One is made per received message: their memory is recycled.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;
  const char16_t* GetName() const override { return u"JobProcessMessage"; }
  /// The protocol processes the message; one it kept is forgotten here.
  void Execute() override;

 private:
  ObjDupProtocol& protocol_;
  ReceivedMessagePtr message_;
};

}  // namespace Corvane
