#pragma once
// Actors and dispatchers: two instance object bases without natives of their own. A
// dispatcher joins the current dispatcher manager when its script starts (Init) and leaves
// it at Reset and when it is destroyed; the manager's broadcasts call its script methods 0
// (animation done), 1 (markup touched) and 2 (markup released) through the handlers its
// state gives them.
//
//   zyn::DispatchToDispatcher(dispatcher, zyn::kDispatchMarkupTouched, 0, valueAddress);

#include <cstdint>

#include "engine/script/natives/instances/NsInstance.h"

namespace zyn {

struct TypeRecord;

/// Script methods of the dispatcher base that broadcasts call.
inline constexpr uint32_t kDispatchAnimationEvent = 0;
inline constexpr uint32_t kDispatchMarkupTouched = 1;
inline constexpr uint32_t kDispatchMarkupReleased = 2;
/// Methods whose handlers the binding records.
inline constexpr uint32_t kDispatcherCachedMethods = 6;

class NsActor final : public NsInstance {
 public:
  explicit NsActor(ScriptType* type) : NsInstance(type) {}
};

class NsDispatcherBase final : public NsInstance {
 public:
  explicit NsDispatcherBase(ScriptType* type) : NsInstance(type) {}
  /// Joins the current dispatcher manager, then starts as every core object does.
  void Init() override;
  /// Leaves the manager, then resets.
  void Reset() override;
  /// Leaves the manager (a collected dispatcher is not always reset first), then finalises.
  void Finalize() override;
};

/// Records the handler rows of the dispatcher base's methods 0 to 5 (anew at every bind).
void RecordDispatcherMethods(const TypeRecord& dispatcherBase);
void ForgetDispatcherMethods();
/// Runs the dispatcher's method with the two words; nothing when no handler is recorded,
/// the object has no members or its state gives no method.
void DispatchToDispatcher(ScriptObject* dispatcher, uint32_t method, uint32_t first, uint32_t second);

}  // namespace zyn
