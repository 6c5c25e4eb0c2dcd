#pragma once
// The device tests give the kit in place of the sound card: the drivers of the kit's
// script, opened without sound. With the script's device thread it mixes block after block
// on a thread of its own, as the sound card's callback does; without it, nothing mixes
// until the test calls SoundKit::MixBlocks.
//
//   kit.script.drivers = {{"Test device", 0, 2}};
//   ... kit.Init(...) opens it ...
//   zyn::GetScriptedOutput(kit).SignalDeviceChange();   // the next Update calls back

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sound/KitOutput.h"

namespace zyn {

class SoundKit;

class KitScriptedOutput final : public KitOutputDevice {
 public:
  explicit KitScriptedOutput(SoundKit& kit) : kit_(kit) {}
  ~KitScriptedOutput() override { Close(); }

  int32_t DriverCount() override;
  KitDriver Driver(int32_t index) override;
  KitResult Open(int32_t driver, int32_t rate, int32_t channels, uint32_t blockFrames, KitMixFunction mix,
                 void* kit) override;
  void Close() override;
  bool TakeDeviceChange() override { return changed_.exchange(false, std::memory_order_acq_rel); }
  int32_t OpenedRate() const override { return rate_; }

  /// Devices came or went (the kit's next Update reports it).
  void SignalDeviceChange() { changed_.store(true, std::memory_order_release); }
  /// True while open.
  bool IsOpen() const { return open_; }
  /// The channels it was opened with.
  int32_t OpenedChannels() const { return channels_; }

 private:
  void Run();

  SoundKit& kit_;
  std::atomic<bool> changed_{false};
  bool open_ = false;
  int32_t rate_ = 48000;
  int32_t channels_ = 2;
  uint32_t blockFrames_ = 1024;
  KitMixFunction mix_ = nullptr;
  void* mixKit_ = nullptr;
  std::thread thread_;
  std::mutex stopLock_;
  std::condition_variable stopSignal_;
  bool stop_ = false;
};

/// The kit's scripted device.
KitScriptedOutput& GetScriptedOutput(SoundKit& kit);

}  // namespace zyn
