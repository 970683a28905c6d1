/*
 * Turns the active canvases into a flat, back-to-front list of placed graphics, then both draws
 * from that list and hit-tests against it. RunLayout rebuilds the list by walking each root canvas
 * with Visit; BuildDrawList reads it forwards and RaycastNodes backwards. Input events become
 * handler calls through the pointer functions, which find their targets by raycast. The list holds
 * raw pointers, so layoutDirty_ is set wherever objects may have changed or died, and RaycastFresh
 * lays out again before trusting it. Handlers can change nearly anything, hence the Ref copies and
 * repeated lookups around their calls.
 */
#include "platform/ui/UiSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace tv::ui {

namespace {
// Clip rectangles are x, y, width, height in screen pixels. This one spans -1e9 to 1e9 on both
// axes, and BuildDrawList recognises it by exact comparison.
constexpr glm::vec4 kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

// Rectangles that do not meet give a size of zero, not a negative one, which BuildDrawList uses to
// skip a graphic. For example {0, 0, 100, 100} and {50, 20, 100, 100} give {50, 20, 50, 80}.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool InClip(glm::vec2 p, glm::vec4 c) {
    return p.x >= c.x && p.y >= c.y && p.x <= c.x + c.z && p.y <= c.y + c.w;
}

// Climbs from the hit object to the root and returns the first enabled target that takes at least
// one event in the mask. Disabled targets are passed over, so a parent can still answer. A null
// hit gives null.
PointerTarget* FindHandler(GameObject* hit, std::uint8_t mask) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* p = dynamic_cast<PointerTarget*>(c.get());
            if (p && p->enabled() && (p->handledEvents() & mask)) return p;
        }
    }
    return nullptr;
}

void DefaultTextInputHook(bool active) {
    // Desktop SDL delivers text events already; only touch devices need the on-screen keyboard raised.
    if (SDL_GetNumTouchDevices() <= 0 && !SDL_HasScreenKeyboardSupport()) return;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}
}  // namespace

// Visit copies its parent's Frame and changes the copy, so alpha, clip and the flags reach
// descendants but never leak to siblings.
struct UiSystem::Frame {
    Rect rect;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
    glm::vec4 clip = kNoClip;
    float canvasScale = 1.0f;
};

// The result of one object's layout, with everything inherited already worked in, so drawing and
// hit testing need no walk up the parents. The pointers are not owning and hold only while the
// objects live.
struct UiSystem::Node {
    GameObject* object;
    Graphic* graphic;
    glm::mat4 matrix;
    Rect rect;
    float alpha;
    bool blocks;
    glm::vec4 clip;
};

// Lives from press to release, one per pointer id. The targets are Refs because a handler may
// destroy them while the pointer is still held.
struct UiSystem::PointerState {
    int id = 0;
    Ref<PointerTarget> press;
    Ref<PointerTarget> drag;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 position{0.0f};
    bool dragging = false;
    bool eligibleForClick = false;
    bool overUi = false;
};

UiSystem::UiSystem() : textInputHook_(DefaultTextInputHook) {
    // Services a click may need, made now: one created while the engine runs its service phases
    // would be added to the list it is walking.
    if (Engine* e = Engine::TryCurrent()) {
        e->GetService<InputService>();
        e->GetService<TweenEngine>();
    }
}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get() {
    return Engine::Current().GetService<UiSystem>();
}

// A zero or negative size is ignored and the last usable one stays, since the layout scale is
// computed from it.
void UiSystem::SetScreenSize(glm::vec2 pixels) {
    if (pixels.x > 0.0f && pixels.y > 0.0f && pixels != screenSize_) {
        screenSize_ = pixels;
        layoutDirty_ = true;
    }
}

