/*
 * Keeps a tree of local poses and derives world poses from it. Setters change local values and
 * mark the node and its descendants dirty; the world matrix is rebuilt on the next read, pulling
 * in ancestors first. World setters convert into the parent's space and then go through the local
 * setters. World rotation and scale are not cached but multiplied up the parent chain on each
 * call.
 */
#include "platform/engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace tv {

glm::quat QuatFromEuler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    // Yaw (Y) * pitch (X) * roll (Z): roll is applied first.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(glm::quat q) {
    glm::mat4 m = glm::mat4_cast(glm::normalize(q));
    float y = 0, x = 0, z = 0;
    // Extracts in the same Y, X, Z order that QuatFromEuler composes. Pitch comes out within 90
    // degrees of level, so a pitch of 100 returns as 80 with yaw and roll at 180: the same
    // rotation, other numbers.
    glm::extractEulerAngleYXZ(m, y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    // Negative angles move up a turn: -90 becomes 270.
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {wrap(d.x), wrap(d.y), wrap(d.z)};
}

void Transform::MarkDirty() {
    // A dirty node has only dirty descendants, since reading a child's matrix cleans its ancestors
    // first. That is why the walk can stop here.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return EulerFromQuat(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 d) {
    SetLocalRotation(QuatFromEuler(d));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}
glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}
glm::vec3 Transform::lossyScale() const {
    // Multiplies per axis and ignores rotation, so it is only approximate under a rotated parent
    // with uneven scale.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}
glm::vec3 Transform::eulerAngles() const {
    return EulerFromQuat(rotation());
}

void Transform::SetPosition(glm::vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(glm::quat q) {
    // Solves parent rotation * local = q for the local rotation.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::SetEulerAngles(glm::vec3 d) {
    SetRotation(QuatFromEuler(d));
}
void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1));
}

void Transform::Rotate(glm::vec3 d) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(localRotation_ * QuatFromEuler(d));
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    // A direction nearly parallel to worldUp leaves no sideways axis to build from, as with a
    // target straight overhead, so Z replaces it.
    if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) worldUp = glm::vec3(0, 0, 1);
    // quatLookAtLH points +Z at the target.
    SetRotation(glm::quatLookAtLH(dir, worldUp));
}

// Leaves the local values and the dirty flag alone; SetParent sets both afterwards.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // The world pose has to be read before detaching, because it depends on the old parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = newParent ? newParent->InverseTransformPoint(wp) : wp;
        localRotation_ = newParent ? glm::normalize(glm::inverse(newParent->rotation()) * wr) : wr;
        glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1);
        // Divides by the parent's size and puts its sign back: world 6 under parent -2 gives 6 / 2
        // * -1 = -3. The floor of 1e-6 avoids dividing by zero.
        localScale_ = ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps + glm::vec3(1e-9f));
    }
    // MarkDirty returns at once on a dirty node, so the flag is cleared to make the walk reach the
    // children.
    dirty_ = false;
    MarkDirty();
    gameObject_->OnParentChanged();
}

Transform* Transform::Find(std::string_view name) const {
    std::size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() == head) {
            if (slash == std::string_view::npos) return c;
            // If the rest of the path is not under this child, the search goes on to later
            // siblings of the same name.
            if (Transform* deeper = c->Find(name.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    // A root also reports 0, the same as a first child.
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to the end.
    SetSiblingIndex(1 << 30);
}

}  // namespace tv
