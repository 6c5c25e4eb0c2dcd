/*
 * Fills four slots of the section handler table with function-local statics, so the registered
 * pointers stay valid after the call returns.
 */
#include "engine/resource/SectionHandlers.h"

#include "engine/resource/BlockSection.h"
#include "engine/resource/DTPDataSection.h"

namespace zyn {

void InstallSectionHandlers() {
  static GenericSection generic;
  static EmptySection empty;
  static CollisionMeshSection collision;
  static DTPDataSection designData;
  SetResolveSection(0, &generic);
  SetResolveSection(1, &empty);
  SetResolveSection(7, &designData);
  SetResolveSection(13, &collision);
}

}  // namespace zyn
