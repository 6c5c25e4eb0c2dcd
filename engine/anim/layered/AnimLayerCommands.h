#pragma once
// A layer's packed-command handler: what runs the commands a layer is handed as (class,
// command word, instruction): its first channel's end (class 1) and loop (class 2), and the
// commands of its owner's lists. An owner installs its own handler with a user word; without
// one the player's own handling runs, which reads the word's low half as the command kind and
// its high half as the argument (ExecuteCommand); the layer's own end and loop notices need
// nothing of it.
//
//   zyn::SetLayerCommandHandler(layer, &OnLayerCommand, user);
//   layer.SetEventCallbackAll(&zyn::LayerCommandEvents, nullptr);   // ends and loops as commands
//   zyn::RunLayerCommand(layer, 6, word, entry);

#include <cstdint>

namespace zyn {

class AnimLayer;

/// (layer, class, command word, instruction or null, user word) -> the command word it leaves.
using AnimCommandHandler = uint32_t (*)(AnimLayer& layer, uint32_t commandClass, uint32_t commandWord,
                                        const void* instruction, uintptr_t user);

/// A layer's installed handler; no function: the player's own handling.
struct AnimLayerCommandHandler {
  AnimCommandHandler function = nullptr;
  uintptr_t user = 0;
};

/// The command classes the layer raises itself: channel 0 ended (played once) or looped.
inline constexpr uint32_t kLayerCommandEnded = 1;
inline constexpr uint32_t kLayerCommandLooped = 2;

/// Installs the handler (null: the player's own) and its user word.
void SetLayerCommandHandler(AnimLayer& layer, AnimCommandHandler handler, uintptr_t user);
/// Runs a command through the layer's handler, or its own handling without one.
uint32_t RunLayerCommand(AnimLayer& layer, uint32_t commandClass, uint32_t commandWord, const void* instruction);
/// The player's own handling: ExecuteCommand({word & 0xFFFF, word >> 16}) with the layer's set,
/// nothing for classes 1 and 2; answers the word.
uint32_t RunDefaultLayerCommand(AnimLayer& layer, uint32_t commandClass, uint32_t commandWord, const void* instruction);
/// A channel event callback (AnimEventCallback) that hands channel 0's end and loop to the
/// layer's handler as classes 1 and 2; every other event is dropped.
void LayerCommandEvents(AnimLayer* layer, uint32_t serial, const void* ownerData, uint32_t channel, uint32_t type,
                        int32_t first, intptr_t second, void* user);

}  // namespace zyn
