#pragma once
// The NPC's keyed values: a short list of {key, value} entries its goal-driven AI defines and
// scripts then change by key. Setting a key the list does not hold changes nothing, so a script
// cannot grow the list.
//
//   npc.keyedValues.Define(1, 0);
//   npc.SetKeyedValue(1, 7);      // the entry of key 1 now holds 7; key 2 would change nothing

#include <cstdint>

class NpcKeyedValues {
 public:
  static constexpr uint32_t kCapacity = 8;

  /// Adds the key with its value, or gives an existing one the value; false when the list is
  /// full.
  bool Define(int32_t key, int32_t value) {
    if (Entry* entry = Find(key)) {
      entry->value = value;
      return true;
    }
    if (count_ == kCapacity) return false;
    entries_[count_++] = {key, value};
    return true;
  }
  /// The value of the entry with the key; nothing when the list holds no such entry.
  void Set(int32_t key, int32_t value) {
    if (Entry* entry = Find(key)) entry->value = value;
  }
  /// Whether the key is held, with its value into `value`.
  bool Get(int32_t key, int32_t* value) const {
    for (uint32_t i = 0; i < count_; ++i)
      if (entries_[i].key == key) {
        *value = entries_[i].value;
        return true;
      }
    return false;
  }
  void Clear() { count_ = 0; }

 private:
  struct Entry {
    int32_t key = 0;
    int32_t value = 0;
  };
  Entry* Find(int32_t key) {
    for (uint32_t i = 0; i < count_; ++i)
      if (entries_[i].key == key) return &entries_[i];
    return nullptr;
  }
  Entry entries_[kCapacity];
  uint32_t count_ = 0;
};