// A second registration is ignored; otherwise the canvas would be laid out and drawn twice.
void UiSystem::RegisterCanvas(Canvas& canvas) {
    for (const auto& c : canvases_) {
        if (c.get() == &canvas) return;
    }
    canvases_.push_back(Ref<Canvas>(canvas));
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

// ---------------------------------------------------------------- layout

void UiSystem::Layout() {
    RunLayout();
}

// Rebuilds everything from nothing. The pass number goes up first because Visit stamps it on each
// RectTransform it reaches, and ClickObject compares that stamp to tell whether an object was part
// of this pass.
void UiSystem::RunLayout() {
    ++layoutPass_;
    layoutDirty_ = false;
    nodes_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> roots;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c->isActiveAndEnabled()) continue;
        Transform* parent = c->transform().parent();
        // A canvas inside another one is laid out as part of it.
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;
        roots.push_back(c);
    }
    // Lowest first, because nodes are appended in drawing order and the last one ends up on top.
    // TopCanvas has to use the same order.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->creationOrder() < b->creationOrder();
    });
    for (Canvas* c : roots) {
        float s = Canvas::ComputeScaleFactor(c->scaleMode, c->referenceResolution, screenSize_,
                                             c->matchWidthOrHeight, c->scaleFactorOverride);
        // On a 3840×2160 screen with s = 2 the canvas measures 1920×1080 units. The matrix below
        // then sends unit (0, 0) to pixel y 2160, the bottom edge, and (0, 1080) to pixel y 0.
        glm::vec2 size = screenSize_ / s;
        c->SetComputed(s, size);
        // Canvas space: origin bottom left, y up, one unit = s pixels; the screen's y runs down.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, screenSize_.y, 0.0f)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(s, -s, 1.0f));
        Frame f;
        f.rect = {{0.0f, 0.0f}, size};
        f.canvasScale = s;
        Visit(c->gameObject(), m, f, true);
    }
    lastNodeCount_ = nodes_.size();
}

