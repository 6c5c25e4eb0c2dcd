#include "game/shell/level/UnitActivationSaves.h"

#include "engine/world/units/UnitActivationManager.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

namespace {

// The entry's layout is the manager's own save section: its eight-byte head is the save
// code's entry head.
class UnitActivationOwner final : public SaveEntryOwner {
 public:
  uint32_t GetEntryBytes(uint32_t) override { return GetUnitActivationManager().GetStateSize(); }
  void WriteEntry(uint32_t, uint8_t* entry, uint32_t bytes) override {
    GetUnitActivationManager().WriteState(entry, bytes);
  }
  void ApplyEntry(uint32_t, const uint8_t* entry, uint32_t bytes) override {
    GetUnitActivationManager().ReadState(entry, bytes);
  }
};

}  // namespace

SaveEntryOwner& UnitActivationSaveOwner() {
  static UnitActivationOwner owner;
  return owner;
}

void InstallUnitActivationSaves() { RegisterSaveEntryOwner(kSaveEntryUnitActivation, &UnitActivationSaveOwner()); }

}  // namespace zyn
