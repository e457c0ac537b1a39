#include "engine/scene.h"

#include <algorithm>

#include "engine/log.h"

void Services::FillDefaults() {
    static NullAudio audioStandIn;
    static MemoryClipboard clipboardStandIn;
    static NullAdBridge adsStandIn;
    if (!audio) audio = &audioStandIn;
    if (!clipboard) clipboard = &clipboardStandIn;
    if (!ads) ads = &adsStandIn;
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
        if (c->removed) continue;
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
    for (auto* x : all) x->destroyed = true;
    pendingRemoval_ = true;
}

void Scene::Destroy(Component* c) {
    if (!c || c->removed) return;
    if (c->awoken) c->OnDestroy();
    c->removed = true;
    pendingRemoval_ = true;
}

void Scene::collect(Entity* e, std::vector<Entity*>& out) {
    out.push_back(e);
    for (auto* c : e->children) collect(c, out);
}

void Scene::OnComponentAdded(Component* c) {
    ++structureVersion_;
    components_.push_back(c);
    if (auto* box = dynamic_cast<Collider2D*>(c)) colliders_.push_back(box);
    if (auto* body = dynamic_cast<Rigidbody2D*>(c)) bodies_.push_back(body);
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
        if (c->entity->activeInHierarchy()) awake(c);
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
            c->Start();
        } else if (c->entity->activeInHierarchy()) {
            pendingStart_[kept++] = c;  // active but switched off: checked again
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
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c->started && c->IsActiveAndEnabled()) c->FixedUpdate();
        }
        physics.Step(*this, time.fixedDeltaTime);
    }
    if (steps == 8) fixedAccumulator_ = 0;  // never spiral after a long stall

    time.time += time.deltaTime;
    startPending();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started && c->IsActiveAndEnabled()) c->Update();
    }
    scheduler.Tick();
    tweens.Tick(time.deltaTime);
    endOfFrame();
}

void Scene::endOfFrame() {
    if (!pendingRemoval_) return;
    // OnDestroy may destroy, create or reparent more: go round until nothing new
    // is marked, by index since the lists may grow.
    while (pendingRemoval_) {
        pendingRemoval_ = false;
        for (size_t i = 0; i < entities_.size(); ++i) {
            Entity* e = entities_[i].get();
            if (!e->destroyed) continue;
            for (auto* child : e->children)
                if (!child->destroyed) {
                    child->destroyed = true;
                    pendingRemoval_ = true;
                }
            for (size_t k = 0; k < e->components.size(); ++k) {
                Component* c = e->components[k].get();
                if (c->removed) continue;
                if (c->awoken) c->OnDestroy();
                c->removed = true;
            }
        }
    }
    ++structureVersion_;
    // Detach destroyed entities from surviving parents, then free them.
    for (auto& e : entities_)
        if (e->destroyed && e->parent && !e->parent->destroyed) std::erase(e->parent->children, e.get());
    std::erase_if(roots_, [](Entity* e) { return e->destroyed; });
    std::erase_if(components_, [](Component* c) { return c->removed; });
    std::erase_if(pendingStart_, [](Component* c) { return c->removed; });
    std::erase_if(colliders_, [](Collider2D* c) { return c->removed; });
    std::erase_if(bodies_, [](Rigidbody2D* c) { return c->removed; });
    for (auto& e : entities_)
        if (!e->destroyed)
            std::erase_if(e->components, [](const std::unique_ptr<Component>& c) { return c->removed; });
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->destroyed; });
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
