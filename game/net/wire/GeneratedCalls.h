#pragma once
// What the generated classes share around remote calls and dataset hooks: the stubs'
// preparation of a call, the answers to arguments that cannot be marshalled or read, and
// the phases of the hooks and of the update protocols' registration.
//
//   if (!PrepareGeneratedCall(context, *this, u"RMC_SendMessage")) return false;
//   if (!FieldWire::Write(out, message)) MarkArgumentsUnmarshallable(context, "NetTextCom::RMC_SendMessage");
//   ...
//   if (!FieldWire::ReadWhole(in, message)) return RefuseCallArguments(call, "NetTextCom::RMC_SendMessage");

#include <cstdint>

namespace Corvane {

class CallMethodOperation;
class DuplicatedObject;
class RMCContext;

/// The phases of a dataset operation hook: before the operation and after it.
inline constexpr uint32_t kHookBefore = 0;
inline constexpr uint32_t kHookAfter = 1;
/// The phase of RegisterUpdateProtocols in which protocols and filters are given.
inline constexpr uint32_t kRegisterPhase = 0;

/// Opens the call of the named method on the object: its id from the method table, the
/// object's handle as the target (the handle 0, with 0xE000000E recorded, when the object
/// has no object id yet). False when the context refuses: nothing is to be sent.
bool PrepareGeneratedCall(RMCContext& context, const DuplicatedObject& object, const char16_t* methodName);
/// An argument has no wire form (a string of 65535 characters or more): logged, and the
/// call fails with ErrorInvalidParameters when it is made, sending nothing.
void MarkArgumentsUnmarshallable(RMCContext& context, const char* method);
/// Arguments cut short or refused: logged, and the call is answered ErrorInvalidParameters
/// without reaching the game.
void RefuseCallArguments(CallMethodOperation& call, const char* method);
/// The game method's result has no wire form: logged; the caller finds the answer cut short.
void LogUnmarshallableResult(const char* method);

}  // namespace Corvane
