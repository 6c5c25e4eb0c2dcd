#pragma once
// Which station holds the master copy of a duplicated object: a system reference to the
// station object and the version of the master assignment (compared modulo 256). Each
// copy holds its own reference.
//
//   Corvane::MasterStationRef master(stationHandle, 2);
//   object.SetMasterStation(master);

#include <cstdint>

#include "net/objects/RefTemplate.h"

namespace Corvane {

class MasterStationRef {
 public:
  MasterStationRef() = default;
  /// Holds the station when it is resident; keeps the handle alone otherwise.
  MasterStationRef(DOHandle station, uint8_t version) : m_refMasterStationRef(station), m_byVersion(version) {}
  MasterStationRef(const MasterStationRef& other) = default;
  /// Gives up the held station first, then takes the other's (looked up again when the
  /// other holds none, and also on self-assignment).
  MasterStationRef& operator=(const MasterStationRef& other);
  ~MasterStationRef() = default;

  DOHandle GetHandle() const { return m_refMasterStationRef.GetHandle(); }
  DuplicatedObject* GetStation() const { return m_refMasterStationRef.Get(); }
  uint8_t GetVersion() const { return m_byVersion; }
  void SetVersion(uint8_t version) { m_byVersion = version; }
  /// Gives up the held station and keeps its handle and the version.
  void LetGoOfStation() { m_refMasterStationRef.LetGoOfObject(); }

  /// True when `incoming` is newer than `current` modulo 256: a difference below 128 that
  /// is positive, or one of 128 and more taken across the wrap.
  static bool IsNewerVersion(uint8_t incoming, uint8_t current);

 private:
  RefTemplate<> m_refMasterStationRef;
  uint8_t m_byVersion = 0;
};

}  // namespace Corvane
