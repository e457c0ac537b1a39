// The frame's passes: which components they visit, and in what order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {
using Lines = std::vector<std::string>;

// Has a per-frame step; can switch another entity on or off from it.
class Stepper : public Component {
    COMPONENT(Stepper)
public:
    std::string label;
    Lines* log = nullptr;
    // Switched on every Update, right after the label is logged, so a log line always comes before
    // the effect of its own switch.
    Entity* toggle = nullptr;
    bool toggleTo = true;
    void Update() override {
        log->push_back(label);
        if (toggle) toggle->SetActive(toggleTo);
    }
};

// Overrides only the fixed step, so it belongs in the fixed list and not in the update list.
class Physical : public Component {
    COMPONENT(Physical)
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Neither step: costs the frame nothing.
class Quiet : public Component {
    COMPONENT(Quiet)
};

// Inherits its step from a class between it and Component.
class InheritedStep : public Stepper {
    COMPONENT(InheritedStep)
};

// The entity gets the label as its name too. The log has to be set before the next frame, since
// Update writes through it unchecked.
Stepper* stepper(Scene& s, const std::string& label, Lines& log, Entity* parent = nullptr) {
    auto* c = s.CreateEntity(label, parent)->AddComponent<Stepper>();
    c->label = label;
    c->log = &log;
    return c;
}
}  // namespace

// The components are bare objects without entity or scene, so the answer can only come from which
// methods their types override.
TEST(EngineFrame, HooksAreKnownFromTheType) {
    EXPECT_EQ(Quiet().Hooks(), 0u);
    EXPECT_EQ(Physical().Hooks() & kHookStart, 0u);
    EXPECT_EQ(Stepper().Hooks(), unsigned(kHookUpdate));
    EXPECT_EQ(Physical().Hooks(), unsigned(kHookFixedUpdate));
    // The override sits in the base class, and an inherited step must count like an own one.
    EXPECT_EQ(InheritedStep().Hooks(), unsigned(kHookUpdate));
}

TEST(EngineFrame, OnlyActiveComponentsWithAStepAreListed) {
    Scene s;
    Lines log;
    for (int i = 0; i < 50; ++i) s.CreateEntity("q")->AddComponent<Quiet>();
    stepper(s, "a", log);
    Stepper* b = stepper(s, "b", log);
    Entity* tmpl = s.CreateTemplate("t");
    // Its log stays null, so a template's Update that ran by mistake would crash in the frame
    // below.
    tmpl->AddComponent<Stepper>();
    s.CreateEntity("p")->AddComponent<Physical>();
    s.Frame(1 / 60.f);
    // Just a and b: the fifty quiet ones, the template and the physical one have no place in this
    // list.
    EXPECT_EQ(s.updateListSize(), 2u);
    EXPECT_EQ(s.fixedUpdateListSize(), 1u);
    b->entity->SetActive(false);
    // Switching off takes effect at once, without a frame in between.
    EXPECT_EQ(s.updateListSize(), 1u);
    b->enabled = false;  // switched off but active: listed, not called
    b->entity->SetActive(true);
    EXPECT_EQ(s.updateListSize(), 2u);
    log.clear();
    s.Frame(1 / 60.f);
    EXPECT_EQ(log, Lines{"a"});
    s.Destroy(b->entity);
    s.Frame(1 / 60.f);
    EXPECT_EQ(s.updateListSize(), 1u);
}

TEST(EngineFrame, ReactivatedComponentsKeepCreationOrder) {
    Scene s;
    Lines log;
    Stepper* a = stepper(s, "a", log);
    stepper(s, "b", log);
    stepper(s, "c", log);
    s.Frame(1 / 60.f);
    // Off and on again must put a back in front of b and c, not at the end of the list.
    a->entity->SetActive(false);
    a->entity->SetActive(true);
    log.clear();
    s.Frame(1 / 60.f);
    EXPECT_EQ(log, (Lines{"a", "b", "c"}));
}

TEST(EngineFrame, ChangesDuringThePassActAsInAWalkInCreationOrder) {
    struct Case {
        int toggler;  // which of a..d switches which
        int target;
        bool to;
        Lines frame;  // the frame in which the switch happens
    };
    const Case cases[] = {
        {0, 2, false, {"a", "b", "d"}},       // a later one switched off is skipped
        {2, 0, false, {"a", "b", "c", "d"}},  // an earlier one has had its turn
        {0, 2, true, {"a", "b", "c", "d"}},   // a later one switched on runs this frame
        {2, 1, true, {"a", "c", "d"}},        // an earlier one switched on waits
    };
    // The pass acts like one walk from a to d. In the last case b starts switched off, and c
    // switches it on when its place has already gone by, so the frame reads a, c, d.
    for (const auto& c : cases) {
        Scene s;
        Lines log;
        std::vector<Stepper*> st;
        for (const char* n : {"a", "b", "c", "d"}) st.push_back(stepper(s, n, log));
        s.Frame(1 / 60.f);
        // Cases that switch something on need it off beforehand, and this is done before the log
        // is cleared.
        if (c.to) st[c.target]->entity->SetActive(false);
        st[c.toggler]->toggle = st[c.target]->entity;
        st[c.toggler]->toggleTo = c.to;
        log.clear();
        s.Frame(1 / 60.f);
        EXPECT_EQ(log, c.frame) << c.toggler << "->" << c.target;
    }
}

