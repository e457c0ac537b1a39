// What a component is: ComponentCast and the lookups built on it answer as
// dynamic_cast does, the first time and every time after, for every class shape.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace {

class Shape : public Component {
    COMPONENT(Shape)
};
class Circle : public Shape {
    COMPONENT(Circle)
public:
    float radius = 1;
};
class Ring final : public Circle {
    COMPONENT(Ring)
};
class Label : public Component {
    COMPONENT(Label)
};

// An interface a component may also have.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual int Click() = 0;
};
class Knob : public Component, public Clickable {
    COMPONENT(Knob)
public:
    int Click() override { return 7; }
};
// The interface first, so the component part does not sit at the object's start.
class Lever : public Clickable, public Circle {
    COMPONENT(Lever)
public:
    int Click() override { return 9; }
};

// Two component parts in one object, and a base (Shape) reached twice.
class LeftPart : public Shape {
    COMPONENT(LeftPart)
};
class RightPart : public Shape {
    COMPONENT(RightPart)
};
class Twin : public LeftPart, public RightPart {};

// Virtual bases: where they sit depends on the complete object, and while a
// base is built its own view of them is not the one a complete object of it has.
class VirtualKnob : public virtual Component, public virtual Clickable {
public:
    VirtualKnob() { seenWhileBuilt = ComponentCast<Clickable>(static_cast<Component*>(this)); }
    const char* TypeName() const override { return "VirtualKnob"; }
    std::unique_ptr<Component> Clone() const override { return nullptr; }
    int Click() override { return 3; }
    Clickable* seenWhileBuilt = nullptr;
};
class VirtualOther : public virtual Component {
public:
    const char* TypeName() const override { return "VirtualOther"; }
    std::unique_ptr<Component> Clone() const override { return nullptr; }
    double pad[3] = {};
};
class VirtualBoth : public VirtualOther, public VirtualKnob {
public:
    const char* TypeName() const override { return "VirtualBoth"; }
    std::unique_ptr<Component> Clone() const override { return nullptr; }
    int extra = 0;
};

template <class T>
void expectLikeDynamicCast(Component* c, const char* what) {
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << what << " round " << round;
        const Component* k = c;
        EXPECT_EQ(ComponentCast<const T>(k), dynamic_cast<const T*>(k)) << what << " round " << round;
    }
}

template <class... T>
void expectAllLikeDynamicCast(Component* c, const char* what) {
    (expectLikeDynamicCast<T>(c, what), ...);
}

TEST(ComponentCast, AnswersAsDynamicCastForEveryClassShape) {
    Shape shape;
    Circle circle;
    Ring ring;
    Label label;
    Knob knob;
    Lever lever;
    Twin twin;
    VirtualKnob vknob;
    VirtualBoth vboth;
    struct Case {
        Component* c;
        const char* what;
    };
    // Each object seen through every component part it has; mixed so one kind
    // is met again after others have filled their slots.
    const std::vector<Case> cases = {
        {&ring, "ring"},
        {&shape, "shape"},
        {&circle, "circle"},
        {&label, "label"},
        {&knob, "knob"},
        {&lever, "lever"},
        {static_cast<LeftPart*>(&twin), "twin, left part"},
        {static_cast<RightPart*>(&twin), "twin, right part"},
        {&vknob, "virtual knob"},
        {&vboth, "virtual both"},
        {&ring, "ring again"},
        {static_cast<RightPart*>(&twin), "twin, right part again"},
        {&vknob, "virtual knob again"},
    };
    for (const auto& k : cases)
        expectAllLikeDynamicCast<Component, Shape, Circle, Ring, Label, Clickable, Knob, Lever, LeftPart, RightPart, Twin,
                                 VirtualKnob, VirtualOther, VirtualBoth>(k.c, k.what);

    // The answers themselves, so the rule above is not compared with itself only.
    EXPECT_EQ(ComponentCast<Circle>(static_cast<Component*>(&ring)), &ring);
    EXPECT_EQ(ComponentCast<Ring>(static_cast<Component*>(&circle)), nullptr);
    EXPECT_EQ(ComponentCast<Label>(static_cast<Component*>(&ring)), nullptr);
    EXPECT_EQ(ComponentCast<Clickable>(static_cast<Component*>(&knob))->Click(), 7);
    EXPECT_EQ(ComponentCast<Clickable>(static_cast<Component*>(&lever))->Click(), 9);
    EXPECT_EQ(ComponentCast<Lever>(static_cast<Clickable*>(&lever)), &lever);
    EXPECT_EQ(ComponentCast<Knob>(static_cast<Clickable*>(&lever)), nullptr);
    EXPECT_EQ(ComponentCast<Twin>(static_cast<Component*>(static_cast<RightPart*>(&twin))), &twin);
    // Shape twice in a twin: from one part it is that part's, across it is ambiguous.
    EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(static_cast<RightPart*>(&twin))),
              static_cast<Shape*>(static_cast<RightPart*>(&twin)));
    EXPECT_EQ(ComponentCast<Shape>(static_cast<Clickable*>(&lever)), static_cast<Shape*>(&lever));
    EXPECT_EQ(ComponentCast<Clickable>(static_cast<Component*>(&vboth))->Click(), 3);
    EXPECT_EQ(vknob.seenWhileBuilt, static_cast<Clickable*>(&vknob));
    EXPECT_EQ(vboth.seenWhileBuilt, static_cast<Clickable*>(&vboth));
    EXPECT_EQ(ComponentCast<Circle>(static_cast<Component*>(nullptr)), nullptr);
}

