#include "game/player/statecontrol/StateControlDefinitionCheck.h"

#include <bitset>
#include <cstring>
#include <vector>

#include "game/physics/ProxyDef.h"

namespace zyn {

namespace {

constexpr uint32_t kStateIndices = 0x8000;
// Values whose payload addresses a record the base entries read: entry 634's sound record
// {word, sound-list index}.
constexpr uint16_t kSoundRecordType = 18;
constexpr uint32_t kSoundRecordSize = 8;
// Entries 534-536 hand a value of type 64 or 69 to the owner's proxy as an attach point (0: none).
constexpr int16_t kFirstProxyEntry = 534;
constexpr int16_t kLastProxyEntry = 536;
constexpr uint16_t kAttachPointTypes[] = {64, 69};

// Values of type 89 point at a text (0: none) that must end inside the section.
constexpr uint16_t kTextType = 89;

bool HoldsText(const StateControlSection& section, const void* text) {
  if (!section.Holds(text, 1, 1)) return false;
  const auto offset = static_cast<uint32_t>(static_cast<const uint8_t*>(text) - section.begin);
  return std::memchr(text, 0, section.size - offset) != nullptr;
}

bool Overlaps(const void* a, size_t aSize, const void* b, size_t bSize) {
  const auto first = reinterpret_cast<uintptr_t>(a);
  const auto second = reinterpret_cast<uintptr_t>(b);
  return first < second + bSize && second < first + aSize;
}

bool IsAttachPoint(const StateControlValue& v) {
  return v.entryId >= kFirstProxyEntry && v.entryId <= kLastProxyEntry && v.payload != 0 &&
         (v.type == kAttachPointTypes[0] || v.type == kAttachPointTypes[1]);
}

class DefinitionCheck {
 public:
  DefinitionCheck(const StateControlDefinition* d, StateControlSection section) : data_(d, section) {}

  const char* Run() {
    const StateControlDefinition* d = data_.Definition();
    const StateControlSection& section = data_.Section();
    if (!section.Holds(d, 1, sizeof *d)) return "the definition lies outside its section";
    if (d->transitionCount != 0 &&
        (d->transitions.Get() == nullptr ||
         !section.Holds(d->transitions.Get(), d->transitionCount, sizeof(StateControlTransition)))) {
      return "the transition records leave the section";
    }
    for (uint32_t i = 0; i < d->transitionCount; ++i) {
      if (!section.Holds(data_.Transition(i)->flags.Get(), data_.Transition(i)->flagCount, sizeof(uint16_t))) {
        return "a transition's flag list leaves the section";
      }
    }
    // The writes below read the count and the array of the definition as they go: a mask that
    // lands on them would send the next write outside the records just checked.
    for (uint32_t i = 0; i < d->transitionCount; ++i) {
      if (Overlaps(&data_.Transition(i)->mask, sizeof(uint16_t), d, sizeof *d)) {
        return "a transition's mask lies in the definition";
      }
    }
    // A state control writes the masks into the records when it is made: written here first,
    // the rest of the check sees what the state control will read. Masks that rewrite a flag
    // list would change again at the next write.
    data_.WriteTransitionMasks();
    if (data_.WriteTransitionMasks()) return "the transition masks overwrite their own flag lists";
    for (uint32_t i = 0; i < d->transitionCount; ++i) {
      if (const char* why = CheckTransition(data_.Transition(i))) return why;
    }
    Queue(d->defaultState);
    while (!pending_.empty()) {
      const int16_t index = pending_.back();
      pending_.pop_back();
      if (const char* why = CheckState(index)) return why;
    }
    return nullptr;
  }

  /// Existing states the walk from the default state reached.
  uint32_t StatesReached() const { return statesReached_; }

 private:
  void Queue(int32_t index) {
    if (index < 0 || seen_.test(static_cast<uint32_t>(index))) return;
    seen_.set(static_cast<uint32_t>(index));
    pending_.push_back(static_cast<int16_t>(index));
  }

  const char* CheckTransition(const StateControlTransition* t) {
    if (t == nullptr) return nullptr;
    const StateControlSection& section = data_.Section();
    if (!section.Holds(t->flags.Get(), t->flagCount, sizeof(uint16_t))) return "a transition's flag list leaves the section";
    if (t->conditionCount < 0) return "a transition has a negative condition count";
    if (!section.Holds(t->conditions.Get(), static_cast<uint32_t>(t->conditionCount), sizeof(StateControlCondition))) {
      return "a transition's conditions leave the section";
    }
    Queue(t->target);
    return nullptr;
  }

