#include "menus/CoachMark.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

namespace {

using platform::Rect;
using platform::Vec2;

// How far the arrow reaches into the element, how far it stands out of the bubble, and the room
// kept between the bubble and the screen's edges or what it keeps clear of (canvas units).
constexpr float kReach = 40, kArrowLength = 115, kArrowWidth = 120, kGap = 12, kMargin = 20;

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

float top(const Rect& r) { return r.y + r.h; }

// A screen rectangle (pixels, y down) in the canvas units of `frame`'s own rectangle (y up).
Rect inCanvasOf(const platform::RectTransform& frame, const Rect& screen) {
    const Rect fs = frame.screenRect(), fc = frame.canvasRect();
    const float k = fs.w > 0 ? fc.w / fs.w : 1;
    return {fc.x + (screen.x - fs.x) * k, fc.y + (fs.y + fs.h - (screen.y + screen.h)) * k, screen.w * k,
            screen.h * k};
}

bool shown(const platform::SceneObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

platform::SceneObject* CoachMark::target() const {
    for (platform::SceneObject* t : targets)
        if (shown(t) && t->get<platform::RectTransform>() &&
            t->get<platform::RectTransform>()->screenRect().w > 0)
            return t;
    return nullptr;
}

platform::Rect CoachMark::targetRect() const {
    platform::SceneObject* t = target();
    if (!t) return {};
    const Rect own = t->get<platform::RectTransform>()->screenRect();
    if (!byChildren) return own;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (std::size_t i = 0; i < t->childCount(); ++i) {
        platform::SceneObject* c = t->child(i);
        auto* r = shown(c) ? c->get<platform::RectTransform>() : nullptr;
        if (!r) continue;
        const Rect cr = r->screenRect();
        x0 = any ? std::min(x0, cr.x) : cr.x;
        y0 = any ? std::min(y0, cr.y) : cr.y;
        x1 = any ? std::max(x1, cr.x + cr.w) : cr.x + cr.w;
        y1 = any ? std::max(y1, cr.y + cr.h) : cr.y + cr.h;
        any = true;
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : own;
}

void CoachMark::onEnable() { place(); }

// Only the screen's size is compared each frame: asking for rectangles would lay the interface
// out again in every frame.
void CoachMark::update() {
    const platform::Engine* e = engine();
    if (!e || (e->screenWidth() == screenFor_.x && e->screenHeight() == screenFor_.y)) return;
    place();
}

void CoachMark::place() {
    auto* self = object()->get<platform::RectTransform>();
    auto* frame = object()->parent() ? object()->parent()->get<platform::RectTransform>() : nullptr;
    platform::SceneObject* t = target();
    if (!self || !frame || !t) return;
    auto* line = arrow ? arrow->get<platform::RectTransform>() : nullptr;
    auto* label = arrow ? arrow->get<platform::Label>() : nullptr;
    if (label && !keptText_) {
        downwardArrow_ = label->text();
        keptText_ = true;
    }
    const Rect pointedAt = targetRect();
    if (const platform::Engine* e = engine()) screenFor_ = {e->screenWidth(), e->screenHeight()};
    const Rect screen = frame->canvasRect();
    const Rect element = inCanvasOf(*frame, pointedAt);
    auto rectsOf = [&](const std::vector<platform::SceneObject*>& objects) {
        std::vector<Rect> out;
        for (platform::SceneObject* o : objects)
            if (shown(o))
                if (auto* r = o->get<platform::RectTransform>())
                    out.push_back(inCanvasOf(*frame, r->screenRect()));
        return out;
    };
    const std::vector<Rect> clear = rectsOf(keepClear), aside = rectsOf(avoid);
    const Vec2 size = self->sizeDelta();

    // Across: the arrow at its point of the element and the bubble centred on it; or, to keep out of
    // the way of what it avoids, beside that, the arrow then as near its point as the bubble allows.
    const float point = element.x + std::clamp(along, 0.f, 1.f) * element.w;
    const float lowest = screen.x + kMargin,
                highest = std::max(lowest, screen.x + screen.w - kMargin - size.x);
    std::vector<float> lefts{point - size.x / 2};
    for (const Rect& c : aside) {
        lefts.push_back(c.x - kGap - size.x);
        lefts.push_back(c.x + c.w + kGap);
    }
    for (float& l : lefts) l = std::clamp(l, lowest, highest);
    const float centred = lefts.front();
    std::stable_sort(lefts.begin(), lefts.end(),
                     [centred](float a, float b) { return std::abs(a - centred) < std::abs(b - centred); });
    auto arrowX = [&](float left) {
        return std::clamp(point, left + kArrowWidth / 2, left + size.x - kArrowWidth / 2);
    };
    auto lands = [&](float left) {
        return arrowX(left) >= element.x && arrowX(left) <= element.x + element.w;
    };
    auto onScreen = [&](float bottom) {
        return bottom >= screen.y + kMargin && bottom + size.y <= top(screen) - kMargin;
    };
    auto free = [&](const std::vector<Rect>& rects, float left, float bottom) {
        const Rect bubble{left, bottom, size.x, size.y};
        return std::none_of(rects.begin(), rects.end(), [&](const Rect& c) { return overlaps(bubble, c); });
    };
    // The first left, nearest the centred one, where the bubble lands its arrow and is clear.
    auto leftFor = [&](float bottom, bool checkClear) -> std::optional<float> {
        for (float l : lefts)
            if (lands(l) && free(aside, l, bottom) && (!checkClear || free(clear, l, bottom))) return l;
        return std::nullopt;
    };
    enum class Way { Down, Up, Past } way = Way::Down;
    float bottom = top(element) - kReach + kArrowLength;  // above, the arrow pointing down into it
    std::optional<float> left = onScreen(bottom) ? leftFor(bottom, true) : std::nullopt;
    if (!left) {
        const float below = element.y + kReach - kArrowLength - size.y;  // below, pointing up into it
        if (onScreen(below) && (left = leftFor(below, true))) {
            way = Way::Up;
            bottom = below;
        }
    }
    if (!left) {
        // Above everything it keeps clear of, the arrow reaching down past them.
        way = Way::Past;
        float over = top(element);
        for (const Rect& c : clear) over = std::max(over, top(c));
        bottom = std::min(over + kGap, top(screen) - kMargin - size.y);
        left = leftFor(bottom, false);
        if (!left) left = centred;
    }
    const float arrowAt = (arrowX(*left) - *left) / size.x;
    self->setAnchors({0, 0}, {0, 0});
    self->setPivot({0, 0});
    self->setAnchoredPosition({*left - screen.x, bottom - screen.y});
    if (!line) return;
    if (way == Way::Up) {
        line->setAnchors({arrowAt, 1}, {arrowAt, 1});
        line->setPivot({0.5f, 0});
        line->setAnchoredPosition({0, 5});
        line->setSizeDelta({kArrowWidth, kArrowLength - 5});
    } else {
        // Down from the bubble's lower edge to kReach inside the element.
        line->setAnchors({arrowAt, 0}, {arrowAt, 0});
        line->setPivot({0.5f, 1});
        line->setAnchoredPosition({0, -5});
        line->setSizeDelta({kArrowWidth, std::max(kArrowLength - 5, bottom - 5 - (top(element) - kReach))});
    }
    if (label) {
        label->setText(way == Way::Up && !upwardArrow.empty() ? upwardArrow : downwardArrow_);
        label->setAlignment(way == Way::Up     ? platform::TextAlignment::UpperCenter
                            : way == Way::Past ? platform::TextAlignment::LowerCenter
                                               : platform::TextAlignment::MiddleCenter);
    }
}

void CoachMark::references(platform::RefVisitor& v) {
    v.refs("targets", targets);
    v.refs("keepClear", keepClear);
    v.refs("avoid", avoid);
    v.ref("arrow", arrow);
    v.value("along", along);
    v.value("byChildren", byChildren);
}

}  // namespace game
