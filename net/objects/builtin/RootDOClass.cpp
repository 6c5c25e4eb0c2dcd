/*
 * Takes the ids of three action names once, at construction, then compares an incoming method id
 * with them and reads that action's arguments in wire order. The arguments are read in full before
 * anything runs, so a short stream leaves the object unchanged.
 */
#include "net/objects/builtin/RootDOClass.h"

#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/streams/ByteStream.h"

namespace Corvane {

_DOC_RootDO::_DOC_RootDO(uint32_t classId)
    : DOClassTemplate(classId),
      addDuplicaLocation_(MethodIDGenerator::Register(RootDO::kAddDuplicaLocationName)),
      deleteDuplica_(MethodIDGenerator::Register(RootDO::kDeleteDuplicaName)),
      removeFromCached_(MethodIDGenerator::Register(RootDO::kRemoveFromCachedName)) {}

bool _DOC_RootDO::ExecuteAction(DuplicatedObject& object, uint16_t methodId, ByteStream& stream) {
  auto& root = static_cast<RootDO&>(object);
  if (methodId == addDuplicaLocation_) {
    uint32_t origin = 0, station = 0, requesting = 0;
    bool force = false;
    // The fourth value is read only so that a request cut short is refused; the handler does not
    // receive it.
    if (!stream.ExtractValue(origin) || !stream.ExtractValue(station) || !stream.ExtractBool(force) ||
        !stream.ExtractValue(requesting)) {
      return false;
    }
    root.OnAddDuplicaLocation(DOHandle(origin), DOHandle(station), force);
    return true;
  }
  uint32_t station = 0;
  if (methodId == deleteDuplica_) {
    if (!stream.ExtractValue(station)) return false;
    root.OnDeleteDuplica(DOHandle(station));
    return true;
  }
  if (methodId == removeFromCached_) {
    if (!stream.ExtractValue(station)) return false;
    // Unlike the two requests above, this notice acts directly on the object's cached set.
    root.GetCachedDuplicationSet().Remove(DOHandle(station));
    return true;
  }
  return false;
}

}  // namespace Corvane