// Places one object, adds its graphic, then descends, so a parent is drawn beneath its children.
// The order of steps matters: layout may resize the rect, groups settle alpha before the node is
// stored, and the mask narrows the clip only afterwards. An inactive object ends the walk for its
// whole subtree.
void UiSystem::Visit(GameObject& g, const glm::mat4& parentMatrix, const Frame& parent, bool isCanvasRoot) {
    if (!g.activeSelf()) return;
    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    Selectable* selectable = nullptr;
    LayoutGroup* layout = nullptr;
    bool mask = false;
    // One pass collects all the parts. The first enabled Graphic and Selectable win, while for
    // groups and layouts the last enabled one does. The static casts rely on uiKind() matching the
    // real type.
    for (const auto& c : g.components()) {
        auto* u = dynamic_cast<UiComponent*>(c.get());
        if (!u) continue;
        switch (u->uiKind()) {
            case UiComponent::Kind::RectTransform:
                rt = static_cast<RectTransform*>(u);
                break;
            case UiComponent::Kind::Graphic:
                if (!graphic && u->enabled()) graphic = static_cast<Graphic*>(u);
                break;
            case UiComponent::Kind::CanvasGroup:
                if (u->enabled()) group = static_cast<CanvasGroup*>(u);
                break;
            case UiComponent::Kind::Selectable:
                if (!selectable && u->enabled()) selectable = static_cast<Selectable*>(u);
                break;
            case UiComponent::Kind::Layout:
                if (u->enabled()) layout = static_cast<LayoutGroup*>(u);
                break;
            case UiComponent::Kind::Mask:
                mask = mask || u->enabled();
                break;
            default:
                break;
        }
    }

    Frame f = parent;
    glm::mat4 m = parentMatrix;
    // Starts from parentMatrix each time, so it can run twice without adding up. The rect is kept
    // relative to the pivot: a 200×100 size with pivot (0.5, 0.5) starts at (-100, -50). A canvas
    // root keeps the rect and matrix RunLayout gave it, and an object without a RectTransform
    // keeps its parent's rect.
    auto place = [&] {
        if (isCanvasRoot) return;
        glm::vec2 pos(0.0f);
        if (rt) {
            RectTransform::Placement pl = rt->PlaceIn(parent.rect);
            f.rect = {-pl.size * rt->pivot, pl.size};
            pos = pl.pivotPosition;
        }
        const Transform& t = g.transform();
        glm::vec3 lp = t.localPosition();
        m = glm::translate(parentMatrix, glm::vec3(pos.x + lp.x, pos.y + lp.y, 0.0f));
        glm::quat q = t.localRotation();
        if (q != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) m *= glm::mat4_cast(q);
        glm::vec3 s = t.localScale();
        if (s != glm::vec3(1.0f)) m = glm::scale(m, s);
    };
    place();
    const auto& children = g.transform().children();
    // Has to happen before the children are visited below, so that they are placed from what the
    // group arranged. Inactive children and those that ignore layout take up no slot.
    if (layout && rt) {
        std::vector<RectTransform*> laid;
        laid.reserve(children.size());
        for (Transform* child : children) {
            GameObject& cg = child->gameObject();
            if (!cg.activeSelf()) continue;
            auto* crt = cg.GetComponent<RectTransform>();
            if (!crt) continue;
            if (auto* le = cg.GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
            laid.push_back(crt);
        }
        glm::vec2 before = rt->sizeDelta;
        layout->Arrange(*rt, f.rect, laid);
        if (rt->sizeDelta != before) {
            // The group resized itself to its children: place it again before they are laid out.
            place();
        }
    }
    // Stored after any resize, so readers get the final rect of this pass.
    if (rt) rt->SetComputed(f.rect, m, parent.canvasScale, layoutPass_);

    // A group normally multiplies with what it inherits: 0.5 inside 0.5 gives 0.25. With
    // ignoreParentGroups it replaces the inherited values, including any dimming from a disabled
    // Selectable higher up.
    if (group) {
        if (group->ignoreParentGroups) {
            f.alpha = group->alpha;
            f.interactable = group->interactable;
            f.blocks = group->blocksRaycasts;
        } else {
            f.alpha *= group->alpha;
            f.interactable = f.interactable && group->interactable;
            f.blocks = f.blocks && group->blocksRaycasts;
        }
    }
    // Disabled dimming goes into the Frame and so fades the children as well. The pressed colour
    // shows only while the control can react, even if it is still held.
    if (selectable) {
        bool on = selectable->interactable() && f.interactable;
        if (!on) f.alpha *= selectable->disabledAlpha;
        Graphic* target = selectable->targetGraphic.get();
        if (!target) target = graphic;  // the usual case, without another component search
        if (target) {
            target->SetTint(on && selectable->isPressed() ? selectable->pressedColor
                                                          : selectable->normalColor);
        }
    }
    // Stored before the mask below is applied, so a mask clips its descendants but not the graphic
    // on its own object.
    if (graphic) nodes_.push_back({&g, graphic, m, f.rect, f.alpha * 1.0f, f.blocks, f.clip});
    // The clip is the upright box around the four transformed corners, so a rotated mask clips to
    // its bounding box. Taking minimum and maximum also absorbs the flipped y axis.
    if (mask) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (glm::vec2 p : {f.rect.min, glm::vec2(f.rect.min.x, f.rect.max().y), f.rect.max(),
                            glm::vec2(f.rect.max().x, f.rect.min.y)}) {
            glm::vec2 s(m * glm::vec4(p, 0.0f, 1.0f));
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        f.clip = Intersect(f.clip, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }

    f.canvasScale = parent.canvasScale;
    // A nested canvas passes false like any child: it is placed by its RectTransform and its sort
    // order plays no part.
    for (std::size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject(), m, f, false);
}

// The size must be set before layout, which reads it. The returned list is a member that the next
// call clears and refills.
const DrawList& UiSystem::BuildDrawList(glm::vec2 screenPixels) {
    SetScreenSize(screenPixels);
    fonts_.atlas().BeginFrame();
    drawList_.Clear();
    drawList_.screenSize = screenSize_;
    RunLayout();
    for (const Node& n : nodes_) {
        if (n.alpha <= 0.0f || n.clip.z <= 0.0f || n.clip.w <= 0.0f) continue;
        // Scaled flat (a panel tweening open from 0): nothing to see, not even a soft rim.
        if (std::fabs(n.matrix[0][0] * n.matrix[1][1] - n.matrix[1][0] * n.matrix[0][1]) < 1e-6f) continue;
        // Swaps the unclipped marker for a rectangle starting at the screen's origin; nothing
        // visible lies at negative pixels.
        glm::vec4 clip = n.clip == kNoClip ? glm::vec4(0.0f, 0.0f, 1e9f, 1e9f) : n.clip;
        DrawContext ctx(drawList_, n.matrix, n.rect, n.alpha, clip);
        n.graphic->Draw(ctx);
    }
    // Drawing may lay out labels again but never moves a rect: the pass stays valid for hit tests.
    return drawList_;
}

// ---------------------------------------------------------------- hit testing

GameObject* UiSystem::RaycastNodes(glm::vec2 p) const {
    // Walks backwards because the last node drawn is the top one.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& n = *it;
        if (!n.blocks || !n.graphic->raycastTarget || !InClip(p, n.clip)) continue;
        const glm::mat4& m = n.matrix;
        // Inverts the 2D part of the matrix to bring the point into the graphic's space; glm
        // indexes by column first. With scale (2, -2) and translation (0, 2160), pixel (200, 1960)
        // gives r = (200, -200), det = -4 and local (100, 100).
        float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) continue;  // scaled to nothing
        glm::vec2 r = p - glm::vec2(m[3][0], m[3][1]);
        glm::vec2 local{(d * r.x - b * r.y) / det, (-c * r.x + a * r.y) / det};
        // A graphic may turn the point down, in which case the search goes on to what lies
        // beneath.
        if (n.graphic->RaycastLocal(local, n.rect)) return n.object;
    }
    return nullptr;
}

