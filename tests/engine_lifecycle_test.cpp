// Entities and the component life cycle: the two passes, templates,
// instantiation and end-of-frame destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using Lines = std::vector<std::string>;

// Writes "<event> <label>" for every life-cycle call it gets.
class Recorder : public Component {
    COMPONENT(Recorder)
public:
    std::string label;
    // May stay null, in which case put drops the line. When set, the vector must outlive the
    // component, because OnDestroy still writes to it.
    Lines* log = nullptr;
    int value = 0;
    void Awake() override { put("awake"); }
    void Start() override { put("start"); }
    void Update() override { put("update"); }
    void OnDestroy() override { put("destroy"); }

private:
    void put(const char* what) {
        if (log) log->push_back(std::string(what) + " " + label);
    }
};

// Set up before adding: on a running scene Awake runs inside AddComponent.
Recorder* addRecorder(Entity* e, const std::string& label, Lines& log) {
    auto r = std::make_unique<Recorder>();
    r->label = label;
    r->log = &log;
    // Ownership moves into the entity, so the returned pointer is a borrowed one that dangles once
    // the component is destroyed. The downcast holds because the object was made as a Recorder
    // just above.
    return static_cast<Recorder*>(e->AddComponent(std::move(r)));
}

// Compares whole lines, so counting "update h" does not pick up "update hat".
size_t count(const Lines& log, const std::string& line) { return size_t(std::count(log.begin(), log.end(), line)); }

// Index of the first line, or log.size() when absent.
size_t indexOf(const Lines& log, const std::string& line) {
    // Because absence gives log.size(), the largest possible result, a check that "start x" comes
    // before "update x" fails when the start line is missing.
    return size_t(std::find(log.begin(), log.end(), line) - log.begin());
}

bool hasRoot(const Scene& s, const std::string& name) {
    // Walks the root list itself instead of asking FindEntity, so the tests can check the two
    // views of the scene separately.
    for (auto* r : s.roots())
        if (r->name == name) return true;
    return false;
}

// Reads in Start what a component made later in the scene set up in Awake.
class Reader : public Component {
    COMPONENT(Reader)
public:
    Recorder* source = nullptr;
    // Tells three outcomes apart: -1 means Start never ran, 0 means it ran before the Writer's
    // Awake (a Recorder's value begins at 0), and 42 means the order was right.
    int seen = -1;
    // No null check: source has to be assigned before the scene starts.
    void Start() override { seen = source->value; }
};

// Needs target set before Awake, so it can be added this way only to a scene that has not started.
// On a running one, Awake would run inside AddComponent and dereference the null target before the
// caller could assign it.
class Writer : public Component {
    COMPONENT(Writer)
public:
    Recorder* target = nullptr;
    void Awake() override { target->value = 42; }
};

TEST(EngineLifecycle, EveryAwakeRunsBeforeAnyStart) {
    // Declared before the scene, as in the other tests here: locals are destroyed in reverse
    // order, and the scene's teardown still calls OnDestroy on recorders, which write to this log.
    Lines log;
    Scene scene;
    Entity* a = scene.CreateEntity("A");
    Entity* b = scene.CreateEntity("B");
    Entity* child = scene.CreateEntity("B1", b);
    addRecorder(a, "a1", log);
    addRecorder(a, "a2", log);
    addRecorder(b, "b", log);
    Recorder* deep = addRecorder(child, "b1", log);
    auto* reader = a->AddComponent<Reader>();
    // The reader sits on the first entity and its source on a nested one. If Awake and Start ran
    // back to back per component, the reader would look before the Writer had written.
    reader->source = deep;
    // Made last, so its Awake comes after the reader's place in the order.
    child->AddComponent<Writer>()->target = deep;

    scene.Start();

    // Four recorders with one awake and one start line each. Reader and Writer log nothing.
    ASSERT_EQ(log.size(), 8u);
    // rfind with position 0 can match only at the start of the string, so this is a "begins with"
    // test.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(log[i].rfind("awake", 0), 0u) << log[i];
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(log[i].rfind("start", 0), 0u) << log[i];
    for (auto* l : {"a1", "a2", "b", "b1"}) {
        EXPECT_EQ(count(log, std::string("awake ") + l), 1u);
        EXPECT_EQ(count(log, std::string("start ") + l), 1u);
    }
    EXPECT_EQ(reader->seen, 42);

    // The first frame after Start adds the update line but must not repeat either pass.
    scene.Frame(0.1f);
    EXPECT_EQ(count(log, "awake a1"), 1u);
    EXPECT_EQ(count(log, "start a1"), 1u);
    EXPECT_EQ(count(log, "update a1"), 1u);
}

