/*
 * Routes a component's scene, time and delayed-work calls through its entity, which must already
 * be set and belong to a scene.
 */
#include "engine/component.h"

#include "engine/scene.h"

Scene& Component::scene() const { return *entity->scene; }
Time& Component::time() const { return entity->scene->time; }


void Component::Invoke(std::function<void()> fn, float seconds) {
    scene().scheduler.Invoke(Watch(), std::move(fn), seconds);
}

int Component::StartCoroutine(Routine routine) { return scene().scheduler.Start(Watch(), std::move(routine)); }

void Component::StopCoroutine(int id) { scene().scheduler.Stop(id); }
