/*
 * Stands in for a sound card: Open stores the format and the mix function, and Run, on a thread of
 * its own if the script asks for one, calls that function until Close stops it. The mixed samples
 * are not kept, as each block overwrites the last. The two threads share stop_, which stopLock_
 * guards while Run is alive.
 */
#include "platform/sound/KitScriptedOutput.h"

#include <chrono>
#include <vector>

#include "platform/sound/SoundKit.h"

namespace zyn {

namespace {
// The device thread's pause between blocks: it mixes steadily without taking a core.
constexpr auto kDeviceThreadPause = std::chrono::milliseconds(1);
}  // namespace

int32_t KitScriptedOutput::DriverCount() {
  return kit_.script.drivers.has_value() ? static_cast<int32_t>(kit_.script.drivers->size()) : 0;
}

KitDriver KitScriptedOutput::Driver(int32_t index) { return (*kit_.script.drivers)[static_cast<size_t>(index)]; }

KitResult KitScriptedOutput::Open(int32_t, int32_t rate, int32_t channels, uint32_t blockFrames, KitMixFunction mix,
                                  void* kit) {
  // Ends a thread left from an earlier Open; assigning to a std::thread that is still joinable
  // would terminate the program.
  Close();
  rate_ = rate;
  channels_ = channels;
  blockFrames_ = blockFrames;
  mix_ = mix;
  mixKit_ = kit;
  open_ = true;
  if (kit_.script.deviceThread) {
    stop_ = false;
    thread_ = std::thread(&KitScriptedOutput::Run, this);
  }
  return kKitOk;
}

void KitScriptedOutput::Close() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> hold(stopLock_);
      stop_ = true;
    }
    stopSignal_.notify_all();
    thread_.join();
  }
  open_ = false;
}

void KitScriptedOutput::Run() {
  std::vector<float> block(blockFrames_ * static_cast<size_t>(channels_));
  std::unique_lock<std::mutex> hold(stopLock_);
  while (!stop_) {
    // Mixing without the lock lets Close set stop_ in the middle of a block.
    hold.unlock();
    mix_(mixKit_, block.data(), blockFrames_);
    hold.lock();
    stopSignal_.wait_for(hold, kDeviceThreadPause, [this] { return stop_; });
  }
}

KitScriptedOutput& GetScriptedOutput(SoundKit& kit) {
  static KitScriptedOutput output(kit);
  return output;
}

}  // namespace zyn
