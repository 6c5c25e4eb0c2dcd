/*
 * Picks commands out of fragment command lists by event type, sub-type and, in one case, frame,
 * and runs them. The three list walkers differ only in their filters and in the context they
 * supply; each hands its matches to RunFragmentCommand, which chooses the subsystem by the
 * command's kind.
 */
#include "engine/instance/FragmentCommands.h"

#include "engine/instance/FragmentActions.h"
#include "engine/instance/EventHandlers.h"
#include "engine/instance/FragmentCommandParts.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// Filter 0 accepts every sub-type. Otherwise the two must be equal, so a caller passing sub-type 0
// reaches only unfiltered commands.
bool PassesSubType(const FragmentCommandHead& command, uint32_t subType) {
  const uint32_t filter = command.SubTypeFilter();
  return filter == 0 || filter == subType;
}

}  // namespace

void RunFragmentCommand(const FragmentCommandHead& command, FragmentEffectContext& context, Instance& instance,
                        const ObjectData* data, uint32_t model, uint32_t subType) {
  FragmentCommandParts& parts = FragmentCommandPartsSlot().Get();
  const uint32_t* body = command.Body();
  // Bodies are measured in 32-bit words, but the sound and effect event runners take bytes: 3
  // words become 12. Instance actions get the word count itself.
  const uint32_t bodyBytes = command.BodyWords() * 4;
  // There is no default case, so a command of another kind does nothing.
  switch (static_cast<FragmentKind>(command.Kind())) {
    case FragmentKind::kSoundEvent: {
      // The context's position counts only when its flag is set; without it the sound gets null
      // instead of a meaningless point.
      const bool placed = (context.flags & FragmentEffectContext::kHasPosition) != 0;
      RunSoundEvent(reinterpret_cast<const uint8_t*>(body), bodyBytes, &instance,
                    placed ? &context.position : nullptr, subType, false, 0, false);
      break;
    }
    case FragmentKind::kEffectSpawn:
      parts.SpawnEffect(body, context, instance, data, model);
      break;
    case FragmentKind::kInstanceAction:
      RunFragmentAction(instance, subType, FragmentAction{body, command.BodyWords()}, command.parameter, false);
      break;
    case FragmentKind::kEffectEvent:
      RunEffectEvent(reinterpret_cast<const uint8_t*>(body), bodyBytes, instance);
      break;
  }
}

void RunFragmentCommands(Instance& instance, const ObjectData* data, uint32_t eventType, uint32_t subType,
                         const Vector3* position, const FragmentCommandList* list) {
  if (eventType == kNoFragmentEvent) return;
  // A list given by the caller replaces the instance's own list; the two are not merged.
  const FragmentCommandList own = list != nullptr ? *list : FragmentCommandPartsSlot().Get().InstanceList(instance);
  ForEachFragmentCommand(own, [&](const FragmentCommandHead& command) {
    if (command.IsDisabled() || !PassesSubType(command, subType) || command.eventType != eventType) return true;
    // Each command gets a fresh context, so nothing a handler writes there reaches the next
    // command.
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
    // Event type 0 matches every event here, unlike in the other two walkers, where the types must
    // be equal.
    if (command.IsDisabled() || !PassesSubType(command, subType) ||
        (eventType != 0 && command.eventType != eventType))
      return true;
    // The window is half open: for 10 to 20, frame 10 runs, frame 20 counts as later and frame 9
    // is passed over. Adjoining windows therefore do not run a command twice.
    if (command.frame >= toFrame) {
      later = true;
    } else if (command.frame >= fromFrame) {
      RunFragmentCommand(command, context, instance, data, model, subType);
      ran = true;
    }
    return true;
  });
  // True means that nothing ran and no matching command waits at or beyond toFrame, so later
  // windows have nothing to run either.
  return !ran && !later;
}

void RunFragmentCommandsAt(const FragmentCommandList& list, Instance& instance, uint32_t eventType,
                           const Vector3* position) {
  ForEachFragmentCommand(list, [&](const FragmentCommandHead& command) {
    // The caller gives no sub-type, so commands restricted to one are skipped.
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
