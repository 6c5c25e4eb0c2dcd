#include "net/objects/facade/NetKit.h"

#include "net/objects/facade/ProductSpecifics.h"

namespace Corvane {

NetKit::NetKit() : ProductFacade(new NetKitSpecifics) {}

}  // namespace Corvane
