#include <chrono>
#include "engine/scene.h"

#include <algorithm>

#include "engine/log.h"

namespace {
// Versions are taken from one clock for every scene: a front end that kept
// lists of one scene never takes a new scene's number for the one it saw.
uint64_t versionClock = 0;
}  // namespace

void Services::FillDefaults() {
    static NullAudio audioStandIn;
    static MemoryClipboard clipboardStandIn;
    static NullAdBridge adsStandIn;
    if (!audio) audio = &audioStandIn;
    if (!clipboard) clipboard = &clipboardStandIn;
    if (!ads) ads = &adsStandIn;
    if (!wallClock)
        wallClock = [] {
            return int64_t(std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count());
        };
}

Scene::Scene(int idx, Services* services)
    : index(idx), ownServices_(services ? nullptr : std::make_unique<Services>()),
      services_(services ? services : ownServices_.get()) {
    services_->FillDefaults();
}

Scene::~Scene() {
    // Components go before the entities they point at; each clears what it registered.
    // By index: an OnDestroy may still add to the scene.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->removed) continue;
        if (c->awoken) c->OnDestroy();
        c->removed = true;  // a later OnDestroy destroying it must not call it again
    }
    for (auto& e : entities_) e->components.clear();
    entities_.clear();
}

void Scene::BindOperation(const std::string& name, std::function<void()> fn) {
    operations[name] = std::move(fn);
}

Entity* Scene::CreateEntity(const std::string& name, Entity* parent) {
    auto e = std::make_unique<Entity>();
    e->name = name;
    e->scene = this;
    e->sceneOrder = nextOrder_++;
    e->sceneSlot = entities_.size();
    Moved();
    Entity* raw = e.get();
    entities_.push_back(std::move(e));
    if (parent) {
        raw->parent = parent;
        parent->children.push_back(raw);
    } else {
        roots_.push_back(raw);
    }
    raw->RefreshActive();
    return raw;
}

Entity* Scene::CreateTemplate(const std::string& name) {
    Entity* e = CreateEntity(name);
    e->isTemplate = true;
    e->RefreshActive();
    std::erase(roots_, e);
    return e;
}

Entity* Scene::cloneTree(const Entity* src, Entity* parent) {
    Entity* e = CreateEntity(src->name, parent);
    e->tag = src->tag;
    e->localPosition = src->localPosition;
    e->localScale = src->localScale;
    e->rotation = src->rotation;
    e->activeSelf = src->activeSelf;
    e->RefreshActive();
    // Components are added once the whole tree exists and is placed, so Awake
    // sees children and its final parent.
    for (auto* c : src->children)
        if (!c->destroyed) cloneTree(c, e);
    return e;
}

Entity* Scene::Instantiate(const Entity* original, Entity* parent) {
    return Instantiate(original, parent ? parent->position() + original->localPosition : original->localPosition,
                       parent);
}

Entity* Scene::Instantiate(const Entity* original, const Vec3& position, Entity* parent) {
    // Build the tree inactive, attach components, then activate it once.
    Entity* copy = cloneTree(original, parent);
    bool wantActive = original->activeSelf;
    copy->activeSelf = false;
    copy->RefreshActive();
    copy->SetPosition(position);
    std::vector<std::pair<const Entity*, Entity*>> pairs;
    std::vector<const Entity*> stackSrc{original};
    std::vector<Entity*> stackDst{copy};
    while (!stackSrc.empty()) {
        const Entity* s = stackSrc.back();
        Entity* d = stackDst.back();
        stackSrc.pop_back();
        stackDst.pop_back();
        pairs.push_back({s, d});
        size_t j = 0;
        for (auto* c : s->children) {
            if (c->destroyed) continue;
            stackSrc.push_back(c);
            stackDst.push_back(d->children[j++]);
        }
    }
    for (auto& [s, d] : pairs)
        for (auto& c : s->components)
            if (!c->removed) {
                auto clone = c->Clone();
                clone->awoken = clone->started = clone->removed = false;
                d->AddComponent(std::move(clone));
            }
    if (wantActive) copy->SetActive(true);
    return copy;
}

void Scene::Destroy(Entity* e, float delay) {
    if (!e || e->destroyed) return;
    if (delay > 0) {
        // Tied to the entity's own life: if it goes first, a new entity at the
        // same address must not be hit.
        scheduler.Invoke(e->Watch(), [this, e] { Destroy(e); }, delay);
        return;
    }
    std::vector<Entity*> all;
    collect(e, all);
    for (auto* x : all) markDestroyed(x);
    pendingRemoval_ = true;
    Moved();
}

void Scene::Destroy(Component* c) {
    if (!c || c->removed) return;
    if (c->awoken) c->OnDestroy();
    markRemoved(c);
    pendingRemoval_ = true;
}

namespace {
// Min-heap on creation order: the removal pass goes through entities oldest first.
bool laterEntity(const Entity* a, const Entity* b) { return a->sceneOrder > b->sceneOrder; }
}  // namespace