// Reuses the last layout while it is clean, which spares a full pass for each event.
GameObject* UiSystem::RaycastFresh(glm::vec2 p) {
    if (layoutDirty_) RunLayout();
    return RaycastNodes(p);
}

// Lays out unconditionally, because game code that moves a rect does not set layoutDirty_.
GameObject* UiSystem::Raycast(glm::vec2 p) {
    RunLayout();
    return RaycastNodes(p);
}

// Tells where the press began, not where the pointer is now: one that slid off the UI still counts
// until its release.
bool UiSystem::IsPointerCaptured(int id) const {
    for (const PointerState& s : pointers_) {
        if (s.id == id) return s.overUi;
    }
    return false;
}

// ---------------------------------------------------------------- events

void UiSystem::OnInputPhase() {
    InputService& input = InputService::Get();
    input.OnInputPhase();  // fresh state even when this service ticks first
    if (input.GetKeyDown(SDL_SCANCODE_ESCAPE) || input.GetKeyDown(SDL_SCANCODE_AC_BACK)) {
        std::erase_if(openDropdowns_, [](const Ref<Dropdown>& d) { return !d || !d->isExpanded(); });
        if (!openDropdowns_.empty()) {
            Dropdown* top = openDropdowns_.back().get();
            top->Hide();
            // The extra 1 keeps 0 free to mean no press yet, even in frame 0. A press in frame 41
            // stores 42, and ConsumeBack matches it only during frame 41.
            backUsedFrame_ = Engine::Current().time().frameCount + 1;
        } else if (dynamic_cast<InputField*>(focus_.get())) {
            backUsedFrame_ = Engine::Current().time().frameCount + 1;  // the field cancels its edit
        }
    }
    Dispatch();
}

bool UiSystem::ConsumeBack() {
    return backUsedFrame_ == Engine::Current().time().frameCount + 1;
}

// Removing first and then appending puts a reopened dropdown last, which makes it the one a back
// press closes first.
void UiSystem::SetOpenDropdown(Dropdown* dropdown, bool open) {
    std::erase_if(openDropdowns_, [&](const Ref<Dropdown>& d) { return !d || d.get() == dropdown; });
    if (open && dropdown) openDropdowns_.push_back(Ref<Dropdown>(dropdown));
}

Canvas* UiSystem::TopCanvas() {
    Canvas* top = nullptr;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;
        if (!top || c->sortOrder > top->sortOrder ||
            (c->sortOrder == top->sortOrder && c->creationOrder() > top->creationOrder()))
            top = c;
    }
    return top;
}

