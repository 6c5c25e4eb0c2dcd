#pragma once
// The call by which a master hands its object to another station: the target receives
// the whole object first when it lacks a duplica, then every station of the duplication
// set hears of the new master and version; on success the local copy follows.
//
//   auto* migration = new Corvane::MigrationContext(*master, station);
//   if (migration->StartMigration()) ...   // completes when the stations answer
//   migration->Release();

#include <cstdint>

#include "net/kit/calls/CallContext.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/RefTemplate.h"

namespace Corvane {

class DuplicatedObject;

class MigrationContext final : public CallContext {
 public:
  /// The kind of call context a migration is.
  static constexpr uint32_t kKind = 2;

  /// The master version the object takes is its own + 1.
  MigrationContext(DuplicatedObject& object, DOHandle target);
  uint32_t GetKind() const { return kKind; }
  DOHandle GetTarget() const { return target_; }
  uint8_t GetNewVersion() const { return version_; }

  /// Starts the migration. Refused with 0xE0030006 towards the local station and with
  /// 0xE0030000 on a duplica (the call fails with "station not reached"), with 0xE000000E
  /// while another migration runs ("migration in progress") or when the call cannot start.
  /// False also when the target cannot be reached (the call has failed then).
  bool StartMigration();

 protected:
  void OnCompletion() override;

 private:
  bool Send(DuplicatedObject& object);

  RefTemplate<> object_;
  DOHandle target_;
  DOHandle oldMaster_;
  uint8_t version_;
  bool started_ = false;
};

}  // namespace Corvane
