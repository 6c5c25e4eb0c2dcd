#pragma once
// The persistent-variable natives of instance and unit references: (symbol name, value) sets
// and (symbol name) reads the variable keyed by the reference's id and kind; a null name
// does nothing. Each call goes through a temporary registered reference.

#include <cstdint>
#include <cstring>

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/variables/PersistentVariableRef.h"

namespace zyn {

template <uint8_t kind, int32_t (*ownerNumber)(void* self)>
struct ReferencePersistent {
  static PersistentVariableKey KeyOf(void* self, uint16_t name) {
    return PersistentVariableKey::Numbered(kind, name, ownerNumber(self));
  }
  // The symbol value's id; 0 for a null argument.
  static uint16_t NameArgument(uint32_t n, const uint32_t* a) {
    const uint8_t* symbol = ScriptAddress(WordArgument(n, a, 0));
    if (symbol == nullptr) return 0;
    uint16_t id;
    memcpy(&id, symbol, sizeof id);
    return id;
  }
  static uint32_t Access(void* self, uint16_t name, PersistentTable table, const uint32_t* word) {
    PersistentVariableRef temporary;
    temporary.ConstructDefault();
    temporary.SetKey(KeyOf(self, name));
    uint32_t value = 0;
    if (word != nullptr) temporary.Set(table, *word);
    else value = temporary.Get(table);
    temporary.Destroy();
    return value;
  }
  template <PersistentTable table>
  static void Set(void* self, uint32_t n, const uint32_t* a, void*) {
    const uint16_t name = NameArgument(n, a);
    if (name == 0) return;
    uint32_t word = WordArgument(n, a, 1);
    if (table == PersistentTable::kBool) word = (word & 0xFFu) != 0 ? 1 : 0;
    Access(self, name, table, &word);
  }
  template <PersistentTable table>
  static void Get(void* self, uint32_t n, const uint32_t* a, void* result) {
    const uint16_t name = NameArgument(n, a);
    if (name == 0 || result == nullptr) return;
    const uint32_t word = Access(self, name, table, nullptr);
    if (table == PersistentTable::kBool) StoreBoolResult(result, word != 0);
    else memcpy(result, &word, sizeof word);
  }
};

}  // namespace zyn