TEST(EngineLifecycle, InactiveEntityWakesWhenActivated) {
    Lines log;
    Scene scene;
    Entity* hidden = scene.CreateEntity("Hidden");
    Entity* inner = scene.CreateEntity("Inner", hidden);
    addRecorder(hidden, "h", log);
    addRecorder(inner, "i", log);
    // Switched off before the scene starts, so the start pass has to skip both entities: Hidden by
    // its own flag, Inner through its parent, though its own flag was never touched.
    hidden->SetActive(false);
    scene.Start();
    scene.Frame(0.1f);
    EXPECT_TRUE(log.empty());

    hidden->SetActive(true);
    // Awake at once, Start and Update on the next frame.
    EXPECT_EQ(log, (Lines{"awake h", "awake i"}));
    scene.Frame(0.1f);
    // Compared by position instead of as a whole log, so the test does not fix how the two
    // entities' lines interleave within the frame.
    EXPECT_LT(indexOf(log, "start h"), indexOf(log, "update h"));
    EXPECT_LT(indexOf(log, "start i"), indexOf(log, "update i"));
    EXPECT_EQ(count(log, "update h"), 1u);

    // Deactivating and activating again does not repeat Awake or Start.
    hidden->SetActive(false);
    // A frame spent inactive must add no update. That is why the total below is 2: one from before
    // the switch-off and one from after the switch-on.
    scene.Frame(0.1f);
    hidden->SetActive(true);
    scene.Frame(0.1f);
    EXPECT_EQ(count(log, "awake h"), 1u);
    EXPECT_EQ(count(log, "start h"), 1u);
    EXPECT_EQ(count(log, "update h"), 2u);
}

// Adds a recorder to its own entity on its first Update.
class Spawner : public Component {
    COMPONENT(Spawner)
public:
    Lines* log = nullptr;
    // Keeps the spawner to a single late recorder; without it a further one would be added on each
    // frame.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        // Runs while the scene is stepping its components, so the component list grows during the
        // update pass. The log pointer must be set before the first Update.
        addRecorder(entity, "late", *log);
    }
};

TEST(EngineLifecycle, AddComponentOnRunningSceneWakesAtOnceAndStartsBeforeUpdate) {
    Lines log;
    Scene scene;
    Entity* e = scene.CreateEntity("E");
    // Started while the entity is still empty, so the additions below really happen on a running
    // scene.
    scene.Start();
    scene.Frame(0.1f);

    addRecorder(e, "added", log);
    EXPECT_EQ(log, (Lines{"awake added"}));
    scene.Frame(0.1f);
    EXPECT_EQ(log, (Lines{"awake added", "start added", "update added"}));

    // Added during another component's Update: no Update in that frame.
    log.clear();
    // Assigning log after AddComponent is fine for a Spawner: it has no Awake of its own and first
    // reads the pointer in Update.
    e->AddComponent<Spawner>()->log = &log;
    scene.Frame(0.1f);
    // Counts single lines because the "added" recorder from above is still alive and logs its own
    // update in the same frame.
    EXPECT_EQ(count(log, "awake late"), 1u);
    EXPECT_EQ(count(log, "update late"), 0u);
    scene.Frame(0.1f);
    EXPECT_LT(indexOf(log, "start late"), indexOf(log, "update late"));
}