TEST(EngineFrame, ChildrenOfAnInactiveParentLeaveAndRejoin) {
    Scene s;
    Lines log;
    Entity* parent = s.CreateEntity("parent");
    stepper(s, "x", log, parent);
    stepper(s, "y", log, parent);
    s.Frame(1 / 60.f);
    EXPECT_EQ(s.updateListSize(), 2u);
    // Only the parent is switched. Both children leave the list with it and return with it, though
    // nobody touches their own state.
    parent->SetActive(false);
    EXPECT_EQ(s.updateListSize(), 0u);
    parent->SetActive(true);
    EXPECT_EQ(s.updateListSize(), 2u);
}

TEST(EngineFrame, FreedComponentsLeaveTheListAndTheCountsStayFlat) {
    Scene s;
    Lines log;
    Entity* keep = s.CreateEntity("keep");
    keep->AddComponent<Quiet>();
    s.Frame(1 / 60.f);
    // The baseline that 300 rounds of creating and destroying must come back to.
    size_t entities = s.entityCount(), components = s.componentCount();
    for (int round = 0; round < 300; ++round) {
        Entity* e = s.CreateEntity("line", keep);
        e->AddComponent<Quiet>();
        stepper(s, "c", log, e);
        s.Frame(1 / 60.f);
        // Destroying the entity takes its child and the stepper on it along.
        s.Destroy(e);
        s.Frame(1 / 60.f);
    }
    EXPECT_EQ(s.entityCount(), entities);
    EXPECT_EQ(s.componentCount(), components);
    EXPECT_EQ(s.updateListSize(), 0u);
    EXPECT_TRUE(keep->children.empty());
    size_t seen = 0;
    // The component list may contain empty slots, so only the filled ones are counted against
    // componentCount().
    for (auto* c : s.components()) seen += c ? 1 : 0;
    EXPECT_EQ(seen, components);
}

TEST(EngineFrame, PhysicsLooksOnlyAtBoxesOfActiveEntitiesInCreationOrder) {
    Scene s;
    Entity* pooled = s.CreateEntity("pooled");
    Collider2D* a = s.CreateEntity("a")->AddComponent<Collider2D>();
    // Created between a and c but under the pooled parent, so on its return it has to land in the
    // middle of the list.
    Collider2D* b = s.CreateEntity("b", pooled)->AddComponent<Collider2D>();
    Collider2D* c = s.CreateEntity("c")->AddComponent<Collider2D>();
    pooled->SetActive(false);
    EXPECT_EQ(s.activeColliders(), (std::vector<Collider2D*>{a, c}));
    pooled->SetActive(true);
    EXPECT_EQ(s.activeColliders(), (std::vector<Collider2D*>{a, b, c}));
    b->enabled = false;  // switched off but active: still looked at, and skipped
    EXPECT_EQ(s.activeColliders().size(), 3u);
    // A destroyed collider leaves the active list at once. The full list is checked only after the
    // next frame, when b, though disabled, still counts.
    s.Destroy(a);
    EXPECT_EQ(s.activeColliders(), (std::vector<Collider2D*>{b, c}));
    s.Frame(1 / 60.f);
    EXPECT_EQ(s.colliders().size(), 2u);
}

namespace {
// Wakes another component from its own step.
class Rouser : public Component {
    COMPONENT(Rouser)
public:
    Component* target = nullptr;
    void Update() override {
        if (target) scene().Wake(target);
    }
};
}  // namespace

// A resting component stays out of the lists through activity changes; a copy
// starts awake; woken during the pass it joins as a switched-on one would.
TEST(EngineFrame, RestingComponentsWaitUntilWoken) {
    Scene s;
    Lines log;
    auto* rouser = s.CreateEntity("r")->AddComponent<Rouser>();
    Stepper* b = stepper(s, "b", log);
    Stepper* c = stepper(s, "c", log);
    s.Frame(1 / 60.f);
    s.Rest(b);
    s.Rest(c);
    EXPECT_EQ(s.updateListSize(), 1u);
    b->entity->SetActive(false);
    b->entity->SetActive(true);
    log.clear();
    s.Frame(1 / 60.f);
    EXPECT_EQ(log, Lines{});
    s.Instantiate(b->entity)->GetComponent<Stepper>()->label = "copy";
    log.clear();
    s.Frame(1 / 60.f);
    EXPECT_EQ(log, Lines{"copy"});
    rouser->target = c;  // a later one: its turn comes this frame
    log.clear();
    s.Frame(1 / 60.f);
    EXPECT_EQ(log, (Lines{"c", "copy"}));
    log.clear();
    s.Wake(b);
    s.Frame(1 / 60.f);
    EXPECT_EQ(log, (Lines{"b", "c", "copy"}));
    EXPECT_EQ(s.updateListSize(), 4u);
}
