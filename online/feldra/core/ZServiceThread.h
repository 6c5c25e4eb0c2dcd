#pragma once
// The library's service thread ("OnlineServices"): every period (60 ms) or when woken
// early, one tick of the library's periodic work (IServiceWork, then the game interface's
// step), each step only while the thread is still running. Shutdown sets it stopping and
// joins it; as it ends it destroys the library's singletons and ends the game interface.
//
//   thread->Start("OnlineServices");  ...  thread->Wake();  ...  thread->Stop();

#include <cstdint>

#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/ZNoticeQueue.h"
#include "online/feldra/core/ZThread.h"
#include "platform/threads/Event.h"

namespace Feldra {

class ZGameInterface;

class ZServiceThread : public ZThread {
 public:
  enum State : int32_t { kNotStarted = 0, kRunning = 1, kStopping = 2 };
  static constexpr uint32_t kDefaultPeriodMicroseconds = 60000;

  explicit ZServiceThread(ZGameInterface* gameInterface) : gameInterface_(gameInterface) {}

  /// Lets the thread run its next tick now (other parts call it when they queue work).
  void Wake() { wake_.Signal(); }
  /// Asks the thread to stop and waits for it; it notices within one period.
  void Stop();
  State GetState();
  void SetPeriod(uint32_t microseconds) { periodMicroseconds_.store(microseconds); }
  uint32_t GetPeriod() const { return periodMicroseconds_.load(); }
  /// Delivers notices on this thread after each tick instead of in Feldra::Update.
  void SetDeliverOnServiceThread(bool deliver) { deliverOnServiceThread_.store(deliver); }

  ZNoticeQueue& GetNoticeQueue() { return notices_; }
  /// Copies the game interface's clock (Feldra::Update does, each frame).
  void CopyGameTime();
  uint32_t GetGameTime() const { return gameTime_.load(); }

 protected:
  void Run() override;

 private:
  void Tick();
  bool IsRunning();
  void End();

  ZGameInterface* gameInterface_;
  platform::Event wake_{platform::EventReset::Auto};
  ZCriticalSection stateLock_;
  State state_ = kNotStarted;
  ZNoticeQueue notices_;
  std::atomic<uint32_t> gameTime_{0};
  std::atomic<uint32_t> periodMicroseconds_{kDefaultPeriodMicroseconds};
  std::atomic<bool> deliverOnServiceThread_{false};
};

}  // namespace Feldra
