#include "engine/resource/SectionHandlers.h"

#include "engine/resource/BlockSection.h"

namespace zyn {

void InstallSectionHandlers() {
  static GenericSection generic;
  static EmptySection empty;
  static CollisionMeshSection collision;
  SetResolveSection(0, &generic);
  SetResolveSection(1, &empty);
  SetResolveSection(13, &collision);
}

}  // namespace zyn
