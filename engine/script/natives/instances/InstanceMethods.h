#pragma once
// The methods of the instance base that engine code calls on an instance's script object:
// one handle per method of the type (148), recorded when the type binds. A native method is
// called through its record; a script-defined one through the handler the object's current
// state gives it, so the state's version of the event runs.
//
//   const uint32_t words[1] = {healthPercent};
//   zyn::CallInstanceMethod(object, zyn::kInstanceHealthEvent, 1, words);
//   uint32_t reference[2];
//   zyn::InstanceReferenceOf(object, reference);          // method 12's two words

#include <cstdint>

namespace zyn {

class ScriptObject;
struct TypeRecord;

/// Methods of the instance base.
inline constexpr uint32_t kInstanceMethodCount = 148;
inline constexpr uint32_t kInstanceResetMethod = 8;
inline constexpr uint32_t kInstanceReferenceMethod = 12;
inline constexpr uint32_t kInstanceReleaseEvent = 65;
inline constexpr uint32_t kInstanceSpawnedEvent = 66;
inline constexpr uint32_t kInstanceAnimationEvent = 81;
inline constexpr uint32_t kInstanceHealthEvent = 90;
inline constexpr uint32_t kSplineZoneEnteredEvent = 93;
inline constexpr uint32_t kSplineZoneLeftEvent = 94;
inline constexpr uint32_t kSplinePlayModeEvent = 95;
inline constexpr uint32_t kSplineDirectionEvent = 96;
inline constexpr uint32_t kSplineWrapEvent = 97;

/// Records the handles from the instance base's record (anew at every bind).
void RecordInstanceMethods(const TypeRecord& instanceBase);
/// Forgets them.
void ForgetInstanceMethods();
/// True when the method has a handle.
bool HasInstanceMethod(uint32_t method);
/// Calls the method on the object with the argument words (values by script address) and a
/// result address in script memory (or null); nothing for an unknown method, an object
/// without members, or a state without a handler for it.
void CallInstanceMethod(ScriptObject* object, uint32_t method, uint32_t argumentCount, const uint32_t* arguments,
                        void* result = nullptr);
/// Raises one of the instance base's script events (a script-defined method, not a native)
/// with no arguments, as data-driven callers name them by number; nothing for a native
/// method, a method without a handle, or no object.
void SendInstanceEvent(ScriptObject* object, uint32_t event);
/// Method 12 on the object: its instance reference's two words ({0, 0} when it gives none).
void InstanceReferenceOf(ScriptObject* object, uint32_t (&reference)[2]);

}  // namespace zyn
