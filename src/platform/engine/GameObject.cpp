/*
 * Clamps layers and gives components their way to the outside. A component reads its transform and
 * name from the GameObject it belongs to. Coroutines and delayed calls go to the current engine
 * with the component as owner, which lets them be stopped or cancelled per component, so an engine
 * must be current when these are called.
 */
#include "platform/engine/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Engine.h"

namespace tv {

GameObject::GameObject(std::string name, int scene)
    : name_(std::move(name)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    // Kept within 0 to 31: -3 becomes 0 and 40 becomes 31.
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

std::string Component::typeName() const {
    // typeid on *this sees the dynamic type, so a derived component reports its own class.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // A full name of tv::Wheel is cut to Wheel; a name without a scope is returned whole.
    std::size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

SequenceHandle Component::StartCoroutine(Sequence sequence) {
    return Engine::Current().StartSequence(*this, std::move(sequence));
}
void Component::StopCoroutine(SequenceHandle handle) {
    Engine::Current().StopSequence(handle);
}
void Component::StopAllCoroutines() {
    Engine::Current().StopSequencesOf(*this);
}

InvokeHandle Component::Invoke(std::function<void()> fn, double seconds) {
    return Engine::Current().AddInvoke(*this, std::move(fn), seconds);
}
void Component::CancelInvoke(InvokeHandle handle) {
    Engine::Current().CancelInvoke(handle);
}
void Component::CancelInvoke() {
    Engine::Current().CancelInvokesOf(*this);
}
bool Component::IsInvoking() const {
    return Engine::Current().HasInvokes(*this);
}

}  // namespace tv
