#pragma once
// A process-wide service reached through its interface. The slot always holds one: the
// least default from the start, the real implementation once its subsystem installs it,
// or a test's fake for the length of a scope. Getters built on it never return null.
//
//   // WorldLayer.h: the interface (pure virtuals) and its slot
//   ServiceSlot<WorldLayer>& WorldLayerSlot();
//   WorldLayer& GetWorldLayer();                        // WorldLayerSlot().Get()
//
//   // WorldLayer.cpp: the least default lives beside the interface
//   ServiceSlot<WorldLayer>& WorldLayerSlot() {
//     static LeastWorldLayer least;
//     static ServiceSlot<WorldLayer> slot(least);
//     return slot;
//   }
//
//   // start-up of the real subsystem, once:   WorldLayerSlot().Install(realWorld);
//   // a test:   FakeWorld fake;  ScopedService<WorldLayer> use(WorldLayerSlot(), fake);

namespace zyn {

template <class Interface>
class ServiceSlot {
 public:
  /// `least` (not owned) serves until something is installed; it must outlive the slot's use.
  explicit ServiceSlot(Interface& least) : current_(&least) {}
  ServiceSlot(const ServiceSlot&) = delete;
  ServiceSlot& operator=(const ServiceSlot&) = delete;

  /// The service in force; never null.
  Interface& Get() const { return *current_; }
  /// Puts `next` (not owned) in force for good, as a real subsystem does at start-up.
  void Install(Interface& next) { current_ = &next; }
  /// Puts `next` in force and returns the one it replaces (what ScopedService restores).
  Interface& Exchange(Interface& next) {
    Interface& previous = *current_;
    current_ = &next;
    return previous;
  }

 private:
  Interface* current_;
};

/// Puts a replacement in force for its own lifetime and restores the previous service.
template <class Interface>
class ScopedService {
 public:
  ScopedService(ServiceSlot<Interface>& slot, Interface& replacement)
      : slot_(slot), previous_(slot.Exchange(replacement)) {}
  ~ScopedService() { slot_.Exchange(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  ServiceSlot<Interface>& slot_;
  Interface& previous_;
};

}  // namespace zyn
