#pragma once
// The class objects of generated definition files built at the ids the game's link order gives
// them, for tests and benchmarks; deleted newest first, with the declarations' list and class
// counter reset, when this goes.
//
//   test::DeclaredClasses classes;
//   classes.InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectFileCounter);

#include <cstdint>
#include <vector>

#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"

namespace test {

/// The class objects that definition files build, deleted newest first when it goes, with
/// the declarations' list and class counter reset. They are held by id: a test may delete a
/// class and build its file again.
class DeclaredClasses {
 public:
  DeclaredClasses() = default;
  ~DeclaredClasses() {
    for (auto it = built_.rbegin(); it != built_.rend(); ++it) delete Corvane::DOClass::FromClassID(*it);
    Corvane::DDLDeclarations::ResetAll();
  }
  DeclaredClasses(const DeclaredClasses&) = delete;
  DeclaredClasses& operator=(const DeclaredClasses&) = delete;

  /// Builds the file's classes with the class counter at `counter`; they are kept for deletion.
  void InitFileAt(Corvane::DDLDeclarations& declarations, uint32_t counter) {
    std::vector<Corvane::DOClass*> before(Corvane::DOClass::GetTableSize());
    for (uint32_t id = 0; id < before.size(); ++id) before[id] = Corvane::DOClass::FromClassID(id);
    Corvane::DDLDeclarations::ResetAll();
    Corvane::DDLDeclarations::AdvanceClassID(counter - Corvane::DDLDeclarations::GetNextClassID());
    declarations.Init();
    for (uint32_t id = 0; id < Corvane::DOClass::GetTableSize(); ++id) {
      Corvane::DOClass* now = Corvane::DOClass::FromClassID(id);
      if (now != nullptr && (id >= before.size() || before[id] != now)) built_.push_back(id);
    }
  }

 private:
  std::vector<uint32_t> built_;
};

}  // namespace test
