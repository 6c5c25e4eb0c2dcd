#pragma once
// A test world of the kit's own classes over a DOCore without a facade, single-threaded,
// with the local station 5 (kLocal) in its store, so stations with lower handles can join it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/builtin/Station.h"

namespace facade_test {

class StationWorld : public ::testing::Test {
 protected:
  StationWorld() {
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(false);
    Corvane::SetThreadedMode(false);
    kit_ = Corvane::Core::Acquire();
    Corvane::DDLDeclarations::ResetAll();  // a facade's declarations are its own to link
    declarations_.Link();
    Corvane::DDLDeclarations::InitAll();
    core_ = std::make_unique<Corvane::DOCore>();
    Arrive(kLocal);
    core_->SetLocalStation(kLocal);
  }
  ~StationWorld() override {
    std::vector<Corvane::DuplicatedObject*> left;
    for (Corvane::DuplicatedObject* o : core_->GetStore().GetAll()) left.push_back(o);
    for (Corvane::DuplicatedObject* o : left) o->DeleteMain();
    core_.reset();
    Corvane::DOClass::DeleteAll();
    Corvane::DDLDeclarations::ResetAll();
    Corvane::WellKnownDOHandle::ResetAll();
    Corvane::Core::ReleaseInstance();
  }
  /// A station object mastered by itself, arrived here.
  static Corvane::Station* Arrive(Corvane::DOHandle handle) {
    Corvane::DuplicatedObject* object = Corvane::DuplicatedObject::MakeDuplica(handle, Corvane::MasterStationRef(handle, 1));
    Corvane::AddToStoreOperation arrive(object, handle, false);
    Corvane::ExecuteOperation(*object, arrive);
    return dynamic_cast<Corvane::Station*>(object);
  }

  static inline const Corvane::DOHandle kLocal = Corvane::DOHandle::Make(Corvane::Station::kClassId, 5);
  Corvane::Core* kit_ = nullptr;
  Corvane::DOCoreDDLDeclarations declarations_;
  std::unique_ptr<Corvane::DOCore> core_;
};

}  // namespace facade_test