// The result points into a vector, so it is stale once a pointer is added or removed. Look it up
// again after calling a handler.
UiSystem::PointerState* UiSystem::FindPointer(int id) {
    for (PointerState& s : pointers_) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

void UiSystem::Dispatch() {
    InputService& input = InputService::Get();
    const auto& events = input.pointerEventsThisFrame();
    if (events.empty() && input.scrollThisFrame() == 0.0f) return;
    // Objects may have moved since the last layout, so the first raycast of this batch must not
    // reuse it.
    layoutDirty_ = true;
    // Handlers may create or destroy objects: copy the events first.
    std::vector<PointerEvent> copy(events.begin(), events.end());
    for (const PointerEvent& e : copy) {
        switch (e.type) {
            case PointerEventType::Down:
                PointerDown(e.id, e.position);
                break;
            case PointerEventType::Move:
                PointerMove(e.id, e.position);
                break;
            case PointerEventType::Up:
                PointerUp(e.id, e.position);
                break;
        }
    }
    if (float wheel = input.scrollThisFrame(); wheel != 0.0f) {
        glm::vec2 p = input.mousePosition();
        if (PointerTarget* t = FindHandler(RaycastFresh(p), PointerTarget::kScroll)) {
            PointerEventData d;
            d.pointerId = kMousePointerId;
            d.position = p;
            d.scroll = wheel;
            t->OnScroll(d);
            layoutDirty_ = true;
        }
    }
}

void UiSystem::PointerDown(int id, glm::vec2 p) {
    // A repeated press of a held id is dropped, keeping the original targets and start position.
    if (FindPointer(id)) return;
    GameObject* hit = RaycastFresh(p);
    PointerState s;
    s.id = id;
    s.pressPosition = s.position = p;
    // Any hit counts, even without a handler, so pressing a bare panel also captures the pointer.
    s.overUi = hit != nullptr;
    PointerTarget* press = FindHandler(hit, PointerTarget::kDown | PointerTarget::kClick);
    PointerTarget* drag = FindHandler(hit, PointerTarget::kDrag);
    s.press = press;
    s.drag = drag;
    s.eligibleForClick = press != nullptr;
    // Recorded before any handler runs, so a handler asking IsPointerCaptured already gets the
    // right answer.
    pointers_.push_back(s);

    // Pressing anything but the focused field ends its edit.
    if (focus_ && focus_.get() != static_cast<Selectable*>(dynamic_cast<Selectable*>(press)))
        ClearFocus(false);
    PointerEventData d;
    d.pointerId = id;
    d.position = d.pressPosition = p;
    // The press handler may destroy the drag target; the Ref is read again afterwards instead of
    // using the raw pointer.
    Ref<PointerTarget> dragRef(drag);
    if (press) press->OnPointerDown(d);
    // The drag handler hears of a press it may turn into a drag (a list stops its inertia).
    if (drag = dragRef.get(); drag && drag != press && (drag->handledEvents() & PointerTarget::kDown))
        drag->OnPointerDown(d);
    layoutDirty_ = true;
}

void UiSystem::PointerMove(int id, glm::vec2 p) {
    PointerState* s = FindPointer(id);
    if (!s) return;
    PointerEventData d;
    d.pointerId = id;
    d.position = p;
    d.delta = p - s->position;
    d.pressPosition = s->pressPosition;
    s->position = p;
    // Grows with screen height but never drops below the base: with the default 10, a 2160-pixel
    // screen needs 20 and a 720-pixel one still 10.
    float threshold = dragThresholdPixels * std::max(1.0f, screenSize_.y / 1080.0f);
    if (!s->dragging && s->drag && glm::distance(p, s->pressPosition) >= threshold) {
        s->dragging = true;
        d.dragging = true;
        Ref<PointerTarget> pressRef = s->press;
        Ref<PointerTarget> dragRef = s->drag;
        // A drag owned by someone else cancels the press: a scrolled list does not click its button.
        if (pressRef && pressRef != dragRef) {
            // Cleared before the call so that the release in PointerUp does not send this target a
            // second OnPointerUp.
            s->press.Reset();
            s->eligibleForClick = false;
            pressRef->OnPointerUp(d);
        }
        if (dragRef) dragRef->OnBeginDrag(d);
        // The handlers above may have changed pointers_, which leaves s dangling.
        s = FindPointer(id);
        if (!s) return;
    }
    // The move that starts a drag also delivers its first OnDrag, with only that move's delta.
    // Pressed at x = 100 and moved to 106, then 112, the drag starts on the second move with a
    // delta of 6, not 12.
    if (s->dragging) {
        d.dragging = true;
        if (PointerTarget* drag = s->drag.get()) drag->OnDrag(d);
    }
    layoutDirty_ = true;
}

void UiSystem::PointerUp(int id, glm::vec2 p) {
    PointerState* found = FindPointer(id);
    if (!found) return;
    // Delivers the last stretch of movement first, so a release far from the press can still start
    // a drag and cancel the click.
    if (found->position != p) PointerMove(id, p);
    found = FindPointer(id);
    if (!found) return;
    // Copied and removed before the handlers run, so they see the pointer as released and may
    // press the same id again.
    PointerState s = *found;
    std::erase_if(pointers_, [&](const PointerState& x) { return x.id == id; });

    PointerEventData d;
    d.pointerId = id;
    d.position = p;
    d.pressPosition = s.pressPosition;
    d.dragging = s.dragging;
    if (PointerTarget* press = s.press.get()) press->OnPointerUp(d);
    if (PointerTarget* drag = s.drag.get();
        drag && drag != s.press.get() && (drag->handledEvents() & PointerTarget::kUp)) {
        drag->OnPointerUp(d);
    }
    // The raycast comes after OnPointerUp, which may have moved or hidden things. A target that
    // takes only presses gets no click, and one that owns both press and drag stays eligible after
    // dragging.
    if (s.eligibleForClick && s.press) {
        layoutDirty_ = true;
        PointerTarget* now = FindHandler(RaycastFresh(p), PointerTarget::kDown | PointerTarget::kClick);
        if (now && now == s.press.get() && (now->handledEvents() & PointerTarget::kClick))
            now->OnPointerClick(d);
    }
    if (s.dragging) {
        if (PointerTarget* drag = s.drag.get()) drag->OnEndDrag(d);
    }
    layoutDirty_ = true;
}

// Returns the first reason the click cannot land, and otherwise sends it through the same press
// and release path as a real pointer, so handlers and focus behave alike.
std::string UiSystem::ClickObject(GameObject& object) {
    const std::string name = "'" + object.name() + "'";
    if (!object.activeInHierarchy()) return name + " is inactive";
    RunLayout();
    auto* rt = object.GetComponent<RectTransform>();
    // A stamp from an older pass means Visit did not reach the object this time.
    if (!rt || rt->layoutPass() != layoutPass_) return name + " is not on an active canvas";
    PointerTarget* target = FindHandler(&object, PointerTarget::kDown | PointerTarget::kClick);
    if (!target) return name + " does not take clicks";
    if (auto* sel = dynamic_cast<Selectable*>(target); sel && !sel->IsInteractable())
        return name + " is not interactable";
    glm::vec2 c = rt->screenCenter();
    if (c.x < 0.0f || c.y < 0.0f || c.x > screenSize_.x || c.y > screenSize_.y)
        return name + " is off screen";
    GameObject* hit = RaycastNodes(c);
    if (!hit) return name + " has no raycast target at its centre";
    // Compares handlers, not objects, so a label lying on top of its own button does not count as
    // covering it.
    if (FindHandler(hit, PointerTarget::kDown | PointerTarget::kClick) != target) {
        return name + " is covered by '" + hit->name() + "'";
    }
    // Fresh each time: a click must never merge with a pointer already held.
    std::erase_if(pointers_, [](const PointerState& s) { return s.id == kConsolePointerId; });
    PointerDown(kConsolePointerId, c);
    PointerUp(kConsolePointerId, c);
    return "";
}

// ---------------------------------------------------------------- focus

void UiSystem::SetFocus(Selectable* s) {
    // Focusing the same control again is a no-op, so an edit in progress is not restarted.
    if (s && focus_.get() == s) return;
    // The old field hears of its loss before the new one gains focus, and the keyboard hook gets
    // false before true.
    ClearFocus(false);
    if (!s) return;
    focus_ = Ref<Selectable>(s);
    if (auto* field = dynamic_cast<InputField*>(s)) field->OnFocusGained();
    if (textInputHook_) textInputHook_(true);
}

Selectable* UiSystem::focused() const {
    return focus_.get();
}

void UiSystem::ClearFocus(bool cancelled) {
    Selectable* s = focus_.get();
    // Reset before the callbacks, so a field that calls ClearFocus again from OnFocusLost finds
    // nothing focused and the recursion stops.
    focus_.Reset();
    if (!s) return;
    if (auto* field = dynamic_cast<InputField*>(s)) field->OnFocusLost(cancelled);
    if (textInputHook_) textInputHook_(false);
}

}  // namespace tv::ui
