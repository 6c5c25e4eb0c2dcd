#pragma once
// The periodic work the service thread does each tick, in this order: the request
// manager's pass, the idle connections' upkeep, the ticket's refresh, the due metrics
// channels' flush and the usage tracker's step; and, as the thread ends, the usage
// tracker's last flush. The library's own work refreshes the ticket; the other services
// join it as they are built. Tests replace it with ScopedServiceWork.

namespace Feldra {

class IServiceWork {
 public:
  virtual ~IServiceWork() = default;
  virtual void ProcessRequests() = 0;
  virtual void UpkeepConnections() = 0;
  virtual void RefreshTicket() = 0;
  virtual void FlushMetrics() = 0;
  virtual void TrackUsage() = 0;
  virtual void FinalFlush() = 0;
};

/// The installed work; never null.
IServiceWork& GetServiceWork();

/// Installs other work for its lifetime, then puts back what was installed before.
class ScopedServiceWork {
 public:
  explicit ScopedServiceWork(IServiceWork& work);
  ~ScopedServiceWork();
  ScopedServiceWork(const ScopedServiceWork&) = delete;
  ScopedServiceWork& operator=(const ScopedServiceWork&) = delete;

 private:
  IServiceWork* previous_;
};

}  // namespace Feldra
