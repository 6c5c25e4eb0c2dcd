/*
 * Forwards each waiting call to the wait in force, with a fallback that updates the installed file
 * system, reports idle when there is none, and sleeps on the calling thread.
 */
#include "engine/world/streaming/UnitLoadWait.h"

#include "engine/file/FileSystem.h"
#include "platform/threads/Thread.h"

namespace zyn {

namespace {

class FileSystemWait final : public UnitLoadWait {
 public:
  bool PumpFileSystemIsBusy() override {
    FileSystem* files = GetFileSystem();
    if (files == nullptr) return false;
    // Sampled ahead of the update, so work that finishes inside Update still counts as one busy
    // pass.
    const bool busyBefore = files->IsBusy();
    files->Update();
    return busyBefore || files->IsBusy();
  }
  void Sleep(uint32_t milliseconds) override { platform::SleepMs(milliseconds); }
};

}  // namespace

bool PumpFileSystemIsBusy() { return UnitLoadWaitSlot().Get().PumpFileSystemIsBusy(); }

void PumpUnitLoadPass() {
  UnitLoadWait& wait = UnitLoadWaitSlot().Get();
  wait.PumpFileSystemIsBusy();
  wait.Sleep(kUnitLoadWaitMs);
}

bool IsFileSystemBusy() {
  FileSystem* files = GetFileSystem();
  return files != nullptr && (files->IsBusy() || files->IsBusy());
}

ServiceSlot<UnitLoadWait>& UnitLoadWaitSlot() {
  static FileSystemWait least;
  static ServiceSlot<UnitLoadWait> slot(least);
  return slot;
}

}  // namespace zyn
