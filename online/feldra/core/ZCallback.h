#pragma once
// The library's callback: a {target, invoker} pair. The invoker knows the target's real
// type and calls it with the callback's arguments; one invoker per argument list. The
// empty callback has both words null and is never called.
//
//   void OnDone(int32_t code);
//   Feldra::ZCallback<int32_t> done = Feldra::ZCallback<int32_t>::Of<&OnDone>();
//   Feldra::ZCallback<int32_t> member = Feldra::ZCallback<int32_t>::Of<&Request::OnDone>(request);
//   done(0);

namespace Feldra {

template <typename... Args>
class ZCallback {
 public:
  using Invoker = void (*)(void* target, Args... args);

  ZCallback() = default;
  ZCallback(void* target, Invoker invoker) : target_(target), invoker_(invoker) {}

  /// A callback to a free function.
  template <void (*Function)(Args...)>
  static ZCallback Of() {
    return ZCallback(nullptr, [](void*, Args... args) { Function(args...); });
  }
  /// A callback to a member of the given object.
  template <auto Member, typename Object>
  static ZCallback Of(Object* object) {
    return ZCallback(object, [](void* target, Args... args) { (static_cast<Object*>(target)->*Member)(args...); });
  }

  bool IsEmpty() const { return invoker_ == nullptr; }
  /// Calls the target; the empty callback does nothing.
  void operator()(Args... args) const {
    if (invoker_) invoker_(target_, args...);
  }
  bool operator==(const ZCallback& other) const { return target_ == other.target_ && invoker_ == other.invoker_; }

 private:
  void* target_ = nullptr;
  Invoker invoker_ = nullptr;
};

}  // namespace Feldra
