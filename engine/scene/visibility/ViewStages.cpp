#include "engine/scene/Scene.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

void RunViewStages(Scene&, VisibilityRequest&) {}

}  // namespace zyn
