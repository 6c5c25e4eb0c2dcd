/*
 * Passes the base a heap-allocated NetKitSpecifics, which the base then owns.
 */
#include "net/objects/facade/NetKit.h"

#include "net/objects/facade/ProductExtensions.h"

namespace Corvane {

NetKit::NetKit() : ProductFacade(new NetKitSpecifics) {}

}  // namespace Corvane
