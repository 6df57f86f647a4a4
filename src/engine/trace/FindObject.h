#pragma once
// The object a designer names in --watch or a scripted click, active or not: a root's name, or a
// path from a root ("HUD/Controls/ActionButton"). SceneGraph::Find sees active objects only, and
// an instrument must also show an object that is switched off. The first match in scene order.

#include <string_view>

namespace engine {

class GameObject;
class SceneGraph;

GameObject* FindObject(const SceneGraph& graph, std::string_view nameOrPath);

}  // namespace engine
