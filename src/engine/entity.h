#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/vec.h"

// A scene object. Owned by its Scene; everyone else holds plain pointers.
class Entity {
public:
    std::string name;
    std::string tag;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float rotation = 0;

    Scene* scene = nullptr;
    Entity* parent = nullptr;
    std::vector<Entity*> children;
    std::vector<std::unique_ptr<Component>> components;

    bool activeSelf = true;
    bool isTemplate = false;  // kept outside the live tree, never runs
    bool destroyed = false;   // removed at the end of the frame

    // Kept by the scene: creation order and place in its entity list.
    uint64_t sceneOrder = 0;
    size_t sceneSlot = 0;

    // Cached: kept up to date by SetActive, SetParent and the scene. Write
    // activeSelf and isTemplate only through them.
    bool activeInHierarchy() const { return hierActive_; }
    void RefreshActive();
    // Part of a template tree (the template itself or one of its descendants).
    bool inTemplate() const;
    void SetActive(bool active);
    bool alive() const { return !destroyed; }

    // Goes false when the entity is freed, so delayed work aimed at it can tell.
    std::weak_ptr<bool> Watch() const { return life_.Watch(); }

    Vec3 position() const;  // world
    void SetPosition(const Vec3& world);

    void SetParent(Entity* newParent, bool keepWorldPosition = false);
    int SiblingIndex() const;
    void SetAsLastSibling();
    // Moves it to place `index` among its siblings (clamped); earlier siblings draw first.
    void SetSiblingIndex(int index);
    // Child by name, or a path of names "a/b/c".
    Entity* Find(const std::string& path) const;
    // Path from the root, "Canvas/战斗面板/怪物名字".
    std::string Path() const;

    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (!c->removed)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children)
            if (includeInactive || ch->activeSelf)
                if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components)
            if (!c->removed)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto* ch : children)
            if (includeInactive || ch->activeSelf) ch->GetComponentsInChildren(out, includeInactive);
    }

private:
    LifeToken life_;

private:
    bool hierActive_ = true;
};

inline bool Component::IsActiveAndEnabled() const {
    return enabled && !removed && entity && !entity->destroyed && entity->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return entity ? entity->GetComponent<T>() : nullptr;
}
