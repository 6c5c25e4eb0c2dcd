#pragma once
// The base of every replicated class: the kit's own (stations, sessions, ID generators ...)
// and the generated game classes. Its generated part gives the handle RootDO's class id.
// Its three remote actions keep duplication sets in step between a master and the stations
// that hold its duplicas:
//
//   duplica->AddDuplicaLocation(origin, station, false, local);   // asks the master to add a station
//   duplica->DeleteDuplica(local);                                  // asks the master to drop this one
//   master->RemoveFromCachedDuplicationSet(station);                // tells every duplica

#include <cstdint>

#include "net/objects/DuplicatedObject.h"

namespace Corvane {

class _DO_RootDO : public DuplicatedObject {
 public:
  static constexpr uint32_t kClassId = 2;
  static constexpr uint32_t StaticClassId() { return kClassId; }

 protected:
  _DO_RootDO() { SetClassId(kClassId); }
};

class RootDO : public _DO_RootDO {
 public:
  static constexpr const char16_t* kAddDuplicaLocationName = u"AddDuplicaLocation";
  static constexpr const char16_t* kDeleteDuplicaName = u"DeleteDuplica";
  static constexpr const char16_t* kRemoveFromCachedName = u"RemoveFromCachedDuplicationSet";

  RootDO() = default;
  bool IsACoreDO() override { return true; }

  /// Sends the request to the master; refused with 0xE0030001 on the master.
  bool AddDuplicaLocation(DOHandle origin, DOHandle station, bool force, DOHandle requesting);
  /// Sends the request to the master; refused with 0xE0030001 on the master.
  bool DeleteDuplica(DOHandle station);
  /// Sends the notice to every station of the duplication set; refused with 0xE0030000 on
  /// a duplica.
  bool RemoveFromCachedDuplicationSet(DOHandle station);
  /// Gives up the local duplica: the master hears that this station drops it, then the
  /// duplica leaves the store telling nobody. Refused with 0xE0030001 on the master.
  bool DiscardDuplica();

  /// The master adds the station to the duplication set (dropping it first when forced);
  /// a duplica forwards the request to its master.
  void OnAddDuplicaLocation(DOHandle origin, DOHandle station, bool force);
  /// The master drops the station and tells the stations left.
  void OnDeleteDuplica(DOHandle station);
};

}  // namespace Corvane
