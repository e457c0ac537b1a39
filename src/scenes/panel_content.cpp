#include "scenes/main_scene_parts.h"

void BuildPanelContent(Scene&, MainSceneRefs&) {}