TEST(EngineLifecycle, TemplatesNeverRun) {
    Lines log;
    Scene scene;
    Entity* tpl = scene.CreateTemplate("Monster");
    // An ordinary entity, made with CreateEntity. It is kept from running only by having a
    // template as its parent.
    Entity* part = scene.CreateEntity("Eye", tpl);
    addRecorder(tpl, "tpl", log);
    addRecorder(part, "part", log);
    scene.Start();
    for (int i = 0; i < 3; ++i) scene.Frame(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_FALSE(part->activeInHierarchy());
    EXPECT_EQ(scene.FindEntity("Monster"), nullptr);
    EXPECT_FALSE(hasRoot(scene, "Monster"));

    // Looking a component up in the scene finds live ones only.
    EXPECT_EQ(scene.FindComponent<Recorder>(), nullptr);
    // Control for the null result above: the same lookup succeeds once a live recorder exists, and
    // it must pass over the two older ones under the template.
    Entity* live = scene.CreateEntity("Live");
    Recorder* liveRec = addRecorder(live, "live", log);
    EXPECT_EQ(scene.FindComponent<Recorder>(), liveRec);
}

TEST(EngineLifecycle, InstantiateDeepCopiesAndWakesTheCopies) {
    Lines log;
    Scene scene;
    Entity* tpl = scene.CreateTemplate("Slime");
    tpl->tag = "Monster";
    Entity* body = scene.CreateEntity("Body", tpl);
    body->localPosition = {0, 1, 0};
    Entity* hat = scene.CreateEntity("Hat", body);
    Entity* shadow = scene.CreateEntity("Shadow", tpl);
    // Switched off on its own, to show that activeSelf is copied as it is while the root copy
    // comes out active.
    shadow->SetActive(false);
    Recorder* rootRec = addRecorder(tpl, "root", log);
    // A value that differs from the default 0, so the check on the copy proves that fields are
    // carried over and not just that a new Recorder was made.
    rootRec->value = 7;
    addRecorder(hat, "hat", log);
    tpl->AddComponent<Collider2D>()->size = {2, 3};
    scene.Start();
    EXPECT_TRUE(log.empty());

    // The position given here replaces the root's own. Children keep their local offsets, so Body
    // at local (0, 1, 0) ends up at (3, 5, 0) in the world.
    Entity* copy = scene.Instantiate(tpl, Vec3{3, 4, 0});
    ASSERT_NE(copy, tpl);
    EXPECT_EQ(copy->name, "Slime");
    EXPECT_EQ(copy->tag, "Monster");
    // The template flag must not be copied, or the new entity would stay asleep and out of the
    // root list just like its source.
    EXPECT_FALSE(copy->isTemplate);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(hasRoot(scene, "Slime"));
    EXPECT_EQ(copy->position(), (Vec3{3, 4, 0}));

    // Children keep their order as well as their number: Body is first and Shadow second.
    ASSERT_EQ(copy->children.size(), 2u);
    Entity* body2 = copy->children[0];
    EXPECT_EQ(body2->name, "Body");
    EXPECT_NE(body2, body);
    EXPECT_EQ(body2->parent, copy);
    EXPECT_EQ(body2->position(), (Vec3{3, 5, 0}));
    ASSERT_EQ(body2->children.size(), 1u);
    Entity* hat2 = body2->children[0];
    EXPECT_EQ(hat2->name, "Hat");
    EXPECT_EQ(copy->children[1]->name, "Shadow");
    EXPECT_FALSE(copy->children[1]->activeSelf);
    EXPECT_EQ(copy->Find("Body/Hat"), hat2);

    auto* rec2 = copy->GetComponent<Recorder>();
    ASSERT_NE(rec2, nullptr);
    EXPECT_NE(rec2, rootRec);
    // The back pointer has to lead to the new entity. A plain member copy would leave it at the
    // template.
    EXPECT_EQ(rec2->entity, copy);
    EXPECT_EQ(rec2->value, 7);
    EXPECT_TRUE(rec2->awoken);
    auto* box2 = copy->GetComponent<Collider2D>();
    ASSERT_NE(box2, nullptr);
    EXPECT_EQ(box2->entity, copy);
    EXPECT_FLOAT_EQ(box2->size.y, 3);
    EXPECT_EQ(hat2->GetComponent<Recorder>()->entity, hat2);

    // Awake on the copies at once; the template itself stays untouched.
    EXPECT_EQ(log, (Lines{"awake root", "awake hat"}));
    EXPECT_FALSE(rootRec->awoken);
    // Writes to the copy and then reads the template, which shows that the two do not share a
    // component.
    rec2->value = 99;
    EXPECT_EQ(rootRec->value, 7);

    scene.Frame(0.1f);
    EXPECT_EQ(count(log, "start root"), 1u);
    // The copied recorders carry the same label and log pointer as their originals, so counts of 1
    // also show that the template added no lines of its own.
    EXPECT_EQ(count(log, "update hat"), 1u);

    // A copy of a live, running entity starts its own life cycle.
    log.clear();
    Entity* parent = scene.CreateEntity("Parent");
    parent->localPosition = {10, 0, 0};
    // This overload takes a parent instead of a position and keeps the source's local position:
    // (3, 4, 0) now counts from the parent at (10, 0, 0).
    Entity* again = scene.Instantiate(copy, parent);
    EXPECT_EQ(again->parent, parent);
    EXPECT_EQ(again->localPosition, copy->localPosition);
    EXPECT_EQ(log, (Lines{"awake root", "awake hat"}));
    // The source has already started, so its started flag must be reset in the copy, or the copy
    // would never get its Start.
    EXPECT_FALSE(again->GetComponent<Recorder>()->started);
    // Takes the source's present state, 99, and not the 7 it got from the template.
    EXPECT_EQ(again->GetComponent<Recorder>()->value, 99);
}

// Shared by the tests that use Counted, so each sets it to 0 before the part it measures. It
// counts destructor runs, which shows that the objects are really deleted and not merely told so
// through OnDestroy.
int destructed = 0;
class Counted : public Component {
    COMPONENT(Counted)
public:
    ~Counted() override { ++destructed; }
};

// Destroys a target during its Update and checks it is still usable then.
class Killer : public Component {
    COMPONENT(Killer)
public:
    Entity* target = nullptr;
    bool usableAfterDestroy = false;
    void Update() override {
        if (!target) return;
        scene().Destroy(target);
        // Destroy only marks the target here: alive() turns false at once, while its name,
        // components and children must still be readable until the frame ends.
        usableAfterDestroy = target->name == "Doomed" && target->GetComponent<Recorder>() != nullptr &&
                             target->children.size() == 1 && !target->alive();
        // The entity is freed at the end of this frame, so the pointer must be dropped now. The
        // next Update then returns early instead of touching freed memory.
        target = nullptr;
    }
};

TEST(EngineLifecycle, DestroyedEntityStaysUsableUntilTheFrameEnds) {
    Lines log;
    destructed = 0;
    Scene scene;
    Entity* doomed = scene.CreateEntity("Doomed");
    Entity* kid = scene.CreateEntity("Kid", doomed);
    addRecorder(doomed, "doomed", log);
    addRecorder(kid, "kid", log);
    kid->AddComponent<Counted>();
    doomed->AddComponent<Counted>();
    scene.Start();
    scene.Frame(0.1f);
    // Leaves out the lines of the start and the first frame, so the counts below cover only what
    // follows.
    log.clear();

    // Made after the others, so it updates after the destroyed ones would have.
    Entity* k2 = scene.CreateEntity("K2");
    auto* lateKiller = k2->AddComponent<Killer>();
    lateKiller->target = doomed;
    scene.Frame(0.1f);

    EXPECT_TRUE(lateKiller->usableAfterDestroy);
    EXPECT_EQ(count(log, "destroy doomed"), 1u);
    EXPECT_EQ(count(log, "destroy kid"), 1u);
    // One Counted on the parent and one on the child: destroying an entity deletes its whole
    // subtree.
    EXPECT_EQ(destructed, 2);
    EXPECT_EQ(scene.FindEntity("Doomed"), nullptr);
    EXPECT_FALSE(hasRoot(scene, "Doomed"));
    // Goes through the raw component list too, since FindComponent could hide a dead entry that
    // the scene still holds.
    for (auto* c : scene.components()) EXPECT_EQ(dynamic_cast<Recorder*>(c), nullptr);
    EXPECT_EQ(scene.FindComponent<Recorder>(), nullptr);

    scene.Frame(0.1f);
    EXPECT_EQ(count(log, "destroy doomed"), 1u);
    EXPECT_EQ(count(log, "update doomed"), 1u);  // the frame it was destroyed in, before the kill
}

TEST(EngineLifecycle, DestroyedChildLeavesItsParent) {
    Scene scene;
    Entity* parent = scene.CreateEntity("P");
    Entity* a = scene.CreateEntity("A", parent);
    scene.CreateEntity("B", parent);
    scene.Start();
    // Called between frames, yet still deferred: the child stays in its parent's list until the
    // next frame has run.
    scene.Destroy(a);
    EXPECT_EQ(parent->children.size(), 2u);  // until the frame ends
    scene.Frame(0.1f);
    ASSERT_EQ(parent->children.size(), 1u);
    EXPECT_EQ(parent->children[0]->name, "B");
    EXPECT_EQ(parent->Find("A"), nullptr);
}

TEST(EngineLifecycle, ChildAddedToADestroyedParentGoesWithIt) {
    Lines log;
    Scene scene;
    Entity* panel = scene.CreateEntity("Panel");
    scene.Start();
    scene.Destroy(panel);
    // Someone still adds a line to the panel in the same frame.
    Entity* line = scene.CreateEntity("Line", panel);
    addRecorder(line, "line", log);
    // Starts as a living root and is moved under the doomed panel afterwards. Joining a condemned
    // parent has to condemn it just as being created there does.
    Entity* moved = scene.CreateEntity("Moved");
    addRecorder(moved, "moved", log);
    moved->SetParent(panel);
    scene.Frame(0.1f);
    EXPECT_EQ(count(log, "destroy line"), 1u);
    EXPECT_EQ(count(log, "destroy moved"), 1u);
    scene.Frame(0.1f);
    // Nothing may be left behind as an orphan: neither the late child nor the moved one may stay
    // on as a root or keep a component in the scene.
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_TRUE(scene.components().empty());
}

TEST(EngineLifecycle, DestroyWithDelay) {
    Lines log;
    Scene scene;
    Entity* e = scene.CreateEntity("Popup");
    addRecorder(e, "popup", log);
    scene.time.timeScale = 2;
    scene.Start();
    scene.Destroy(e, 1.0f);  // scaled seconds: half a second of frames
    // Each frame adds 0.125 * 2 = 0.25 scaled seconds, so three frames reach 0.75 and the fourth
    // reaches exactly 1. These fractions are exact in binary, so rounding cannot shift the frame.
    for (int i = 0; i < 3; ++i) scene.Frame(0.125f);
    EXPECT_NE(scene.FindEntity("Popup"), nullptr);
    EXPECT_EQ(count(log, "destroy popup"), 0u);
    scene.Frame(0.125f);
    EXPECT_EQ(scene.FindEntity("Popup"), nullptr);
    EXPECT_EQ(count(log, "destroy popup"), 1u);
}

TEST(EngineLifecycle, DelayedDestroyOfAGoneEntitySparesNewOnes) {
    Scene scene;
    scene.Start();
    Entity* first = scene.CreateEntity("Popup");
    scene.Destroy(first, 1.0f);
    // The immediate destroy wins and the entity is gone after the next frame, while its one-second
    // timer has yet to run out.
    scene.Destroy(first);
    scene.Frame(0.25f);
    // New entities (which may reuse the freed memory) must not be hit by the old timer.
    std::vector<Entity*> fresh;
    for (int i = 0; i < 8; ++i) fresh.push_back(scene.CreateEntity("Fresh"));
    // Six more frames bring the clock to 1.75 s, well past the old timer's 1 s.
    for (int i = 0; i < 6; ++i) scene.Frame(0.25f);
    for (auto* f : fresh) EXPECT_TRUE(f->alive());
    EXPECT_EQ(scene.roots().size(), 8u);
}

TEST(EngineLifecycle, DestroyComponentRemovesOnlyThatComponent) {
    Lines log;
    Scene scene;
    Entity* e = scene.CreateEntity("E");
    Recorder* gone = addRecorder(e, "gone", log);
    e->AddComponent<Collider2D>();
    scene.Start();
    scene.Frame(0.1f);
    log.clear();

    // Unlike an entity, a single component gets its OnDestroy inside this call, and GetComponent
    // stops finding it before any frame has run.
    scene.Destroy(gone);
    EXPECT_EQ(count(log, "destroy gone"), 1u);
    EXPECT_EQ(e->GetComponent<Recorder>(), nullptr);
    scene.Frame(0.1f);
    EXPECT_EQ(count(log, "update gone"), 0u);
    // The end of the frame must not call OnDestroy a second time.
    EXPECT_EQ(count(log, "destroy gone"), 1u);
    EXPECT_TRUE(e->alive());
    EXPECT_EQ(scene.FindEntity("E"), e);
    ASSERT_EQ(e->components.size(), 1u);
    EXPECT_NE(e->GetComponent<Collider2D>(), nullptr);
}

class Single : public Component {
    COMPONENT(Single)
public:
    static inline Single* instance = nullptr;
    // The latest instance to wake takes the pointer over from an earlier one.
    void Awake() override { instance = this; }
    ~Single() override {
        // Clears the pointer only when it is its own, so deleting an older instance does not wipe
        // out a newer one.
        if (instance == this) instance = nullptr;
    }
};

TEST(EngineLifecycle, SingletonPointerClearedWhenTheSceneGoes) {
    Lines log;
    auto scene = std::make_unique<Scene>();
    Entity* m = scene->CreateEntity("Manager");
    m->AddComponent<Single>();
    addRecorder(m, "manager", log);
    scene->Start();
    ASSERT_NE(Single::instance, nullptr);
    EXPECT_EQ(Single::instance->entity, m);
    scene->Frame(0.1f);
    // Deleting the scene without destroying its entities first must still run OnDestroy and the
    // destructors. The log is a separate local, so it can be read afterwards.
    scene.reset();
    EXPECT_EQ(Single::instance, nullptr);
    EXPECT_EQ(count(log, "destroy manager"), 1u);
}

// Tears down more of the scene from its own OnDestroy, as owners of other entities do.
class Owner : public Component {
    COMPONENT(Owner)
public:
    Entity* owned = nullptr;
    Lines* log = nullptr;
    void OnDestroy() override {
        // Condemns another entity while the scene is already carrying out destructions, so the
        // scene has to pick up new work during that step.
        if (owned) scene().Destroy(owned);
        // Also adds an entity and a component at that moment. The log pointer must be set, as it
        // is dereferenced without a check.
        Entity* e = scene().CreateEntity("Remains");
        addRecorder(e, "remains", *log);
    }
};

TEST(EngineLifecycle, OnDestroyMayDestroyAndCreateEntities) {
    Lines log;
    Scene scene;
    // The owned entity sits earlier in the scene than its owner.
    Entity* owned = scene.CreateEntity("Owned");
    addRecorder(owned, "owned", log);
    owned->AddComponent<Counted>();
    Entity* owner = scene.CreateEntity("Owner");
    auto* o = owner->AddComponent<Owner>();
    o->owned = owned;
    o->log = &log;
    scene.Start();
    // Set to 0 only after the start, right before the destruction it measures.
    destructed = 0;

    scene.Destroy(owner);
    scene.Frame(0.1f);
    // One frame is enough for both: the owned entity goes in the same frame as its owner, although
    // it stands before it in the scene.
    EXPECT_EQ(count(log, "destroy owned"), 1u);
    EXPECT_EQ(destructed, 1);
    EXPECT_EQ(scene.FindEntity("Owned"), nullptr);
    EXPECT_EQ(scene.FindEntity("Owner"), nullptr);
    ASSERT_NE(scene.FindEntity("Remains"), nullptr);
    scene.Frame(0.1f);
    // Remains was made at the end of the previous frame, so this is its first and only update so
    // far.
    EXPECT_EQ(count(log, "update remains"), 1u);
    EXPECT_EQ(count(log, "update owned"), 1u);  // only in the frame its owner went
}

}  // namespace
