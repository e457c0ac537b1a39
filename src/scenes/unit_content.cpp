#include "scenes/main_scene_parts.h"

void BuildUnitContent(Scene&, MainSceneRefs&) {}
