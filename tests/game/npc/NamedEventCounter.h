#pragma once
// Counts the named events sent to one instance, by name.
//
//   NamedEventCounter events;
//   events.Watch("ObjTrans_28", source);
//   EXPECT_EQ(events.Count("ObjTrans_28"), 1);

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/instance/Instance.h"

namespace test {

/// Counts the named events sent to one instance.
class NamedEventCounter {
 public:
  void Watch(const char* name, const zyn::Instance& instance) {
    listeners_.push_back(std::make_unique<Listener>(counts_[name], zyn::MakeEventId(name), instance));
  }
  int32_t Count(const char* name) const {
    const auto it = counts_.find(name);
    return it != counts_.end() ? it->second : 0;
  }

 private:
  class Listener final : public zyn::EventListener {
   public:
    Listener(int32_t& count, zyn::EventId id, const zyn::Instance& instance)
        : EventListener(id, &instance, nullptr, 0, 0, kRegistered | kImmediate), count_(count) {}
    void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count_; }

   private:
    int32_t& count_;
  };
  std::map<std::string, int32_t> counts_;
  std::vector<std::unique_ptr<Listener>> listeners_;
};

}  // namespace test
