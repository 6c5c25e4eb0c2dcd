/*
 * Walks fragment command lists, picks the commands that match an event or a frame window and runs
 * each by its kind. The list runners share ForEachFragmentCommand for the walk and
 * RunFragmentCommand for the dispatch; they differ in their filters and in who supplies the effect
 * context. RunAnimationFragmentCommand is a separate path: it takes a single command in a record,
 * gates it on the instance's current surface and has its own dispatch. Both paths end in the sound
 * and effect event handlers, RunFragmentAction or the parts in force.
 */
#include "engine/instance/events/FragmentCommands.h"

#include <cstring>

#include "engine/instance/events/FragmentActions.h"
#include "engine/instance/events/EventHandlers.h"
#include "engine/instance/events/FragmentCommandParts.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// A filter of 0 accepts every sub-type. The filter is six bits wide, so a sub-type above 63 can
// only reach commands without one.
bool PassesSubType(const FragmentCommandHead& command, uint32_t subType) {
  const uint32_t filter = command.SubTypeFilter();
  return filter == 0 || filter == subType;
}

// 16-bit words of a command whose header is `header`: its 8-byte head and its body.
uint64_t CommandListWords(uint16_t header) {
  // Header 0x3000 has 3 body words: (8 + 3 * 4) / 2 = 10 list words. The result is at least 4, so
  // a walk that adds it always moves forward.
  return (sizeof(FragmentCommandHead) + static_cast<uint64_t>(header >> FragmentCommandHead::kBodyWordsShift) * 4) /
         sizeof(uint16_t);
}

}  // namespace

uint32_t FragmentListWords(const uint16_t* list, uint64_t words) {
  if (list == nullptr) return 0;
  // Only the words where a command would start are compared with the end word, so 0xFFFF inside a
  // body does not end the list.
  uint64_t at = 0;
  while (at < words && list[at] != FragmentCommandHead::kEnd) at += CommandListWords(list[at]);
  // The + 1 counts the end word itself, so a list that ends in range never gives 0. A last command
  // that runs past the limit leaves the position at or beyond it and gives 0.
  return at < words ? static_cast<uint32_t>(at + 1) : 0;
}

FragmentCommandList FragmentListOf(const uint16_t* words) {
  if (words == nullptr) return {};
  const uint32_t used = FragmentListWords(words, kMostFragmentListWords);
  // Without an end word in reach the list gets the full bound, 65536 words or 131072 bytes.
  const uint32_t count = used != 0 ? used : kMostFragmentListWords;
  return {reinterpret_cast<const uint8_t*>(words), count * static_cast<uint32_t>(sizeof(uint16_t))};
}

void RunFragmentCommand(const FragmentCommandHead& command, FragmentEffectContext& context, Instance& instance,
                        const ObjectData* data, uint32_t model, uint32_t subType) {
  FragmentCommandParts& parts = FragmentCommandPartsSlot().Get();
  const uint32_t* body = command.Body();
  const uint32_t bodyBytes = command.BodyWords() * 4;
  // Kind() is two bits wide and the four cases cover all its values, so there is no default.
  switch (static_cast<FragmentKind>(command.Kind())) {
    case FragmentKind::kSoundEvent: {
      // Without the flag the handler gets null, not the context's zero position, which would look
      // like a real place.
      const bool placed = (context.flags & FragmentEffectContext::kHasPosition) != 0;
      RunSoundEvent(reinterpret_cast<const uint8_t*>(body), bodyBytes, &instance,
                    placed ? &context.position : nullptr, subType, false, 0, false);
      break;
    }
    case FragmentKind::kEffectSpawn:
      CountInstanceEffect(InstanceEffectCount::kFragmentSpawns);
      parts.SpawnEffect(body, bodyBytes, context, instance, data, model);
      break;
    case FragmentKind::kInstanceAction:
      RunFragmentAction(instance, subType, FragmentAction{body, command.BodyWords()}, command.parameter, false);
      break;
    case FragmentKind::kEffectEvent:
      RunEffectEvent(reinterpret_cast<const uint8_t*>(body), bodyBytes, instance);
      break;
  }
}

