#pragma once
// How a blocking unit load waits: each pass services the file system (and whatever the game
// services beside it: the network, the decompressor) and sleeps 5 ms. Tests install a pump
// and a clock of their own.
//
//   zyn::UnitLoadWaitSlot().Install(shellWait);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The sleep of one waiting pass.
inline constexpr uint32_t kUnitLoadWaitMs = 5;

class UnitLoadWait {
 public:
  virtual ~UnitLoadWait() = default;
  /// Services the file system once; true when it was busy before or is busy after.
  virtual bool PumpFileSystemIsBusy() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
};

/// The wait in force; the least one updates the installed file system and sleeps.
ServiceSlot<UnitLoadWait>& UnitLoadWaitSlot();

/// Services the file system once through the wait in force (the game's also services the
/// network during a network game); true when it was busy before or is busy after.
bool PumpFileSystemIsBusy();
/// One waiting pass through the wait in force: services the file system, then sleeps.
void PumpUnitLoadPass();
/// Whether the file system is busy, asked once more when it first says no (a request can
/// pass between its layers); false without a file system.
bool IsFileSystemBusy();

}  // namespace zyn
