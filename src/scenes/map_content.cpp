#include "scenes/main_scene_parts.h"

void BuildMapContent(Scene&, MainSceneRefs&) {}
