/*
 * Stores the values that runnables set as persistent script variables. Each setter turns its value
 * into one 32-bit word and picks the table of its type, and WritePersistent builds the key and
 * writes through a short-lived reference. Object ids pass through unchanged.
 */
#include "game/shell/scripts/GameRunnableServices.h"

#include <cstring>

#include "engine/script/variables/PersistentVariableRef.h"
#include "engine/world/frame/RunnableServices.h"

namespace zyn {

namespace {

// A temporary reference names the variable and sets it. It is never bound: binding would
// take the entry's watcher away from a script value that watches it.
void WritePersistent(PersistentTable table, uint16_t name, uint32_t ownerKind, uint32_t ownerWord, uint32_t word) {
  // A name-only owner ignores the owner word. Any other kind uses it as a signed number, so
  // 0xFFFFFFFF becomes -1.
  const PersistentVariableKey key =
      ownerKind == kVariableOwnerNameOnly
          ? PersistentVariableKey::Global(name)
          : PersistentVariableKey::Numbered(PersistentVariableKey::kNumber, name, static_cast<int32_t>(ownerWord));
  PersistentVariableRef ref;
  ref.ConstructDefault();
  // The key must be set before Set, which has no other way to know the variable.
  ref.SetKey(key);
  ref.Set(table, word);
  ref.Destroy();
}

class PersistentRunnableServices final : public RunnableServices {
 public:
  void SetBool(uint16_t name, uint32_t ownerKind, uint32_t ownerWord, bool value) override {
    WritePersistent(PersistentTable::kBool, name, ownerKind, ownerWord, value ? 1u : 0u);
  }
  void SetInt(uint16_t name, uint32_t ownerKind, uint32_t ownerWord, int32_t value) override {
    WritePersistent(PersistentTable::kInt, name, ownerKind, ownerWord, static_cast<uint32_t>(value));
  }
  void SetFloat(uint16_t name, uint32_t ownerKind, uint32_t ownerWord, float value) override {
    uint32_t word = 0;
    // Copies the bits and does not convert: 1.0f is stored as 0x3F800000, where a cast would give
    // 1.
    std::memcpy(&word, &value, sizeof word);
    WritePersistent(PersistentTable::kFloat, name, ownerKind, ownerWord, word);
  }
  bool SubstitutesObjects() override { return false; }
  uint16_t SubstituteObject(uint16_t objectId) override { return objectId; }
};

}  // namespace

RunnableServices& GetGameRunnableServices() {
  static PersistentRunnableServices services;
  return services;
}

void InstallGameRunnableServices() { RunnableServicesSlot().Install(GetGameRunnableServices()); }

}  // namespace zyn
