#pragma once
// The duplication-space extension: the kit's spaces, their table and the operation
// callback that feeds the table, made only when the kit's switch DuplicationSpacesEnabled
// is on. A facade starting the kit calls the two entries below at its declaration and
// extension steps; with the switch off both do nothing.
//
//   Corvane::DupSpaceExtension::LinkDeclarationsWhenEnabled();          // before InitAll
//   Corvane::DupSpaceExtension::CreateWhenEnabled(*components->GetDOCoreGroup());
//   components->GetDOCoreGroup()->Initialize();   // spaces registered, matching started
//
// Termination stops the periodic match and lets the spaces go in a job of its own.

#include "net/kit/components/SystemComponent.h"
#include "net/objects/OperationRegistry.h"
#include "net/objects/spaces/DuplicationSpaceTable.h"

namespace Corvane {

class SystemComponentGroup;

class DupSpaceExtension final : public SystemComponent {
 public:
  static constexpr const char16_t* kComponentName = u"DupSpace extension";

  /// Sees every operation after it ran and hands it to the table.
  class DupSpaceOperationCallback final : public OperationCallback {
   public:
    static constexpr int kPriority = 500;
    explicit DupSpaceOperationCallback(DuplicationSpaceTable& table) : OperationCallback(kPriority), table_(table) {}
    void OnOperation(Operation& operation) override { table_.OnOperation(operation); }

   private:
    DuplicationSpaceTable& table_;
  };

  DupSpaceExtension() : SystemComponent(kComponentName), callback_(table_) {}
  ~DupSpaceExtension() override;
  const char16_t* GetTypeName() const override { return u"DupSpaceExtension"; }

  /// Turns the session space's switch off, starts the space ids at 1 again, makes the
  /// extension and adds it to the group, which holds it from then on.
  static DupSpaceExtension* Create(SystemComponentGroup& doCoreGroup);
  /// The facade's entries: the declarations linked, the extension made; nothing while
  /// the switch is off (null from the second).
  static void LinkDeclarationsWhenEnabled();
  static DupSpaceExtension* CreateWhenEnabled(SystemComponentGroup& doCoreGroup);

  DuplicationSpaceTable& GetTable() { return table_; }
  DupSpaceOperationCallback& GetCallback() { return callback_; }

 protected:
  /// Registers the callback and the spaces, starts the periodic match and, while the
  /// session space's switch is on, gives it its filters; ready at once.
  bool BeginInitialization() override;
  /// Stops the periodic match and queues the spaces' unregistering.
  bool BeginTermination() override;

 private:
  DuplicationSpaceTable table_;
  DupSpaceOperationCallback callback_;
  OperationRegistry* registry_ = nullptr;  // where the callback was registered
};

}  // namespace Corvane
