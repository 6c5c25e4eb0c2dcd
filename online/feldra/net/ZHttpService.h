#pragma once
// The library's HTTP side as one singleton: the network layer started, the connections
// and the request manager whose pass the service thread runs first in every tick.
//
//   Feldra::ZRequestManager& requests = Feldra::ZHttpService::Get()->GetRequestManager();

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "online/feldra/net/ZRequestManager.h"

namespace Feldra {

class ZHttpService : public ZObject {
 public:
  /// The one service, made on first use and destroyed with the library's singletons; null
  /// when the memory cannot be had or the network does not start.
  static ZHttpService* Get();
  /// The service when it has been made; null otherwise (nothing is made).
  static ZHttpService* Peek();
  /// The request manager goes first, then the connections, then the network layer.
  ~ZHttpService() override;

  ZRequestManager& GetRequestManager() { return requests_; }
  ZHttpConnectionManager& GetConnectionManager() { return connections_; }

 private:
  template <typename T, typename... Args>
  friend T* New(Args&&... args);
  explicit ZHttpService(ZNoticeQueue* notices) : requests_(&connections_, notices) {}

  // Ends the network layer that Get started, after the members below are gone.
  struct NetworkHold {
    ~NetworkHold();
  };

  NetworkHold network_;
  ZHttpConnectionManager connections_;
  ZRequestManager requests_;  // destroyed first: its requests let go of their connections
};

}  // namespace Feldra
