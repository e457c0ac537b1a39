#pragma once
#include <string>
#include <vector>

#include "engine/json_record.h"

class Component;
class Entity;

// Looks into live objects through their field lists: the state dump, and
// setting fields or calling operations by a dotted path such as
// "live_mon_List.0.Hp". Links to entities and components are followed.
namespace probe {

OrderedJson DumpComponent(Component* c);
OrderedJson DumpEntity(Entity* e);

// Splits "a.b.0.c" into its parts.
std::vector<std::string> SplitPath(const std::string& path);

// Both return false and say why when the path leads nowhere.
bool SetField(Component* root, const std::vector<std::string>& path, const std::string& value, std::string& error);
bool CallMethod(Component* root, const std::vector<std::string>& path, std::string& error);

}  // namespace probe
