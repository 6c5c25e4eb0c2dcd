#pragma once
// The remote stations a benchmark's or test's objects are duplicated on: station duplicas with
// ids 2, 3, ... (each its own master), added to the store of the core in force, where the
// local station is 1.
//
//   std::vector<Corvane::DuplicatedObject*> stations = test::AddDuplicaStations(kStations);
//   for (Corvane::DuplicatedObject* station : stations) object->GetDuplicationSet().Add(*station);

#include <cstdint>
#include <vector>

#include "net/objects/DOOperations.h"
#include "net/objects/builtin/Station.h"

namespace test {

inline std::vector<Corvane::DuplicatedObject*> AddDuplicaStations(uint32_t count) {
  constexpr uint32_t kFirstRemoteStation = 2;
  std::vector<Corvane::DuplicatedObject*> stations;
  for (uint32_t s = 0; s < count; ++s) {
    const Corvane::DOHandle handle = Corvane::DOHandle::Make(Corvane::Station::kClassId, s + kFirstRemoteStation);
    auto* station = Corvane::DuplicatedObject::MakeDuplica(handle, Corvane::MasterStationRef(handle, 1));
    Corvane::AddToStoreOperation add(station, handle, false);
    Corvane::ExecuteOperation(*station, add);
    stations.push_back(station);
  }
  return stations;
}

}  // namespace test
