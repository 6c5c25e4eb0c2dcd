#pragma once
// A kit for the object-duplication fuzz targets, made afresh for each input: a core with
// its scheduler, a DOCore with its protocols, stations 1 (local) to 4, and objects of the
// test dataset class, some mastered here and some duplicas of station 2's, so every
// message type finds something to act on.

#include <cstdint>
#include <memory>

#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/CoreClasses.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "tests/support/DatasetObject.h"

namespace fuzz_net {

constexpr uint32_t kStationClass = 3;
constexpr uint32_t kObjectClass = 22;
constexpr uint32_t kStations = 4;
/// Objects 1-4 are mastered here, 5-8 are duplicas of station 2's.
constexpr uint32_t kObjects = 8;
constexpr uint32_t kFirstDuplica = 5;

inline Corvane::DOHandle Station(uint32_t id) { return Corvane::DOHandle::Make(kStationClass, id); }

/// The class objects live for the process: their ids stay registered.
inline void RegisterClasses() {
  static auto* stations = new Corvane::_DOC_Station(kStationClass);
  static auto* objects = new objects_support::DatasetObjectClass(kObjectClass);
  (void)stations;
  (void)objects;
}

class ObjDupWorld {
 public:
  ObjDupWorld() {
    RegisterClasses();
    Corvane::SetThreadedMode(false);
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(false);
    core_ = Corvane::Core::Acquire();
    doCore_ = std::make_unique<Corvane::DOCore>();
    doCore_->SetLocalStation(Station(1));
    protocols_ = std::make_unique<Corvane::DOCoreProtocols>(*core_->GetScheduler());
    for (uint32_t s = 1; s <= kStations; ++s) {
      auto* station = Corvane::DuplicatedObject::MakeDuplica(Station(s), Corvane::MasterStationRef(Station(s), 1));
      Corvane::AddToStoreOperation add(station, Station(s), false);
      Corvane::ExecuteOperation(*station, add);
    }
    for (uint32_t id = 1; id <= kObjects; ++id) {
      if (id < kFirstDuplica) {
        Corvane::DuplicatedObject::CreateWithID(Station(1), kObjectClass, id)->Publish(0);
        continue;
      }
      auto* copy = Corvane::DuplicatedObject::MakeDuplica(Corvane::DOHandle::Make(kObjectClass, id),
                                                          Corvane::MasterStationRef(Station(2), 1));
      Corvane::AddToStoreOperation arrive(copy, Station(2), false);
      Corvane::ExecuteOperation(*copy, arrive);
    }
  }
  ~ObjDupWorld() {
    std::vector<Corvane::DuplicatedObject*> left;
    for (Corvane::DuplicatedObject* o : doCore_->GetStore().GetAll()) left.push_back(o);
    for (Corvane::DuplicatedObject* o : left) o->DeleteMain();
    protocols_.reset();
    doCore_.reset();
    Corvane::Core::ReleaseInstance();
  }
  ObjDupWorld(const ObjDupWorld&) = delete;
  ObjDupWorld& operator=(const ObjDupWorld&) = delete;

  Corvane::DOCoreProtocols& GetProtocols() { return *protocols_; }
  /// Runs every job that is ready; timed ones (postponed calls) go with the core.
  void RunReady() { core_->GetScheduler()->Dispatch(Corvane::Scheduler::kNoTimeout, 0); }

 private:
  Corvane::Core* core_;
  std::unique_ptr<Corvane::DOCore> doCore_;
  std::unique_ptr<Corvane::DOCoreProtocols> protocols_;
};

}  // namespace fuzz_net
