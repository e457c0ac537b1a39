#pragma once
#include <string>

#include "engine/component.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

class ReincarnationManager;

// The eight badges, in the order of their panels.
enum class BadgeKind { 善战, 收割, 无尽号角, 权能, 重生, 霸气, 魔眼, 龙焰 };
constexpr int kBadgeCount = 8;

struct BadgeInfo {
    const char* title;
    const char* description;
    const char* icon;  // the picture of the demon king (or the horn) that gives it
};
const BadgeInfo& InfoOf(BadgeKind kind);
// The badge's level as the reincarnation manager keeps it.
int BadgeLevel(const ReincarnationManager& rm, BadgeKind kind);

// One badge panel: its level, refreshed while shown, and its explanation on a tap.
class 徽章面板 : public Component {
public:
    Text* 徽章等级 = nullptr;
    Image* 怪物图标 = nullptr;

    void Update() override;
    void 查看徽章信息();
    virtual BadgeKind Kind() const = 0;

    void Reflect(FieldVisitor& v) override;

private:
    ShownValues<Text*, int> shown_;
};

class 善战徽章 : public 徽章面板 {
    COMPONENT(善战徽章)
public:
    BadgeKind Kind() const override { return BadgeKind::善战; }
};
class 收割徽章 : public 徽章面板 {
    COMPONENT(收割徽章)
public:
    BadgeKind Kind() const override { return BadgeKind::收割; }
};
class 无尽号角 : public 徽章面板 {
    COMPONENT(无尽号角)
public:
    BadgeKind Kind() const override { return BadgeKind::无尽号角; }
};
class 权能徽章 : public 徽章面板 {
    COMPONENT(权能徽章)
public:
    BadgeKind Kind() const override { return BadgeKind::权能; }
    void 查看权能徽章() { 查看徽章信息(); }
};
class 重生徽章 : public 徽章面板 {
    COMPONENT(重生徽章)
public:
    BadgeKind Kind() const override { return BadgeKind::重生; }
};
class 霸气徽章 : public 徽章面板 {
    COMPONENT(霸气徽章)
public:
    BadgeKind Kind() const override { return BadgeKind::霸气; }
};
class 魔眼徽章 : public 徽章面板 {
    COMPONENT(魔眼徽章)
public:
    BadgeKind Kind() const override { return BadgeKind::魔眼; }
};
class 龙焰徽章 : public 徽章面板 {
    COMPONENT(龙焰徽章)
public:
    BadgeKind Kind() const override { return BadgeKind::龙焰; }
};
