#include "online/feldra/core/ZServiceThread.h"

#include "online/feldra/core/IServiceWork.h"
#include "online/feldra/core/SingletonRegistry.h"
#include "online/feldra/core/ZGameInterface.h"

namespace Feldra {
namespace {

constexpr uint32_t kMicrosecondsPerMillisecond = 1000;

}  // namespace

void ZServiceThread::Stop() {
  {
    ZLockGuard guard(stateLock_);
    state_ = kStopping;
  }
  Wake();
  Join();
}

ZServiceThread::State ZServiceThread::GetState() {
  ZLockGuard guard(stateLock_);
  return state_;
}

bool ZServiceThread::IsRunning() { return GetState() == kRunning; }

void ZServiceThread::CopyGameTime() {
  if (gameInterface_) gameTime_.store(gameInterface_->GetGameTime());
}

void ZServiceThread::Run() {
  {
    ZLockGuard guard(stateLock_);
    // A stop asked before the thread came to run wins.
    if (state_ == kNotStarted) state_ = kRunning;
  }
  while (IsRunning()) {
    wake_.Wait(periodMicroseconds_.load() / kMicrosecondsPerMillisecond);
    if (!IsRunning()) break;
    Tick();
    if (!IsRunning()) break;
    if (deliverOnServiceThread_.load()) {
      CopyGameTime();
      notices_.Deliver();
    }
  }
  End();
}

void ZServiceThread::Tick() {
  IServiceWork& work = GetServiceWork();
  if (!IsRunning()) return;
  work.ProcessRequests();
  if (!IsRunning()) return;
  work.UpkeepConnections();
  if (!IsRunning()) return;
  work.RefreshTicket();
  if (!IsRunning()) return;
  work.FlushMetrics();
  if (!IsRunning()) return;
  if (gameInterface_) gameInterface_->Tick();
  if (!IsRunning()) return;
  work.TrackUsage();
}

void ZServiceThread::End() {
  GetServiceWork().FinalFlush();
  DestroySingletons();
  if (gameInterface_) gameInterface_->Shutdown();
}

}  // namespace Feldra
