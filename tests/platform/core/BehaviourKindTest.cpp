// get<T>() finds a behaviour by what it is: by its own class, by a class it derives from (through
// BehaviourOf or plainly), and never one of another class that happens to sit beside it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"

using namespace platform;

namespace {

class Plain : public BehaviourOf<Plain> {};
// An intermediate base made with BehaviourOf, and one below it.
class Base : public BehaviourOf<Base> {};
class Derived : public BehaviourOf<Derived, Base> {};
// Derives from a BehaviourOf class without one of its own: it shares Base's kind.
class Loose : public Base {};
// An intermediate base that is not made with BehaviourOf.
class Shape : public Behaviour {};
class Circle : public BehaviourOf<Circle, Shape> {};
// An intermediate base that is not made with BehaviourOf but names its own kind, as the UI's
// graphics and controls do.
class Control : public Behaviour {
   public:
    bool isKind(const void* kind) const override {
        return kind == kindOf<Control>() || Behaviour::isKind(kind);
    }
    using KindOfClass = Control;
};
class Switch : public BehaviourOf<Switch, Control> {};
// A second interface beside Behaviour.
struct Named {
    virtual ~Named() = default;
    virtual std::string label() const { return "named"; }
};
class Tagged : public BehaviourOf<Tagged>, public Named {};

struct Found {
    bool plain, base, derived, loose, shape, circle, named, tagged, control = false, toggle = false;
};

template <class T>
Found lookUp() {
    Scene scene("kinds");
    SceneObject* o = scene.create("o");
    o->add<T>();
    return {o->get<Plain>() != nullptr, o->get<Base>() != nullptr,   o->get<Derived>() != nullptr,
            o->get<Loose>() != nullptr, o->get<Shape>() != nullptr,  o->get<Circle>() != nullptr,
            o->get<Named>() != nullptr, o->get<Tagged>() != nullptr, o->get<Control>() != nullptr,
            o->get<Switch>() != nullptr};
}

void expectFound(const Found& got, const Found& want) {
    EXPECT_EQ(got.plain, want.plain) << "Plain";
    EXPECT_EQ(got.base, want.base) << "Base";
    EXPECT_EQ(got.derived, want.derived) << "Derived";
    EXPECT_EQ(got.loose, want.loose) << "Loose";
    EXPECT_EQ(got.shape, want.shape) << "Shape";
    EXPECT_EQ(got.circle, want.circle) << "Circle";
    EXPECT_EQ(got.named, want.named) << "Named";
    EXPECT_EQ(got.tagged, want.tagged) << "Tagged";
    EXPECT_EQ(got.control, want.control) << "Control";
    EXPECT_EQ(got.toggle, want.toggle) << "Switch";
}

}  // namespace

TEST(BehaviourKind, GetFindsABehaviourByItsClassAndTheClassesItDerivesFrom) {
    struct Case {
        const char* what;
        Found (*look)();
        Found want;
    };
    const Case cases[] = {
        {"plain", lookUp<Plain>, {true, false, false, false, false, false, false, false}},
        {"base", lookUp<Base>, {false, true, false, false, false, false, false, false}},
        {"derived through BehaviourOf",
         lookUp<Derived>,
         {false, true, true, false, false, false, false, false}},
        {"derived plainly", lookUp<Loose>, {false, true, false, true, false, false, false, false}},
        {"below a plain base", lookUp<Circle>, {false, false, false, false, true, true, false, false}},
        {"with a second interface", lookUp<Tagged>, {false, false, false, false, false, false, true, true}},
        {"below a base with its own kind",
         lookUp<Switch>,
         {false, false, false, false, false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectFound(c.look(), c.want);
    }
}

TEST(BehaviourKind, GetReturnsTheBehaviourItselfAtItsOwnAddress) {
    Scene scene("kinds");
    SceneObject* o = scene.create("o");
    o->add<Plain>();
    Tagged* tagged = o->add<Tagged>();
    // Named sits at another offset inside Tagged: the lookup must adjust the pointer, not reuse it.
    EXPECT_EQ(o->get<Tagged>(), tagged);
    EXPECT_EQ(o->get<Named>(), static_cast<Named*>(tagged));
    EXPECT_EQ(o->get<Named>()->label(), "named");
    const std::vector<Base*> bases = [&] {
        o->add<Derived>();
        o->add<Loose>();
        return o->getAllInChildren<Base>();
    }();
    ASSERT_EQ(bases.size(), 2u);
    EXPECT_NE(dynamic_cast<Derived*>(bases[0]), nullptr);
    EXPECT_NE(dynamic_cast<Loose*>(bases[1]), nullptr);
}
