/*
 * Holds the single definition behind the header's extern string, default-constructed at static
 * initialisation.
 */
#include "engine/core/statics/GlobalContainers.h"

namespace zyn {

SharedString g_coreEmptyString;

}  // namespace zyn
