/*
 * Carries script calls on a movie controller over to its Flash movie. The natives share one shape:
 * the receiver, a count and array of argument words, and a place for the result. They cast the
 * receiver to a controller, fetch its movie afresh on the call, and pass the controller's path
 * along with a function or variable name. A missing controller or movie is an ordinary case, and
 * natives that return something then still store a default.
 */
#include "game/shell/scripts/natives/ScaleformControllerNatives.h"

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/types/ScriptType.h"
#include "game/shell/scripts/natives/ScaleformValueNatives.h"
#include "game/ui/flash/NsScaleformMovieController.h"

namespace zyn {

// The base binding runs first because BoundType() is compared after it. Event recording also needs
// the type's record, and skipping it does not change the returned result.
bool ScaleformControllerNativeType::Bind(ScriptType* type) {
  const bool bound = TableNativeType::Bind(type);
  if (BoundType() == type && type->Record() != nullptr) RecordScaleformControllerEvents(type->View());
  return bound;
}

ScriptObject* ScaleformControllerNativeType::CreateObject(ScriptType* type) {
  auto* controller = new NsScaleformMovieController(type);
  // The expansion is built with a pointer to its controller, so the controller has to exist first.
  controller->SetExpansion(new NeGameBase(controller));
  return controller;
}

namespace {

constexpr int32_t kDetachedDevice = 0;

// The receiver is a script object of the class; one made before the descriptor was installed
// is no controller and acts as a detached one.
NsScaleformMovieController* ControllerControllerOf(void* self) {
  // The dynamic cast yields null for a script object of another class, so callers must test the
  // result.
  return dynamic_cast<NsScaleformMovieController*>(static_cast<ScriptObject*>(self));
}

IScaleformMovieInstance* ControllerMovieOf(void* self) {
  NsScaleformMovieController* controller = ControllerControllerOf(self);
  return controller != nullptr ? controller->Movie() : nullptr;
}

// Argument 0 is the command text and argument 1 the array word. Unlike the other natives this one
// needs only a controller, not a movie, since the controller itself handles the command.
void ControllerMovieCommand(void* self, uint32_t n, const uint32_t* a, void* result) {
  const ConvertedFlashValues values(WordArgument(n, a, 1));
  NsScaleformMovieController* controller = ControllerControllerOf(self);
  StoreIntResult(result, controller != nullptr
                             ? controller->HandleMovieCommand(TextArgument(n, a, 0), values.Values(), values.Count())
                             : NsScaleformMovieController::kNotTaken);
}

void ControllerCallFunction(void* self, uint32_t n, const uint32_t* a, void* result) {
  NsScaleformMovieController* controller = ControllerControllerOf(self);
  const ConvertedFlashValues values(WordArgument(n, a, 1));
  NtScaleformValue answer;
  bool defined = true;
  // One undefined argument stops the whole call: with the values (5, undefined) nothing is invoked
  // and the script gets an undefined answer. An empty array leaves the flag true, so a call
  // without arguments goes through.
  for (uint32_t i = 0; i < values.Count(); ++i) defined = defined && !values.Values()[i].IsUndefined();
  if (controller != nullptr && controller->Movie() != nullptr && defined)
    controller->Movie()->Invoke(TextArgument(n, a, 0), &answer, values.Values(), values.Count(), controller->Path());
  StoreFlashValueResult(result, answer);
}

void ControllerGetVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  NsScaleformMovieController* controller = ControllerControllerOf(self);
  NtScaleformValue value;
  // Without a movie the fresh value is stored as it is, so the script's result is still written.
  if (controller != nullptr && controller->Movie() != nullptr)
    controller->Movie()->GetVariable(&value, TextArgument(n, a, 0), controller->Path());
  StoreFlashValueResult(result, value);
}

void ControllerSetVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  NsScaleformMovieController* controller = ControllerControllerOf(self);
  // Argument 1 is the address of a Flash value row, not the value itself, and a null address sets
  // nothing.
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 1));
  if (controller != nullptr && controller->Movie() != nullptr && value != nullptr)
    controller->Movie()->SetVariable(TextArgument(n, a, 0), *ScaleformValueOfRow(value), controller->Path());
}

void ControllerCloseMovie(void* self, uint32_t, const uint32_t*, void*) {
  if (IScaleformMovieInstance* movie = ControllerMovieOf(self); movie != nullptr) movie->Close(true);
}

void ControllerNoOperation(void*, uint32_t, const uint32_t*, void*) {}

void ControllerSetInputDevice(void* self, uint32_t n, const uint32_t* a, void*) {
  if (IScaleformMovieInstance* movie = ControllerMovieOf(self); movie != nullptr) movie->SetPlayerSlot(IntArgument(n, a, 0));
}

void ControllerGetInputDevice(void* self, uint32_t, const uint32_t*, void* result) {
  const IScaleformMovieInstance* movie = ControllerMovieOf(self);
  StoreIntResult(result, movie != nullptr ? movie->PlayerSlot() : kDetachedDevice);
}

// The number in an entry is the native's position, not its place in this list: the entry after 5
// is 10. Reordering lines is harmless, renumbering them is not.
constexpr BuiltNative kControllerNatives[] = {
    {0, &ControllerMovieCommand}, {1, &ControllerCallFunction}, {2, &ControllerGetVariable},     {3, &ControllerSetVariable},
    {4, &ControllerCloseMovie},   {5, &ControllerNoOperation},  {10, &ControllerSetInputDevice}, {11, &ControllerGetInputDevice},
};

}  // namespace

std::span<const BuiltNative> ScaleformControllerNatives() { return kControllerNatives; }

}  // namespace zyn
