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
//
// Where the real implementation itself is the default (its subsystem sits in the slot's own
// layer), the slot says so: `static ServiceSlot<X> slot(real, ServiceDefault::kReal);`.
// Every slot made so far is listed (ServiceSlots), so the start-up can name the ones still
// on their least default.

#include <string_view>

namespace zyn {

/// What a slot's default is: the least stand-in of a subsystem not there yet, or the real one.
enum class ServiceDefault : bool { kLeast, kReal };

/// The slot's list entry, apart from its interface's type.
class ServiceSlotEntry {
 public:
  ServiceSlotEntry(const ServiceSlotEntry&) = delete;
  ServiceSlotEntry& operator=(const ServiceSlotEntry&) = delete;

  /// The interface's name without its namespace ("WorldLayer").
  std::string_view Name() const { return name_; }
  /// True while the least default is still in force: nothing real has been installed.
  bool OnLeastDefault() const { return kind_ == ServiceDefault::kLeast && current_ == default_; }
  const ServiceSlotEntry* Next() const { return next_; }

 protected:
  ServiceSlotEntry(std::string_view name, void* initial, ServiceDefault kind);
  ~ServiceSlotEntry();

  void* current_;

 private:
  std::string_view name_;
  void* const default_;
  ServiceDefault kind_;
  ServiceSlotEntry* next_ = nullptr;
};

/// The first of every slot made so far (newest first; follow Next()). Slots are made on
/// first use, so a slot nothing has asked for yet is not listed. Main thread.
const ServiceSlotEntry* FirstServiceSlot();

/// The interface's name as the compiler spells its type, without the namespace.
template <class Interface>
constexpr std::string_view ServiceInterfaceName() {
  constexpr std::string_view kSignature = __PRETTY_FUNCTION__;  // "... [with Interface = zyn::X; ...]"
  constexpr std::string_view kKey = "Interface = ";
  constexpr std::size_t kStart = kSignature.find(kKey) + kKey.size();
  constexpr std::string_view kType = kSignature.substr(kStart, kSignature.find_first_of(";]", kStart) - kStart);
  constexpr std::string_view kNamespace = "zyn::";
  return kType.substr(0, kNamespace.size()) == kNamespace ? kType.substr(kNamespace.size()) : kType;
}

template <class Interface>
class ServiceSlot : public ServiceSlotEntry {
 public:
  /// `initial` (not owned) serves until something is installed; it must outlive the slot's
  /// use. It is the least default unless `kind` says it is the real service.
  explicit ServiceSlot(Interface& initial, ServiceDefault kind = ServiceDefault::kLeast)
      : ServiceSlotEntry(ServiceInterfaceName<Interface>(), &initial, kind) {}

  /// The service in force; never null.
  Interface& Get() const { return *static_cast<Interface*>(current_); }
  /// Puts `next` (not owned) in force for good, as a real subsystem does at start-up.
  void Install(Interface& next) { current_ = &next; }
  /// Puts `next` in force and returns the one it replaces (what ScopedService restores).
  Interface& Exchange(Interface& next) {
    Interface& previous = Get();
    current_ = &next;
    return previous;
  }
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
