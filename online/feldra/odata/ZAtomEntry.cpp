#include "online/feldra/odata/ZAtomEntry.h"

namespace Feldra {
namespace {

ZString RootOf(const ZString& urlText) {
  const int32_t slash = urlText.LastIndexOf('/');
  return slash >= 0 ? urlText.Substring(0, slash + 1) : ZString("");
}

}  // namespace

ZAtomEntry::ZAtomEntry(const ZString& urlText) : ZDataObject(RootOf(urlText)), urlText_(urlText) {}

bool ZAtomEntry::IsKindOf(int32_t classNumber) const { return classNumber == GetDataObjectClasses().entity; }

}  // namespace Feldra
