/*
 * Creates and copies small identifier values by a per-class table of rules, so that one
 * implementation serves many script classes. IdentifierRulesOf finds the row for a class name;
 * Construct and Assign then follow the row they were given and use CopyBy for the bytes. The rules
 * differ in how much is read and how much is written, so a value's upper bytes depend on its
 * class. The file also supplies the two natives of the enumeration sample.
 */
#include "engine/script/natives/IdentifierNativeType.h"

#include <cstring>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeArguments.h"

namespace zyn {

namespace {

using R = IdentifierRules;

// The first rule of a row applies when no initial value is given; the other two are copy rules,
// for construction and assignment. They can differ within one class, so changing one does not
// change the other.
constexpr IdentifierRules kIdentifierRules[] = {
    {"NtActionPromptType", R::kZero, R::kCopyWord, R::kCopyWord},
    {"NtAmmoType", R::kZero, R::kCopyWord, R::kCopyWord},
    {"NtBonesetType", R::kLeave, R::kCopyWord, R::kCopyWord},
    {"NtColorCorrectionOverride", R::kLeave, R::kCopyWord, R::kCopyWord},
    {"NtDamageType", R::kLeave, R::kCopyWord, R::kCopyWord},
    {"NtEnumTypeSample", R::kZero, R::kCopyWord, R::kCopyWord},
    {"NtEventType", R::kZero, R::kCopyWord, R::kCopyWord},
    {"NtExperienceAward", R::kZero, R::kCopyWord, R::kCopyWord},
    {"NtFloatingPromptType", R::kLeave, R::kCopyWord, R::kCopyWord},
    {"NtGameTeam", R::kZero, R::kCopyWord, R::kCopyWord},
    {"NtGameValue", R::kLeave, R::kCopyHalf, R::kCopyWord},
    {"NtGoapActionInfo", R::kMinusOne, R::kCopyWord, R::kCopyWord},
    {"NtGraphicsOverride", R::kMinusOne, R::kCopyWord, R::kCopyNothing},
    {"NtInvSlot", R::kLeave, R::kCopyByte, R::kCopyByte},
    {"NtLevelName", R::kLeave, R::kCopyWord, R::kCopyWord},
    {"NtLocalString", R::kZero, R::kCopyHalf, R::kCopyWord},
    {"NtMenuSlot", R::kLeave, R::kCopyByte, R::kCopyByte},
    {"NtObjectiveType", R::kLeave, R::kCopyWord, R::kCopyWord},
    {"NtRegionID", R::kLeave, R::kCopyWord, R::kCopyWord},
    {"NtScriptRef", R::kZero, R::kCopyWord, R::kCopyWord},
    {"NtSkinOverlayType", R::kLeave, R::kCopyWord, R::kCopyWord},
    {"NtSoundEndType", R::kLeave, R::kCopyHalf, R::kCopyWord},
    {"NtSpawnList", R::kMinusOne, R::kCopyWord, R::kCopyWord},
    {"NtUIMenuState", R::kZero, R::kCopyWord, R::kCopyWord},
    {"NtUnlockable", R::kZero, R::kCopyWord, R::kCopyWord},
    {"NtUnlockableCharacterImage", R::kLeave, R::kCopyNothing, R::kCopyWord},
    // The bonus items: an entry index of their table, -1 naming none.
    {"NtUnlockableCinematic", R::kMinusOne, R::kCopyWord, R::kCopyWord},
    {"NtUnlockableConceptImage", R::kLeave, R::kCopyNothing, R::kCopyWord},
    {"NtUnlockableEnvironmentImage", R::kLeave, R::kCopyNothing, R::kCopyWord},
    {"NtUnlockableCostume", R::kMinusOne, R::kCopyWord, R::kCopyWord},
    {"NtUnlockableGearImage", R::kLeave, R::kCopyNothing, R::kCopyWord},
    {"NtUnlockableMovie", R::kMinusOne, R::kCopyWord, R::kCopyWord},
    {"NtUnlockableMusic", R::kMinusOne, R::kCopyWord, R::kCopyWord},
    {"NtVO", R::kZero, R::kCopyWord, R::kCopyWord},
};

// A byte copy leaves the other three bytes of the destination alone, while a half copy overwrites
// all four. kCopyNothing matches no branch and writes nothing.
void CopyBy(IdentifierRules::Copy rule, uint8_t* to, const uint8_t* from) {
  if (rule == IdentifierRules::kCopyWord) memcpy(to, from, sizeof(uint32_t));
  else if (rule == IdentifierRules::kCopyByte) *to = *from;
  else if (rule == IdentifierRules::kCopyHalf) {
    uint16_t half = 0;
    memcpy(&half, from, sizeof half);
    // Widening clears the rest of the word: a half of 0x1234 is stored as 0x00001234, whatever the
    // destination held.
    const uint32_t word = half;
    memcpy(to, &word, sizeof word);
  }
}

// The enumeration sample: set from an integer, read as one, no range check.
void EnumSet(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint32_t word = WordArgument(n, a, 0);
  // Copied bytewise because self is an untyped pointer; it must have room for four bytes.
  memcpy(self, &word, sizeof word);
}

void EnumGet(void* self, uint32_t, const uint32_t*, void* result) {
  int32_t value = 0;
  memcpy(&value, self, sizeof value);
  StoreIntResult(result, value);
}

constexpr BuiltNative kEnumTypeSampleNatives[] = {{0, &EnumSet}, {1, &EnumGet}};

}  // namespace

// The pointer leads into a constant table and stays valid for the whole run; null means the class
// has no row.
const IdentifierRules* IdentifierRulesOf(const char* className) {
  for (const IdentifierRules& rules : kIdentifierRules)
    if (strcmp(rules.className, className) == 0) return &rules;
  return nullptr;
}

void IdentifierNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  if (initialValue != nullptr) {
    // With an initial value the no-initial rule is not consulted, so under kCopyNothing the memory
    // keeps what it held.
    CopyBy(rules_.construct, value, static_cast<const uint8_t*>(initialValue));
    return;
  }
  // All bits set reads back as -1 in a signed word. Under kLeave this word is worked out but not
  // written.
  const uint32_t word = rules_.withoutInitial == IdentifierRules::kMinusOne ? 0xFFFFFFFFu : 0u;
  if (rules_.withoutInitial != IdentifierRules::kLeave) memcpy(value, &word, sizeof word);
}

void IdentifierNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Self-assignment must be skipped: memcpy does not allow overlapping ranges, and a half copy
  // onto itself would wipe the other half of the word.
  if (destination != nullptr && source != nullptr && destination != source) CopyBy(rules_.assign, destination, source);
}

std::span<const BuiltNative> EnumTypeSampleNatives() { return kEnumTypeSampleNatives; }

}  // namespace zyn
