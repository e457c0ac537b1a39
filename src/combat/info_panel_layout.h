#pragma once

// Where the screen keeps the monster info panel that every monster copies for
// itself, and the names of its parts. The scene lays it out; ShowMonsterUI finds
// the parts by these names.
namespace info_panel_layout {
constexpr const char* kLayerPath = "Canvas/怪物信息面板层";
constexpr const char* kPrototype = "怪物信息面板原型";
constexpr const char* kPanelName = "怪物信息面板";
// Children in this order: the portrait must be the second.
constexpr const char* kLvName = "等级名字";
constexpr const char* kPortrait = "头像";
constexpr const char* kHp = "生命";
constexpr const char* kMp = "魔法";
constexpr const char* kExp = "经验";
constexpr const char* kPatk = "物攻";
constexpr const char* kPdef = "物防";
constexpr const char* kMatk = "魔攻";
constexpr const char* kMdef = "魔防";
constexpr const char* kChallenge = "挑战魔王";
constexpr const char* kStart = "开始战斗";
constexpr const char* kClose = "关闭";
constexpr const char* kSkills = "技能栏";
constexpr const char* kTalents = "天赋图标栏";
// Inside each bar.
constexpr const char* kBarTrailing = "拖尾";
constexpr const char* kBarActual = "当前";
constexpr const char* kBarText = "数值";
// The child of a monster that glows while its panel is open.
constexpr const char* kSelectedRing = "选中光环";
}  // namespace info_panel_layout
