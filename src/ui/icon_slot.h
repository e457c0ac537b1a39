#pragma once
#include <string>

class Entity;
class Scene;

// One icon of a row of icons (skills, talents): a picture that can be clicked,
// with its level on a dark corner, readable on any picture. Rows make their
// icons as a fighter first needs them, so a row costs nothing until then.
Entity* MakeIconSlot(Scene& s, Entity* row, const std::string& name, const std::string& operation, float size);
