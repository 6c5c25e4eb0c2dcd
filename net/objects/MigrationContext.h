#pragma once
// The call by which a master hands its object to another station: the target receives
// the whole object first when it lacks a duplica, then every station of the duplication
// set hears of the new master and version; the answer comes back under the call id the
// object-duplication call register gave it. On success the local copy follows.
//
//   auto* migration = new Corvane::MigrationContext(*master, station);
//   if (migration->StartMigration()) ...   // completes when the stations answer
//   migration->Release();
//
//   Corvane::MigrationContext move(*master, station, true);    // a synchronous migration:
//   if (move.StartMigration()) ...                              // the station is the master

#include <cstdint>

#include "net/kit/objects/DOHandle.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/calls/DOCallContext.h"

namespace Corvane {

class DuplicatedObject;

class MigrationContext final : public DOCallContext {
 public:
  /// The master version the object takes is its own + 1. A synchronous migration makes
  /// its start wait for the outcome.
  MigrationContext(DuplicatedObject& object, DOHandle target, bool synchronous = false);
  /// A call still in progress ends cancelled, so the core and the object forget it.
  ~MigrationContext() override;
  uint32_t GetKind() const override { return kKindMigration; }
  DOHandle GetTarget() const { return target_; }
  uint8_t GetNewVersion() const { return version_; }

  /// Starts the migration. Refused with 0xE0030006 towards the local station and with
  /// 0xE0030000 on a duplica (the call fails with "station not reached"), with 0xE000000E
  /// while another migration runs ("migration in progress") or when the call cannot start.
  /// False also when the target cannot be reached (the call has failed then). A
  /// synchronous migration then waits, outside the store lock, for the stations' answer
  /// (until the deadline when one is set, else without limit) and answers whether it
  /// succeeded.
  bool StartMigration();

 protected:
  void OnCompletion() override;
  /// The object and the station the call is about.
  void DescribeCall(StringStream& text) const override;

 private:
  /// The start under the store lock, without the wait.
  bool Begin();
  bool Send(DuplicatedObject& object);

  RefTemplate<> object_;
  DOHandle target_;
  DOHandle oldMaster_;
  uint8_t version_;
  bool started_ = false;
};

}  // namespace Corvane
