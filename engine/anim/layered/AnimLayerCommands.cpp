/*
 * Routes packed commands to the layer's installed handler or, without one, to ExecuteCommand, and
 * feeds channel 0's ends and loops through the same route so that one handler sees both.
 */
#include "engine/anim/layered/AnimLayerCommands.h"

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimRequestPlay.h"

namespace zyn {

namespace {

constexpr uint32_t kKindBits = 0xFFFF;
constexpr uint32_t kArgumentShift = 16;

}  // namespace

void SetLayerCommandHandler(AnimLayer& layer, AnimCommandHandler handler, uintptr_t user) {
  layer.commandHandler = {handler, user};
}

uint32_t RunLayerCommand(AnimLayer& layer, uint32_t commandClass, uint32_t commandWord, const void* instruction) {
  // The copy keeps the function and its user word paired even if the handler installs another one
  // while it runs.
  const AnimLayerCommandHandler handler = layer.commandHandler;
  if (handler.function == nullptr) return RunDefaultLayerCommand(layer, commandClass, commandWord, instruction);
  return handler.function(layer, commandClass, commandWord, instruction, handler.user);
}

uint32_t RunDefaultLayerCommand(AnimLayer& layer, uint32_t commandClass, uint32_t commandWord, const void*) {
  // The layer's own notices carry no command.
  if (commandClass == kLayerCommandEnded || commandClass == kLayerCommandLooped) return commandWord;
  // For example, 0x00050002 splits into kind 2 and argument 5.
  const uint16_t words[2] = {static_cast<uint16_t>(commandWord & kKindBits),
                             static_cast<uint16_t>(commandWord >> kArgumentShift)};
  ExecuteCommand(layer, words, layer.set);
  return commandWord;
}

void LayerCommandEvents(AnimLayer* layer, uint32_t, const void*, uint32_t channel, uint32_t type, int32_t, intptr_t,
                        void*) {
  // A layer's channels play side by side, so passing on the others would raise one end or loop
  // several times.
  if (layer == nullptr || channel != 0) return;
  if (type == kAnimCallbackEnd) RunLayerCommand(*layer, kLayerCommandEnded, 0, nullptr);
  if (type == kAnimCallbackLooped) RunLayerCommand(*layer, kLayerCommandLooped, 0, nullptr);
}

}  // namespace zyn
