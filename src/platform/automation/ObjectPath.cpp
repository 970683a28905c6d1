#include "platform/automation/ObjectPath.h"

#include <functional>
#include <sstream>

#include "platform/engine/Engine.h"

namespace tv {
namespace {

GameObject* FindChildPath(GameObject& from, std::string_view rest) {
    if (rest.empty()) return &from;
    Transform* t = from.transform().Find(rest);
    return t ? &t->gameObject() : nullptr;
}

GameObject* FindAnywhere(std::string_view name, std::string_view rest) {
    GameObject* found = nullptr;
    // Depth first from each root, in hierarchy order, so the answer is stable.
    std::function<void(GameObject&)> visit = [&](GameObject& g) {
        if (found || g.isDestroyQueued()) return;
        if (g.name() == name) {
            // A matching name alone is not enough: if rest is not found below this object, the
            // search goes on into its children and later siblings.
            if (GameObject* hit = FindChildPath(g, rest)) {
                found = hit;
                return;
            }
        }
        for (Transform* c : g.transform().children()) visit(c->gameObject());
    };
    for (GameObject* root : Engine::Current().RootObjects()) visit(*root);
    return found;
}

}  // namespace

GameObject* FindByPath(std::string_view path) {
    if (path.empty()) return nullptr;
    if (path.substr(0, 3) == "**/") {
        std::string_view tail = path.substr(3);
        std::size_t slash = tail.find('/');
        std::string_view name = tail.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : tail.substr(slash + 1);
        return FindAnywhere(name, rest);
    }
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : Engine::Current().RootObjects()) {
        if (root->isDestroyQueued() || root->name() != head) continue;
        // Roots can share a name, so a failed rest moves on to the next one.
        if (GameObject* hit = FindChildPath(*root, rest)) return hit;
    }
    return nullptr;
}

std::string DescribeTree(GameObject* start) {
    std::ostringstream out;
    std::function<void(GameObject&, int)> visit = [&](GameObject& g, int depth) {
        if (g.isDestroyQueued()) return;
        // Two spaces per level, so a grandchild of the start is indented by four.
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << g.name() << ' '
            << (g.activeInHierarchy() ? "[active]" : "[inactive]");
        bool first = true;
        for (const auto& c : g.components()) {
            out << (first ? " (" : ", ") << c->typeName();
            first = false;
        }
        if (!first) out << ')';
        out << '\n';
        for (Transform* c : g.transform().children()) visit(c->gameObject(), depth + 1);
    };
    if (start) {
        visit(*start, 0);
    } else {
        for (GameObject* root : Engine::Current().RootObjects()) visit(*root, 0);
    }
    std::string s = out.str();
    // The text ends with a newline in both cases.
    return s.empty() ? std::string("(empty)\n") : s;
}

}  // namespace tv