void RunAnimationFragmentCommand(uint32_t eventKind, Instance& instance, const AnimationFragmentRecord& record) {
  if (eventKind != kAnimationFragmentEvent || record.command == nullptr || record.commandBytes == 0) return;
  constexpr uint32_t kByteBits = 0xFF;
  // Word 0x00050302 unpacks to kind 2, required surface 3 and parameter 5. The kind has a whole
  // byte here, so unlike a command head it can hold values that match no case; those are ignored.
  const uint32_t kind = record.word & kByteBits;
  const uint32_t required = (record.word >> 8) & kByteBits;
  const uint32_t parameter = (record.word >> 16) & kByteBits;
  FragmentCommandParts& parts = FragmentCommandPartsSlot().Get();
  const uint32_t surface = parts.CurrentSurface(instance);
  // The surface read here also takes the place of the sub-type in the sound and action calls
  // below.
  if (required != 0 && required != surface) return;
  switch (static_cast<FragmentKind>(kind)) {
    case FragmentKind::kSoundEvent:
      RunSoundEvent(record.command, record.commandBytes, &instance, nullptr, surface, true, record.value,
                    record.remap != 0);
      break;
    case FragmentKind::kEffectSpawn: {
      // The first byte says what it is: '-' nothing, '.' a script function (named after it),
      // '0' the script type's command, anything else an effect.
      constexpr uint32_t kNoParameter = 255;
      switch (record.command[0]) {
        case '-':
          break;
        case '.': {
          const auto* name = reinterpret_cast<const char*>(record.command + 1);
          // The name must end inside the record before it is used as a C string. A record holding
          // just '.' leaves 0 bytes to search, so nothing is called.
          if (std::memchr(name, '\0', record.commandBytes - 1) != nullptr) parts.CallScriptFunction(instance, name);
          break;
        }
        case '0':
          parts.RunTypeRecordCommand(instance, record.command);
          break;
        default: {
          FragmentEffectContext context;
          // A parameter of 255 leaves the context's default of 0 in place.
          if (parameter != kNoParameter) context.parameter = parameter;
          CountInstanceEffect(InstanceEffectCount::kFragmentSpawns);
          parts.SpawnEffect(reinterpret_cast<const uint32_t*>(record.command), record.commandBytes, context, instance,
                            instance.objectData, 0);
          break;
        }
      }
      break;
    }
    case FragmentKind::kInstanceAction:
      // The division rounds down: a 10-byte record gives 2 words, and its last 2 bytes do not
      // count as body.
      RunFragmentAction(instance, surface, FragmentAction{reinterpret_cast<const uint32_t*>(record.command),
                                                          record.commandBytes / 4},
                        static_cast<uint8_t>(parameter), record.remap != 0);
      break;
    case FragmentKind::kEffectEvent:
      RunEffectEvent(record.command, record.commandBytes, instance);
      break;
    default:
      break;
  }
}

void RunFragmentCommands(Instance& instance, const ObjectData* data, uint32_t eventType, uint32_t subType,
                         const Vector3* position, const FragmentCommandList* list) {
  if (eventType == kNoFragmentEvent) return;
  // Only a null pointer selects the instance's own list; an empty list passed in runs nothing.
  const FragmentCommandList own = list != nullptr ? *list : FragmentCommandPartsSlot().Get().InstanceList(instance);
  ForEachFragmentCommand(own, [&](const FragmentCommandHead& command) {
    if (command.IsDisabled() || !PassesSubType(command, subType) || command.eventType != eventType) return true;
    FragmentEffectContext context;
    if (position != nullptr) {
      context.flags |= FragmentEffectContext::kHasPosition;
      context.position = *position;
    }
    RunFragmentCommand(command, context, instance, data, 0, subType);
    return true;
  });
}

bool RunFragmentCommandsInFrameWindow(Instance& instance, const ObjectData* data, uint32_t model,
                                      const FragmentCommandList& list, uint32_t subType, uint32_t eventType,
                                      int32_t fromFrame, int32_t toFrame, FragmentEffectContext& context) {
  bool ran = false;
  bool later = false;
  ForEachFragmentCommand(list, [&](const FragmentCommandHead& command) {
    if (command.IsDisabled() || !PassesSubType(command, subType) ||
        (eventType != 0 && command.eventType != eventType))
      return true;
    // With a window of 10 to 20, frame 10 runs, frame 20 sets `later` and frame 9 does neither.
    // The walk goes on to the end of the list, so commands need not be sorted by frame.
    if (command.frame >= toFrame) {
      later = true;
    } else if (command.frame >= fromFrame) {
      // The caller's context is shared by all commands of the window, whereas RunFragmentCommands
      // builds one for each.
      RunFragmentCommand(command, context, instance, data, model, subType);
      ran = true;
    }
    return true;
  });
  // The call that runs the last command still returns false; a following window that finds nothing
  // in or after it returns true. So does a list with no matching command.
  return !ran && !later;
}

void RunFragmentCommandsAt(const FragmentCommandList& list, Instance& instance, uint32_t eventType,
                           const Vector3* position) {
  ForEachFragmentCommand(list, [&](const FragmentCommandHead& command) {
    // There is no sub-type to compare here, so commands with a filter are skipped outright.
    if (command.IsDisabled() || command.SubTypeFilter() != 0 || command.eventType != eventType) return true;
    FragmentEffectContext context;
    if (position != nullptr) {
      context.flags |= FragmentEffectContext::kHasPosition;
      context.position = *position;
    }
    RunFragmentCommand(command, context, instance, instance.objectData, 0, 0);
    return true;
  });
}

}  // namespace zyn
