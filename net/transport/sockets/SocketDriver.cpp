#include "net/transport/sockets/SocketDriver.h"

#include <atomic>

namespace Corvane {

namespace {
// Installed by the adapter on the kit's thread, read by the transport's.
std::atomic<SocketDriver*> gDriver{nullptr};
}  // namespace

SocketDriver* GetSocketDriver() { return gDriver.load(std::memory_order_acquire); }

SocketDriver* SetSocketDriver(SocketDriver* driver) { return gDriver.exchange(driver, std::memory_order_acq_rel); }

}  // namespace Corvane