// Many kinds met by one lookup: more than a table holds still answer right.
template <int N>
class Numbered : public Component {
    COMPONENT(Numbered)
};
template <int From, int... N>
void addNumbered(std::vector<std::unique_ptr<Component>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Numbered<From + N>>()), ...);
}

TEST(ComponentCast, MoreKindsThanSlotsStillAnswerRight) {
    std::vector<std::unique_ptr<Component>> all;
    addNumbered<0>(all, std::make_integer_sequence<int, 100>());
    addNumbered<100>(all, std::make_integer_sequence<int, 100>());
    addNumbered<200>(all, std::make_integer_sequence<int, 100>());
    ASSERT_EQ(all.size(), 300u);
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(ComponentCast<Numbered<0>>(all[i].get()), i == 0 ? all[i].get() : nullptr) << i;
            EXPECT_EQ(ComponentCast<Numbered<299>>(all[i].get()), i == 299 ? all[i].get() : nullptr) << i;
            EXPECT_EQ(ComponentCast<Label>(all[i].get()), nullptr) << i;
        }
}

TEST(ComponentCast, EntityLookupsFindTheFirstLiveMatch) {
    Scene scene;
    Entity* e = scene.CreateEntity("E");
    Entity* child = scene.CreateEntity("Child", e);
    Entity* hidden = scene.CreateEntity("Hidden", e);
    hidden->SetActive(false);
    scene.Start();

    auto* label = e->AddComponent<Label>();
    auto* circle = e->AddComponent<Circle>();
    auto* knob = e->AddComponent<Knob>();
    auto* ring = child->AddComponent<Ring>();
    auto* hiddenCircle = hidden->AddComponent<Circle>();

    EXPECT_EQ(e->GetComponent<Label>(), label);
    EXPECT_EQ(e->GetComponent<Shape>(), circle);   // base class
    EXPECT_EQ(e->GetComponent<Circle>(), circle);  // exact class
    EXPECT_EQ(e->GetComponent<Ring>(), nullptr);   // derived class, not here
    EXPECT_EQ(child->GetComponent<Ring>(), ring);
    EXPECT_EQ(child->GetComponent<Circle>(), ring);
    EXPECT_EQ(e->GetComponent<Clickable>(), static_cast<Clickable*>(knob));  // the second base
    EXPECT_EQ(e->GetComponent<Knob>(), knob);
    EXPECT_EQ(label->GetComponent<Knob>(), knob);
    EXPECT_EQ(e->GetComponent<Lever>(), nullptr);
    EXPECT_EQ(e->GetComponentInChildren<Ring>(), ring);

    std::vector<Circle*> circles;
    e->GetComponentsInChildren(circles);
    EXPECT_EQ(circles, (std::vector<Circle*>{circle, ring}));
    circles.clear();
    e->GetComponentsInChildren(circles, true);
    EXPECT_EQ(circles, (std::vector<Circle*>{circle, ring, hiddenCircle}));

    // Removed ones are skipped at once, before the end of the frame frees them.
    scene.Destroy(circle);
    EXPECT_EQ(e->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(e->GetComponent<Circle>(), nullptr);
    circles.clear();
    e->GetComponentsInChildren(circles);
    EXPECT_EQ(circles, (std::vector<Circle*>{ring}));
    EXPECT_EQ(scene.FindComponent<Circle>(false), ring);
    scene.Frame(0.02f);
    EXPECT_EQ(e->GetComponent<Circle>(), nullptr);

    // A kind added after it was looked up for and not found.
    EXPECT_EQ(e->GetComponent<Lever>(), nullptr);
    auto* lever = e->AddComponent<Lever>();
    EXPECT_EQ(e->GetComponent<Lever>(), lever);
    EXPECT_EQ(e->GetComponent<Shape>(), lever);
    EXPECT_EQ(e->GetComponent<Clickable>(), static_cast<Clickable*>(knob));  // the earlier one still first
    scene.Destroy(knob);
    EXPECT_EQ(e->GetComponent<Clickable>()->Click(), 9);
    EXPECT_EQ(scene.FindComponent<Ring>(), ring);
    EXPECT_EQ(scene.FindComponent<Knob>(), nullptr);
}

}  // namespace
