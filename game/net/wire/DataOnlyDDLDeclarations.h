#pragma once
// The declarations object of a definition file that declares no duplicated-object class
// (records and datasets only): its Init has nothing to build, so it takes no class id.

#include "net/objects/DDLDeclarations.h"

namespace Corvane {

class DataOnlyDDLDeclarations : public DDLDeclarations {
 public:
  DataOnlyDDLDeclarations() : DDLDeclarations(0) {}
  void Init() override;
};

}  // namespace Corvane