  const char* CheckValues(const StateControlState* s) {
    const StateControlSection& section = data_.Section();
    if (!section.Holds(s->values.Get(), s->valueCount, sizeof(StateControlValue))) return "a state's values leave the section";
    for (uint32_t i = 0; i < s->valueCount; ++i) {
      const StateControlValue& v = s->values.Get()[i];
      const void* record = Ptr32<const void>::FromWord(v.payload).Get();
      if (v.type == StateControlValue::kScriptValue && !section.Holds(record, 1, sizeof(StateControlScriptValue))) {
        return "a script value lies outside the section";
      }
      if (v.type == kSoundRecordType && !section.Holds(record, 1, kSoundRecordSize)) {
        return "a sound record lies outside the section";
      }
      if (IsAttachPoint(v) && !section.Holds(record, 1, sizeof(ProxyAttachPoint))) {
        return "a proxy attach point lies outside the section";
      }
      if (v.type == kTextType && v.payload != 0 && !HoldsText(section, record)) return "a text runs outside the section";
    }
    return nullptr;
  }

  const char* CheckParents(const StateControlState* s) {
    uint32_t depth = 0;
    for (const StateControlState* p = s; p != nullptr; p = data_.State(p->parent)) {
      if (++depth > kMaxStateDepth) return "a parent chain loops or runs too deep";
    }
    return nullptr;
  }

  const char* CheckState(int16_t index) {
    const StateControlState* s = data_.State(index);
    if (s == nullptr) return nullptr;
    ++statesReached_;
    // A state entered the first time gets its identifier word written. The definition's count
    // and array words and the transition records (whose flag lists each new state control
    // reads again) are read without a new check, so that word may lie in none of them.
    if (s->identifier == StateControlState::kUnassigned) {
      const StateControlDefinition* d = data_.Definition();
      if (Overlaps(&s->identifier, sizeof s->identifier, d, sizeof *d) ||
          Overlaps(&s->identifier, sizeof s->identifier, d->transitions.Get(),
                   size_t{d->transitionCount} * sizeof(StateControlTransition))) {
        return "a state's identifier word lies in the definition or its transitions";
      }
    }
    const StateControlSection& section = data_.Section();
    if (const char* why = CheckValues(s)) return why;
    if (!section.Holds(s->entries.Get(), s->entryCount, sizeof(int16_t))) return "a state's entry ids leave the section";
    if (s->conditionCount < 0) return "a state has a negative transition count";
    if (!section.Holds(s->conditions.Get(), static_cast<uint32_t>(s->conditionCount), sizeof(int16_t))) {
      return "a state's transitions leave the section";
    }
    if (!section.Holds(s->events.Get(), s->eventCount, sizeof(int16_t))) return "a state's event transitions leave the section";
    if (!section.Holds(s->stateEvents.Get(), s->stateEventCount, sizeof(uint32_t))) {
      return "a state's events leave the section";
    }
    if (const char* why = CheckParents(s)) return why;
    Queue(s->parent);
    for (int32_t i = 0; i < s->conditionCount; ++i) {
      if (const char* why = CheckTransition(data_.ConditionTransition(s->conditions.Get()[i]))) return why;
    }
    for (uint32_t i = 0; i < s->eventCount; ++i) {
      const StateControlEventTransition* e = data_.EventTransition(s->events.Get()[i]);
      if (e == nullptr) continue;
      if (!section.Holds(e->candidates.Get(), e->candidateCount, sizeof(StateControlEventCandidate))) {
        return "an event transition's candidates leave the section";
      }
      for (uint32_t c = 0; c < e->candidateCount; ++c) {
        if (const char* why = CheckTransition(data_.ConditionTransition(e->candidates.Get()[c].index))) return why;
      }
    }
    return nullptr;
  }

  StateControlData data_;
  uint32_t statesReached_ = 0;
  std::bitset<kStateIndices> seen_;
  std::vector<int16_t> pending_;
};

}  // namespace

bool CheckStateControlDefinition(const StateControlDefinition* definition, StateControlSection section,
                                 const char** reason, StateControlDefinitionCounts* counts) {
  const char* why = "no definition";
  if (definition != nullptr) {
    DefinitionCheck check(definition, section);
    why = check.Run();
    if (why == nullptr && counts != nullptr) {
      counts->states += check.StatesReached();
      counts->transitions += definition->transitionCount;
    }
  }
  if (reason != nullptr) *reason = why;
  return why == nullptr;
}

}  // namespace zyn
