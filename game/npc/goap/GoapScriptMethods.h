#pragma once
// The script methods a scripted action forwards to. "goapactionbase" declares them in a
// fixed order from position 4 of its method table; they are bound by position, not by name,
// and looked up by their name on each action object's own class, so a derived class's
// override is the one called. A position the class does not declare leaves its method
// unbound: the forwarding then gives the neutral result.
//
//   BindGoapActionMethods(*baseType);
//   std::optional<uint32_t> status = CallGoapMethod(object, GoapScriptMethod::kStart, 0, nullptr, 5);

#include <cstdint>
#include <optional>

namespace zyn {
class ScriptObject;
class ScriptType;
}  // namespace zyn

enum class GoapScriptMethod : uint32_t { kActionInfo, kStart, kUpdate, kOnEvent, kUpdateMotion, kStop, kGetCost, kCount };

/// The first method-table position of the bound methods.
inline constexpr uint32_t kGoapFirstMethodPosition = 4;

/// Reads the name symbols at positions 4-10 of the base class's method table.
void BindGoapActionMethods(const zyn::ScriptType& baseType);
/// Forgets the binding (every method unbound).
void UnbindGoapActionMethods();
/// The bound name symbol of a method; 0 when unbound.
uint16_t GoapMethodSymbol(GoapScriptMethod method);

/// Calls the bound method on the object with up to two argument words and returns the
/// result word, which starts as `initialResult` (what a method that gives nothing leaves);
/// nothing when the method is unbound or the object's class lacks it.
std::optional<uint32_t> CallGoapMethod(zyn::ScriptObject& object, GoapScriptMethod method, uint32_t argumentCount,
                        const uint32_t* arguments, uint32_t initialResult);
