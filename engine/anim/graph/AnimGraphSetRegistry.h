#pragma once
// The graph sets of the loaded object types, found by the text "<object name>-<piece>" (piece 0
// for whole objects). Entries are sorted by the text's hash for a binary search; two texts with
// one hash are told apart by the text itself, so a collision never hands out another type's set.
//
//   zyn::AnimGraphSetRegistry registry;
//   registry.Register("deer", 0, source);              // at object load
//   zyn::AnimGraphSet* set = registry.Find("deer", 0);  // at instance creation; null: none
//   registry.RemoveObject(objectData);                 // at object unload

#include <cstdint>
#include <memory>

#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/core/containers/Array.h"

namespace zyn {

class AnimGraphSetRegistry {
 public:
  /// Longest key text kept ("<name>-<piece>"); longer texts are cut.
  static constexpr uint32_t kMaxKeyText = 95;

  /// The case-sensitive hash the registry sorts by.
  static uint32_t KeyOf(const char* text);

  AnimGraphSetRegistry() = default;
  ~AnimGraphSetRegistry() { Clear(); }
  AnimGraphSetRegistry(const AnimGraphSetRegistry&) = delete;
  AnimGraphSetRegistry& operator=(const AnimGraphSetRegistry&) = delete;

  /// A set over `source` for the type's piece, replacing one registered before under that text.
  AnimGraphSet* Register(const char* name, int32_t piece, const AnimGraphSource& source);
  /// The set of the type's piece, or null.
  AnimGraphSet* Find(const char* name, int32_t piece) const;
  /// Destroys every set over `objectData`, keeping the others in order.
  void RemoveObject(const uint8_t* objectData);
  /// Destroys every set.
  void Clear();
  uint32_t Count() const { return entries_.Count(); }

 private:
  struct Entry {
    uint32_t key;
    char text[kMaxKeyText + 1];
    AnimGraphSet* set;
  };

  static void MakeText(char* out, const char* name, int32_t piece);
  uint32_t LowerBound(uint32_t key) const;
  int32_t IndexOf(const char* text) const;

  Array<Entry> entries_;
};

/// The graph sets of the loaded object types (the object section's hooks keep it).
AnimGraphSetRegistry& AnimGraphSets();

}  // namespace zyn