void Scene::markDestroyed(Entity* e) {
    if (e->destroyed) return;
    e->destroyed = true;
    // One still ahead of the running pass joins it; one behind waits for the next.
    if (inRemovalPass_ && e->sceneOrder > removalCursor_) {
        dying_.push_back(e);
        std::push_heap(dying_.begin(), dying_.end(), laterEntity);
    } else {
        dyingNext_.push_back(e);
    }
}

void Scene::markRemoved(Component* c) {
    if (c->removed) return;
    c->removed = true;
    refreshRun(c);
    if (c->isContactBox) refreshBox(c);
    removedComponents_.push_back(c);
}

void Scene::refreshRun(Component* c) {
    unsigned hooks = c->Hooks() & (kHookUpdate | kHookFixedUpdate);
    bool want = hooks && c->started && !c->removed && !c->resting && c->entity && c->entity->activeInHierarchy();
    if (want == c->inRunLists) return;
    c->inRunLists = want;
    uint64_t order = c->sceneOrder;
    auto place = [order](std::vector<Component*>& list) {
        return std::lower_bound(list.begin(), list.end(), order,
                                [](const Component* x, uint64_t o) { return x->sceneOrder < o; });
    };
    auto apply = [&](std::vector<Component*>& list) {
        auto it = place(list);
        if (want) list.insert(it, c);
        else if (it != list.end() && *it == c) list.erase(it);
    };
    if (hooks & kHookUpdate) apply(updateRun_);
    if (hooks & kHookFixedUpdate) apply(fixedRun_);
    ++runVersion_;
}

void Scene::Rest(Component* c) {
    if (c->resting) return;
    c->resting = true;
    refreshRun(c);
}

void Scene::Wake(Component* c) {
    if (!c->resting) return;
    c->resting = false;
    refreshRun(c);
}

void Scene::OnActiveChanged(Entity* e) {
    activityVersion_ = ++versionClock;
    for (size_t i = 0; i < e->components.size(); ++i) {
        Component* c = e->components[i].get();
        refreshRun(c);
        if (c->isContactBox) refreshBox(c);
    }
}

void Scene::refreshBox(Component* c) {
    bool want = !c->removed && c->entity && c->entity->activeInHierarchy();
    if (want == c->inBoxList) return;
    c->inBoxList = want;
    auto* box = static_cast<Collider2D*>(c);
    auto it = std::lower_bound(activeBoxes_.begin(), activeBoxes_.end(), c->sceneOrder,
                               [](const Collider2D* x, uint64_t o) { return x->sceneOrder < o; });
    if (want) activeBoxes_.insert(it, box);
    else if (it != activeBoxes_.end() && *it == box) activeBoxes_.erase(it);
}

void Scene::collect(Entity* e, std::vector<Entity*>& out) {
    out.push_back(e);
    for (auto* c : e->children) collect(c, out);
}

void Scene::OnComponentAdded(Component* c) {
    c->sceneOrder = nextOrder_++;
    c->sceneSlot = components_.size();
    c->inRunLists = false;
    c->resting = false;  // a copy of a resting component starts awake
    c->inBoxList = false;
    structureVersion_ = ++versionClock;
    components_.push_back(c);
    // Told by the flags the two types set, not by a cast for every component made.
    if (c->isContactBox) {
        auto* box = static_cast<Collider2D*>(c);
        colliders_.push_back(box);
        ++collidersChanged_;
        refreshBox(box);
    }
    if (c->isBody) bodies_.push_back(static_cast<Rigidbody2D*>(c));
    if (started_ && c->entity->activeInHierarchy()) awake(c);
}

void Scene::OnActivated(Entity* e) {
    if (started_) awakeTree(e);
}

void Scene::Reroot(Entity* e, Entity* oldParent) {
    if (e->isTemplate) return;
    if (!oldParent && e->parent) std::erase(roots_, e);
    if (oldParent && !e->parent) roots_.push_back(e);
    if (started_ && e->activeInHierarchy()) awakeTree(e);
}

void Scene::awake(Component* c) {
    if (c->awoken || c->removed) return;
    c->awoken = true;
    pendingStart_.push_back(c);
    c->Awake();
}

void Scene::awakeTree(Entity* e) {
    if (!e->activeSelf || e->destroyed) return;
    for (size_t i = 0; i < e->components.size(); ++i) {
        Component* c = e->components[i].get();
        if (c->awoken && !c->started && !c->removed) pendingStart_.push_back(c);
        awake(c);
    }
    for (size_t i = 0; i < e->children.size(); ++i) awakeTree(e->children[i]);
}

void Scene::Start() {
    if (started_) return;
    started_ = true;
    // Pass one: create every component present; pass two: first activation.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->entity->activeInHierarchy()) awake(c);
    }
    startPending();
}

void Scene::startPending() {
    // By index: a Start may wake more components, which join the end.
    size_t kept = 0;
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->removed || c->started) continue;
        if (c->IsActiveAndEnabled()) {
            c->started = true;
            refreshRun(c);
            c->Start();
        } else if (c->entity->activeInHierarchy() && c->Hooks()) {
            // Active but switched off: checked again. One with no Start and no
            // step (a switched-off contact box) has nothing to wait for; it
            // comes back here if its entity is activated again.
            pendingStart_[kept++] = c;
        }
        // An inactive entity's components rejoin the list when it is activated.
    }
    pendingStart_.resize(kept);
}

