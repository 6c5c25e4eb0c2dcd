/*
 * Gives Init an empty body, so calling it changes nothing.
 */
#include "game/net/DataOnlyDDLDeclarations.h"

namespace Corvane {

void DataOnlyDDLDeclarations::Init() {}

}  // namespace Corvane
