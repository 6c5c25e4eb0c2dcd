/*
 * Supplies an Init with an empty body, so calling it changes nothing.
 */
#include "game/net/wire/DataOnlyDDLDeclarations.h"

namespace Corvane {

void DataOnlyDDLDeclarations::Init() {}

}  // namespace Corvane
