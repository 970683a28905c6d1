#pragma once
// Object paths of the automation console: names joined by "/" from a scene root ("Canvas/Home/play"),
// or "**/NAME" for the first object of that name anywhere, optionally going on below it
// ("**/engine/priceText"). Inactive objects are found too, so that `active` can report them.
#include <string>
#include <string_view>

namespace tv {

class GameObject;

GameObject* FindByPath(std::string_view path);
// The hierarchy below an object (or every root when none), a line per object:
// two spaces per depth, name, active flag, component class names.
std::string DescribeTree(GameObject* root);

}  // namespace tv
