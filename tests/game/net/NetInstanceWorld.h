#pragma once
// A world for the replicated-instance tests: the generated classes' world with the NetObject
// and NetInstance class objects at their ids, a published master instance whose duplicas
// stations 2 and 3 hold, the recorded UPDATE messages, and the extrapolated datasets'
// policies and tolerances put back as they were. Its end unbinds every replicated instance's
// game instance, which the fixture's own members held and have already let go.

#include <cstdint>
#include <vector>

#include "game/net/instances/NetInstance.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/net/objects/ObjectWorld.h"

namespace test {

class NetInstanceWorld : public GeneratedClassWorld {
 public:
  static constexpr uint32_t kNetObjectId = 39;
  static constexpr uint32_t kNetInstanceId = 45;
  using Pos = Corvane::EDataSetTemplate<zyn::NetExtrapolatedPos>;
  using Rot = Corvane::EDataSetTemplate<zyn::NetExtrapolatedRot>;
  using RotMin = Corvane::EDataSetTemplate<zyn::NetExtrapolatedRotMin>;

  NetInstanceWorld() {
    world.AddStation(3);
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kNetObjectId);
    InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kNetInstanceId - 1);
  }
  ~NetInstanceWorld() {
    // The fixtures' game instances are gone before the store: a copy leaving the store must
    // not queue the removal of an instance that no longer exists.
    for (Corvane::DuplicatedObject* object : world.store.GetAll())
      if (object->IsAKindOf(kNetInstanceId)) static_cast<zyn::NetInstance*>(object)->SetGameInstance(nullptr);
    Pos::Policy() = posPolicy_;
    Pos::Tolerance() = posTolerance_;
    Rot::Tolerance() = rotTolerance_;
  }

  Corvane::DOClass& Class() { return *Corvane::DOClass::FromClassID(kNetInstanceId); }

  /// A published master instance of the local station, duplicated on stations 2 and 3.
  zyn::NetInstance* MasterInstance(uint32_t objectId = 7) {
    auto* instance = Master<zyn::NetInstance>(kNetInstanceId, objectId);
    objects_test::ObjectWorld::Duplicate(*instance, objects_test::StationHandle(3));
    return instance;
  }
  using GeneratedClassWorld::Duplica;
  /// A duplica of an instance that station 2 masters.
  zyn::NetInstance* Duplica(uint32_t objectId = 8) { return Duplica<zyn::NetInstance>(kNetInstanceId, objectId); }

  /// The UPDATE messages recorded since the last call (one per station reached).
  std::vector<objects_test::SentMessage> TakeUpdates() {
    std::vector<objects_test::SentMessage> updates = world.outbox.Sent("UPDATE");
    world.outbox.sent.clear();
    return updates;
  }
  static bool IsReliable(const objects_test::SentMessage& update) {
    return ((update.extra >> 8) & Corvane::DOOutbox::kSendReliable) != 0;
  }

 private:
  Corvane::ExtrapolationSendPolicy posPolicy_ = Pos::Policy();
  Corvane::ExtrapolationTolerance posTolerance_ = Pos::Tolerance();
  Corvane::ExtrapolationTolerance rotTolerance_ = Rot::Tolerance();
};

}  // namespace test
