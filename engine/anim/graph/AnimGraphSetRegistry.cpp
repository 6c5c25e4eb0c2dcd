/*
 * Keeps graph sets in one array sorted by text hash and owns them: Register creates a set, and
 * replacement, RemoveObject or Clear deletes it. Register and Find build their text through
 * MakeText and hash it with KeyOf; LowerBound then finds the first entry with that hash and
 * IndexOf compares texts from there. Callers only borrow the returned pointers, which die with the
 * set.
 */
#include "engine/anim/graph/AnimGraphSetRegistry.h"

#include <cstdio>
#include <cstring>

namespace zyn {

uint32_t AnimGraphSetRegistry::KeyOf(const char* text) {
  uint32_t h = 0;
  for (; *text != '\0'; ++text) {
    // Characters count as signed numbers: the keys are made that way.
    const auto c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
    // Wraps modulo 2^32. For "ab", h is 97 after the first character, then 97 ^ (3104 + 24 + 98) =
    // 3323.
    h ^= h * 32u + h / 4u + c;
  }
  return h;
}

void AnimGraphSetRegistry::MakeText(char* out, const char* name, int32_t piece) {
  std::snprintf(out, kMaxKeyText + 1, "%s-%d", name != nullptr ? name : "", static_cast<int>(piece));
}

uint32_t AnimGraphSetRegistry::LowerBound(uint32_t key) const {
  uint32_t low = 0;
  uint32_t high = entries_.Count();
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    if (entries_[middle].key < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // The first index whose key is not smaller, or Count() when there is none, so callers must check
  // the bound before reading.
  return low;
}

int32_t AnimGraphSetRegistry::IndexOf(const char* text) const {
  const uint32_t key = KeyOf(text);
  for (uint32_t i = LowerBound(key); i < entries_.Count() && entries_[i].key == key; ++i) {
    if (std::strcmp(entries_[i].text, text) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

AnimGraphSet* AnimGraphSetRegistry::Register(const char* name, int32_t piece, const AnimGraphSource& source) {
  Entry entry = {};
  MakeText(entry.text, name, piece);
  entry.key = KeyOf(entry.text);
  entry.set = new AnimGraphSet(source);
  const int32_t existing = IndexOf(entry.text);
  if (existing >= 0) {
    delete entries_[static_cast<uint32_t>(existing)].set;
    // Text and hash are the same, so the entry keeps its place and the sort order holds.
    entries_[static_cast<uint32_t>(existing)].set = entry.set;
    return entry.set;
  }
  const uint32_t at = LowerBound(entry.key);
  entries_.Insert(entries_.begin() + at, &entry, &entry + 1);
  return entry.set;
}

AnimGraphSet* AnimGraphSetRegistry::Find(const char* name, int32_t piece) const {
  char text[kMaxKeyText + 1];
  MakeText(text, name, piece);
  const int32_t index = IndexOf(text);
  return index >= 0 ? entries_[static_cast<uint32_t>(index)].set : nullptr;
}

void AnimGraphSetRegistry::RemoveObject(const uint8_t* objectData) {
  for (uint32_t i = 0; i < entries_.Count();) {
    if (entries_[i].set->Source().objectData != objectData) {
      ++i;
      continue;
    }
    delete entries_[i].set;
    // The next entry slides into index i, so i must not advance here.
    entries_.EraseAt(i);
  }
}

void AnimGraphSetRegistry::Clear() {
  for (const Entry& entry : entries_) delete entry.set;
  entries_.Clear();
}

AnimGraphSetRegistry& AnimGraphSets() {
  // Never destroyed: animated components torn down at exit still release graphs of its sets.
  static AnimGraphSetRegistry* registry = new AnimGraphSetRegistry();
  return *registry;
}

}  // namespace zyn
