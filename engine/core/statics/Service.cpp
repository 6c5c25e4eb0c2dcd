#include "engine/core/statics/Service.h"

#include <mutex>

namespace zyn {
namespace {

// Constant-initialised, so both outlive every slot (slots are made on first use).
std::mutex g_slotListLock;
ServiceSlotEntry* g_firstSlot = nullptr;

}  // namespace

ServiceSlotEntry::ServiceSlotEntry(std::string_view name, void* initial, ServiceDefault kind)
    : current_(initial), name_(name), default_(initial), kind_(kind) {
  // A first use may come from a job worker.
  std::lock_guard<std::mutex> hold(g_slotListLock);
  next_ = g_firstSlot;
  g_firstSlot = this;
}

ServiceSlotEntry::~ServiceSlotEntry() {
  std::lock_guard<std::mutex> hold(g_slotListLock);
  for (ServiceSlotEntry** link = &g_firstSlot; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      return;
    }
  }
}

const ServiceSlotEntry* FirstServiceSlot() {
  std::lock_guard<std::mutex> hold(g_slotListLock);
  return g_firstSlot;
}

}  // namespace zyn
