#pragma once
// The animation commands of a family object: the entries of its command list (the fragment
// command list of its effect data) that run by key, now or after a delay kept in the family
// state's timer table, through the packed-command handler of its keyframe player's first
// layer. Walks stop at the list's end word and at the end of the bytes holding the list.
//
//   zyn::RunAnimCommandsByKey(*crate, key, argument, 0);          // e.g. from a message
//   zyn::TickDelayedAnimCommands(*crate, frameTime);               // the family's process
//   zyn::PlayAnimOnce(*crate, anim);                               // "evAnimationDone" at its end

#include <cstdint>

namespace zyn {

class Instance;
struct FragmentCommandHead;
struct FragmentCommandList;

/// The key that runs nothing.
inline constexpr uint32_t kNoAnimCommandKey = 255;
/// The animation number that plays nothing.
inline constexpr uint32_t kNoFamilyAnim = 255;
/// Object-component flag: the keyframe player is made when a command needs it, and delayed
/// commands are not kept.
inline constexpr uint32_t kObjectPlayerOnDemand = 0x20;

/// The packed command word of an entry: class | sub-id << 8 | argument << 16, in 24 bits.
uint32_t AnimCommandWord(const FragmentCommandHead& entry, uint32_t argument);
/// The index-th entry of the list; null when the list ends (end word or bytes) before it.
const FragmentCommandHead* FindAnimCommand(const FragmentCommandList& list, uint32_t index);

/// Runs (or delays) the entries of the key that pass the sub-id, queue and request filters.
void RunAnimCommandsByKey(Instance& instance, uint32_t key, uint32_t argument, uint32_t subId);
/// Runs at once, through FamilyAnimCommandHandler, the entries of the key whose header bits
/// 10-11 equal those of classBits.
void RunAnimCommandsOfKind(Instance& instance, uint32_t key, uint32_t argument, uint32_t classBits);
/// Keeps {index, argument} to run after `delay` 30 Hz frames; false (dropped) when the table is
/// full or the instance has no family state.
bool AddDelayedAnimCommand(Instance& instance, uint32_t index, uint32_t delay, uint32_t argument);
/// Counts the kept commands down by the frame time and runs those that reach 0.
void TickDelayedAnimCommands(Instance& instance, float frameTime);
/// Runs the index-th entry of the list through the first layer's handler.
void RunAnimCommand(Instance& instance, uint32_t index, uint32_t argument);

/// The packed-command handler of families 5, 6, 29, 30, 35 and 50: the finished class marks the
/// state and sends "evAnimationDone"; the rest go to the player's own handling.
uint32_t FamilyAnimCommandHandler(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                                  const FragmentCommandHead* entry);
/// Families 21 and 48: as above, and the roll-over class sends "evAnimationRollOver".
uint32_t FamilyAnimCommandHandlerSignal(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                                        const FragmentCommandHead* entry);

/// Whether the object animates: its object header lacks the not-animated flag (an instance
/// without object data counts as animated).
bool IsAnimatedObject(const Instance& instance);
/// The families' default animation event handling: FamilyAnimCommandHandler on the first layer
/// of the instance's keyframe player, when it has one.
void InstallFamilyAnimCommands(Instance& instance);
/// The object animation a part object's or a vehicle's birth sets up: a keyframe player of one layer when the
/// instance has none, channel 0 over every segment of its current model, and
/// FamilyAnimCommandHandler on its first layer. Nothing when no player can be made.
void SetUpObjectAnimation(Instance& instance);

/// Plays the animation once on channel 0 (255: marks it finished at once).
void PlayAnimOnce(Instance& instance, uint32_t anim);
/// Loops the animation on channel 0 (255: nothing).
void PlayAnimLooping(Instance& instance, uint32_t anim);
/// Channel 0 plays once for types 1 and 3, holds for 2, loops otherwise.
void SetAnimModeByType(Instance& instance, uint32_t type);

}  // namespace zyn