void Scene::Frame(float unscaledDt) {
    if (!started_) Start();
    time.unscaledDeltaTime = unscaledDt;
    time.deltaTime = unscaledDt * time.timeScale;
    time.unscaledTime += unscaledDt;
    time.frameCount++;

    // Physics on a fixed step of scaled time.
    fixedAccumulator_ += time.deltaTime;
    startPending();
    int steps = 0;
    while (fixedAccumulator_ >= time.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        ++steps;
        runPass<true>(fixedRun_);
        physics.Step(*this, time.fixedDeltaTime);
    }
    if (steps == 8) fixedAccumulator_ = 0;  // never spiral after a long stall

    time.time += time.deltaTime;
    startPending();
    runPass<false>(updateRun_);
    scheduler.Tick();
    tweens.Tick(time.deltaTime);
    endOfFrame();
}

template <bool Fixed>
void Scene::runPass(std::vector<Component*>& list) {
    // A step may switch others on or off: after any change, carry on after the
    // last one visited in creation order, as a walk over every component would.
    uint64_t seen = runVersion_;
    for (size_t i = 0; i < list.size();) {
        Component* c = list[i];
        uint64_t order = c->sceneOrder;
        // Listed means started, not removed and active in the hierarchy (refreshRun):
        // of IsActiveAndEnabled only the switch and a removal mark this frame are left.
        if (c->enabled && !c->entity->destroyed) {
            if constexpr (Fixed) c->FixedUpdate();
            else c->Update();
        }
        if (runVersion_ == seen) {
            ++i;
            continue;
        }
        seen = runVersion_;
        i = size_t(std::upper_bound(list.begin(), list.end(), order,
                                    [](uint64_t o, const Component* x) { return o < x->sceneOrder; }) -
                   list.begin());
    }
}

void Scene::endOfFrame() {
    if (!pendingRemoval_) return;
    // Only what was marked is visited. OnDestroy may destroy, create or reparent
    // more: each pass goes oldest first, and what is marked behind it waits for
    // the next pass.
    std::vector<Entity*> dead;
    while (pendingRemoval_) {
        pendingRemoval_ = false;
        dying_.swap(dyingNext_);
        dyingNext_.clear();
        std::make_heap(dying_.begin(), dying_.end(), laterEntity);
        inRemovalPass_ = true;
        while (!dying_.empty()) {
            std::pop_heap(dying_.begin(), dying_.end(), laterEntity);
            Entity* e = dying_.back();
            dying_.pop_back();
            removalCursor_ = e->sceneOrder;
            dead.push_back(e);
            for (size_t k = 0; k < e->children.size(); ++k) {
                Entity* child = e->children[k];
                if (child->destroyed) continue;
                markDestroyed(child);
                pendingRemoval_ = true;
            }
            for (size_t k = 0; k < e->components.size(); ++k) {
                Component* c = e->components[k].get();
                if (c->removed) continue;
                if (c->awoken) c->OnDestroy();
                markRemoved(c);
            }
        }
        inRemovalPass_ = false;
        if (!dyingNext_.empty()) pendingRemoval_ = true;
    }
    // Anything added to an entity after its pass goes with it.
    for (Entity* e : dead)
        for (auto& c : e->components) markRemoved(c.get());

    std::vector<Entity*> keptOwners;  // entities that stay but lose components
    for (Component* c : removedComponents_) {
        components_[c->sceneSlot] = nullptr;
        ++holes_;
        if (c->isContactBox) {
            std::erase(colliders_, static_cast<Collider2D*>(c));
            ++collidersChanged_;
        }
        if (c->isBody) std::erase(bodies_, static_cast<Rigidbody2D*>(c));
        if (!c->entity->destroyed) keptOwners.push_back(c->entity);
    }
    removedComponents_.clear();
    if (!pendingStart_.empty()) std::erase_if(pendingStart_, [](Component* c) { return c->removed; });
    for (Entity* e : keptOwners)
        std::erase_if(e->components, [](const std::unique_ptr<Component>& x) { return x->removed; });

    structureVersion_ = ++versionClock;
    // Detach destroyed entities from surviving parents, then free them.
    for (Entity* e : dead) {
        if (e->parent && !e->parent->destroyed) std::erase(e->parent->children, e);
        else if (!e->parent) std::erase(roots_, e);
    }
    for (Entity* e : dead) {
        size_t at = e->sceneSlot;
        entities_[at].swap(entities_.back());
        entities_[at]->sceneSlot = at;
        entities_.pop_back();
    }
    if (holes_ > 256 && holes_ * 4 > components_.size()) compactComponents();
}

void Scene::compactComponents() {
    size_t kept = 0;
    for (Component* c : components_) {
        if (!c) continue;
        c->sceneSlot = kept;
        components_[kept++] = c;
    }
    components_.resize(kept);
    holes_ = 0;
}

Entity* Scene::FindEntity(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->destroyed || r->name != head) continue;
        if (slash == std::string::npos) return r;
        if (auto* f = r->Find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}
