/*
 * Runs the map's events: two paid-in stocks, two kill quests, four one-relic shops and a machine
 * that hunts monsters. A touch by the player claims the shared page for the touched tile and
 * raises UIManager's is_open; the tile's operations then check price or progress, post a message
 * and hand out the relic. A completed trade, quest or sale ends in finish(), while the machine's
 * tile stays because its own Update does the hunting. Page texts are refreshed in Update only
 * while PageShown() holds. Progress is stored under fixed setting keys, so there is one saved
 * value per kind of event, not per tile.
 */
#include "map/event_tiles.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "combat/monster_manager.h"
#include "core/game_manager.h"
#include "engine/entity.h"
#include "engine/physics2d.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/text_format.h"
#include "map/event_manager.h"
#include "map/map_manager.h"
#include "map/object_pool.h"
#include "map/tiles.h"
#include "relics/relics_manager.h"
#include "skills/skill_learning.h"
#include "talents/talent_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
constexpr const char* kNoFreebies = "不要总想着白嫖!!!";

bool touchedByPlayer(Collider2D* other) { return other && other->entity && other->entity->tag == "Player"; }
// Also held while a new-game panel waits for its answer.
bool panelOpen() { return UIManager::instance && UIManager::instance->触碰被挡住(); }
void setPanelOpen(bool open) {
    if (UIManager::instance) UIManager::instance->is_open = open;
}
void post(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}
// Null without a map, without a player, or once the player is destroyed, so callers need only one
// null test.
Entity* playerEntity() {
    auto* map = MapManager::instance;
    Entity* p = map ? map->playerTransform : nullptr;
    return p && !p->destroyed ? p : nullptr;
}
FightUnit* playerUnit() {
    Entity* p = playerEntity();
    return p ? p->GetComponent<FightUnit>() : nullptr;
}
bool holdsRelic(const char* name) { return RelicsManager::Holds(playerUnit(), name); }
void giveRelic(int id) {
    if (auto* relics = RelicsManager::instance; relics && playerEntity()) relics->AddRelics(id, playerEntity());
}
// Counts as 0 without a GameManager, so a priced purchase is then refused rather than given away.
int gems() { return GameManager::instance ? GameManager::instance->gemstone : 0; }
void takeGems(int n) {
    if (GameManager::instance) GameManager::instance->gemstone -= n;
}
EventManager* events() { return EventManager::instance; }
void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}
// Calls SetActive only on a real change, and accepts a page part that was never linked.
void show(Entity* e, bool on) {
    if (e && e->activeSelf != on) e->SetActive(on);
}
}  // namespace

// ---- shared ----

void EventTile::OnTriggerEnter2D(Collider2D* other) {
    if (!touchedByPlayer(other)) return;
    // A blocked touch opens no page but still reaches touched() below, so a quest can react to the
    // touch while another panel is up. When the page does open, pageOpened() has run before
    // touched().
    if (!panelOpen()) {
        显示事件页面();
        setPanelOpen(true);
    }
    touched();
}

void EventTile::显示事件页面() {
    if (!事件页面) return;
    // The page is shared by the tiles of one id, so its owner is recorded before it is activated:
    // PageShown() and 关闭事件页面() both compare against it.
    if (auto* p = 事件页面->GetComponent<地砖面板>()) p->当前地砖 = this;
    pageOpened();
    事件页面->SetActive(true);
}

// Takes the page down only if this tile owns it or nobody does, so a tile that leaves cannot close
// a page another tile is showing. The open-panel flag is cleared in either case.
void EventTile::关闭事件页面() {
    if (事件页面) {
        auto* p = 事件页面->GetComponent<地砖面板>();
        if (!p || !p->当前地砖 || p->当前地砖 == this) {
            if (p) p->当前地砖 = nullptr;
            事件页面->SetActive(false);
        }
    }
    setPanelOpen(false);
}

// A page without a 地砖面板 has no owner to compare, so being active is enough.
bool EventTile::PageShown() const {
    if (!事件页面 || !事件页面->activeSelf) return false;
    auto* p = 事件页面->GetComponent<地砖面板>();
    return !p || p->当前地砖 == this;
}

// Ends the event with the tile reusable: it leaves tile_List before the pool takes it, so floor
// searches such as the kill counter's no longer find it. Call it last, after the relic is given.
void EventTile::finish() {
    关闭事件页面();
    if (auto* map = MapManager::instance) std::erase(map->tile_List, entity);
    setPanelOpen(false);
    if (auto* pools = ObjectPoolManager::instance) pools->tilePool.KillTile(tileID, entity);
}

// Having exactly the price is enough: 200 gems buy a relic for 200 and leave 0. A refused sale
// changes nothing and the tile stays.
void EventTile::sellRelic(int price, const char* relic, int relicId) {
    if (gems() < price) return post(kNoFreebies);
    post(std::string("<color=red>恭喜获得遗物：") + relic + "！</color>");
    takeGems(price);
    giveRelic(relicId);
    finish();
}

void EventTile::Reflect(FieldVisitor& v) {
    Tile::Reflect(v);
    // Registered here once; the derived events get it by calling EventTile::Reflect first.
    METHOD(关闭事件页面);
}

// ---- 14 and 15: a stock paid in for a relic ----

void TradeEvent::showProgress(const Terms& t, float addUp, float need) {
    // PageShown() is tested first, so a hidden page never reaches the change check. pageOpened()
    // forgets the shown values, which makes the first frame after opening write the text even if
    // this tile's numbers did not move.
    if (PageShown() && shown_.Changed(任务进度, addUp, need)) setText(任务进度, Format(t.progress, addUp, need));
}

// A stock equal to the need is full. For event 14 that takes 50 payments of 1000 towards 50000;
// for event 15, 80 trades of 100 towards 8000.
void TradeEvent::claim(const Terms& t, float addUp, float need) {
    if (addUp < need) {
        post(t.notYet);
        return;
    }
    post(t.won);
    giveRelic(t.relicId);
    finish();
}

// Only the stock is stored; the amount needed stays the field's default. loadStock() must use the
// same Terms, since the key comes from there.
void TradeEvent::saveStock(const Terms& t, float addUp) {
    SettingsStore::SetFloat(t.key, addUp);
    SettingsStore::Save();
}

float TradeEvent::loadStock(const Terms& t) { return SettingsStore::GetFloat(t.key); }

namespace {
const TradeEvent::Terms kLifeForTheWorld = {"贡献进度:{0}/{1}", "吸血鬼表示还不够，还需要更多！",
                                            "<color=red>恭喜获得遗物：世界！</color>", 0, "addUpHp"};
const TradeEvent::Terms kExpForTheCrimsonKing = {"交易进度:{0}/{1}", "请遵守你我之间契约内容！",
                                                 "<color=red>恭喜获得遗物：绯红之王！</color>", 1, "addUpExp"};
}  // namespace

void 事件问号14::Update() { showProgress(kLifeForTheWorld, addUpHp, needHp); }

void 事件问号14::贡献血量() {
    FightUnit* p = playerUnit();
    if (!p) return;
    if (p->Hp < 1000) {
        post("每次贡献血量不能少于1000！");
    } else if (p->Hp > 1000) {
        // Reached only with more than 1000 Hp, so a payment cannot bring the player to zero: 1001
        // leaves 1. At exactly 1000 neither branch runs.
        p->Hp -= 1000;
        addUpHp += 1000;
        post("贡献成功！");
    }
}

void 事件问号14::领取事件奖励() { claim(kLifeForTheWorld, addUpHp, needHp); }
void 事件问号14::saveEvent_14() { saveStock(kLifeForTheWorld, addUpHp); }
void 事件问号14::loadEvent_14() { addUpHp = loadStock(kLifeForTheWorld); }

void 事件问号14::Reflect(FieldVisitor& v) {
    EventTile::Reflect(v);
    FIELD(addUpHp);
    FIELD(needHp);
    METHOD(贡献血量);
    METHOD(领取事件奖励);
}

void 事件问号15::Update() { showProgress(kExpForTheCrimsonKing, addUpExp, needExp); }

void 事件问号15::交易经验值() {
    FightUnit* p = playerUnit();
    if (!p) return;
    // Unlike life, experience may be spent to nothing: exactly 100 is accepted and leaves 0.
    if (p->Exp < 100) {
        post("你需要更多的战斗！");
        return;
    }
    p->Exp -= 100;
    addUpExp += 100;
    post("成功交易100点经验值！");
}

void 事件问号15::领取事件奖励() { claim(kExpForTheCrimsonKing, addUpExp, needExp); }
void 事件问号15::saveEvent_15() { saveStock(kExpForTheCrimsonKing, addUpExp); }
void 事件问号15::loadEvent_15() { addUpExp = loadStock(kExpForTheCrimsonKing); }

void 事件问号15::Reflect(FieldVisitor& v) {
    EventTile::Reflect(v);
    FIELD(addUpExp);
    FIELD(needExp);
    METHOD(交易经验值);
    METHOD(领取事件奖励);
}

// ---- 16: the minotaur quest for 纯爱砍刀 ----

void 事件问号16::touched() {
    // The goal starts at 0 and is set on touch, before the quest can be accepted from the page.
    // Once accepted or refused, later touches leave it alone.
    if (eventState_9 == "未开始") needKill_9 = 5;
}

void 事件问号16::Update() {
    bool onPage = PageShown();
    if (eventState_9 == "未开始") {
        // shownState_ differs from the state on the page's first frame and after a change of
        // state, so the two parts are switched only then.
        if (onPage && shownState_ != eventState_9) {
            show(未开始任务显示, true);
            show(接受任务显示, false);
        }
    } else if (eventState_9 == "接受任务") {
        if (onPage && shown_.Changed(任务进度, addUpKill_9, needKill_9))
            setText(任务进度, Format("击杀牛头人:{0}/{1}", addUpKill_9, needKill_9));
        if (onPage && shownState_ != eventState_9) {
            show(未开始任务显示, false);
            show(接受任务显示, true);
        }
        // A quest restored as accepted counts again.
        if (auto* em = events()) em->事件问号16 = true;
    }
    // Cleared while the page is down, so the next opening sets the parts again; another tile may
    // have used the shared page meanwhile.
    shownState_ = onPage ? eventState_9 : std::string();
}

void 事件问号16::一刀一个牛头人() {
    eventState_9 = "接受任务";
    if (auto* em = events()) em->事件问号16 = true;
}

void 事件问号16::牛头人天下第一() {
    eventState_9 = "拒绝任务";
    post("<color=red>纯爱战神离开了地下城！</color>");
    if (auto* em = events()) em->事件问号16 = false;
    // Gone for good: not back to the pool, and no page left open for it.
    关闭事件页面();
    if (auto* map = MapManager::instance) std::erase(map->tile_List, entity);
    if (auto* pools = ObjectPoolManager::instance)
        if (auto* pool = pools->tilePool.FindPoolByTileId(tileID)) std::erase(pool->liveTiles, entity);
    // Destroyed last, after both the floor list and the pool's live list have dropped the pointer;
    // otherwise either would keep a dead entity.
    scene().Destroy(entity);
}

void 事件问号16::领取事件奖励() {
    if (addUpKill_9 < needKill_9) {
        post("请喊出我们的口号！");
        return;
    }
    post("<color=red>恭喜获得遗物：纯爱砍刀！</color>");
    giveRelic(2);
    // Stops the counting before the tile goes back to the pool.
    if (auto* em = events()) em->事件问号16 = false;
    finish();
}

void 事件问号16::saveEvent_16() {
    SettingsStore::SetFloat("addUpKill_9", addUpKill_9);
    // The goal is stored too: touched() sets it only before acceptance, so a restored running
    // quest would otherwise need 0 kills and pay at once.
    SettingsStore::SetFloat("needKill_9", needKill_9);
    SettingsStore::SetString("eventState_9", eventState_9);
    SettingsStore::Save();
}

void 事件问号16::loadEvent_16() {
    addUpKill_9 = SettingsStore::GetFloat("addUpKill_9");
    needKill_9 = SettingsStore::GetFloat("needKill_9");
    // The EventManager flag is not restored here; Update raises it again when the state read is
    // the accepted one.
    eventState_9 = SettingsStore::GetString("eventState_9");
}

void 事件问号16::Reflect(FieldVisitor& v) {
    EventTile::Reflect(v);
    FIELD(addUpKill_9);
    FIELD(needKill_9);
    FIELD(eventState_9);
    METHOD(一刀一个牛头人);
    METHOD(牛头人天下第一);
    METHOD(领取事件奖励);
}

// ---- shops ----

void 事件问号17::购买黄金矿镐() { sellRelic(200, "黄金矿镐", 3); }

void 事件问号17::Reflect(FieldVisitor& v) {
    EventTile::Reflect(v);
    METHOD(购买黄金矿镐);
}

void 事件问号18::购买秘术宝典() { sellRelic(400, "秘术宝典", 4); }

void 事件问号18::Reflect(FieldVisitor& v) {
    EventTile::Reflect(v);
    METHOD(购买秘术宝典);
}

void 事件问号21::购买黄金圣杯() { sellRelic(500, "黄金圣杯", 8); }

void 事件问号21::Reflect(FieldVisitor& v) {
    EventTile::Reflect(v);
    METHOD(购买黄金圣杯);
}

void 事件问号22::购买蓝零王的项链() {
    // Tested before the price, so an owner hears about the duplicate even when short of gems.
    if (holdsRelic("蓝零王的项链")) return post("无法重复购买!!!");
    sellRelic(100, "蓝零王的项链", 9);
}

void 事件问号22::Reflect(FieldVisitor& v) {
    EventTile::Reflect(v);
    METHOD(购买蓝零王的项链);
}

// ---- 19: the greedy-chest quest for 神奇宝珠 ----

void 事件问号19::touched() {
    // Touching is accepting, even when another panel kept the page shut. Kills made before the
    // first touch are not counted, because EventManager checks this flag.
    if (auto* em = events()) em->事件问号19 = true;
    eventState_3 = "接受任务";
}

void 事件问号19::Update() {
    if (PageShown() && shown_.Changed(任务进度, addUpKill_3, needKill_3))
        setText(任务进度, Format("击杀宝箱怪:{0}/{1}", addUpKill_3, needKill_3));
    // Repeated each frame so that a quest restored by loadEvent_19() counts again without a new
    // touch.
    if (eventState_3 == "接受任务")
        if (auto* em = events()) em->事件问号19 = true;
}

void 事件问号19::领取事件奖励() {
    if (addUpKill_3 < needKill_3) {
        post("那就麻烦你了！");
        return;
    }
    post("<color=red>恭喜获得遗物：神奇宝珠！</color>");
    giveRelic(5);
    finish();  // the quest flag stays set; with the tile gone nothing more is counted
}

void 事件问号19::saveEvent_19() {
    SettingsStore::SetFloat("addUpKill_3", addUpKill_3);
    SettingsStore::SetFloat("needKill_3", needKill_3);
    SettingsStore::SetString("eventState_3", eventState_3);
    SettingsStore::Save();
}

void 事件问号19::loadEvent_19() {
    addUpKill_3 = SettingsStore::GetFloat("addUpKill_3");
    needKill_3 = SettingsStore::GetFloat("needKill_3");
    eventState_3 = SettingsStore::GetString("eventState_3");
}

void 事件问号19::Reflect(FieldVisitor& v) {
    EventTile::Reflect(v);
    FIELD(addUpKill_3);
    FIELD(needKill_3);
    FIELD(eventState_3);
    METHOD(领取事件奖励);
}

// ---- 20: the future machine ----

float 事件问号20::HuntInterval() {
    float speed = GameManager::instance ? GameManager::instance->当前倍速 : 1;
    auto* map = MapManager::instance;
    int difficulty = map ? map->当前难度 : 0;
    int layers = map ? map->map_layers : 1;
    // At speed 1, difficulty 2, floor 5 this gives 1 * 2 * 10 + 35 = 55; at speed 2 it gives 75.
    // Difficulty 0 leaves only floor + 30, so 31 on the first floor.
    return speed * float(difficulty) * 10 + float(layers + 30);
}

void 事件问号20::Update() {
    // Integer division makes the price rise unevenly: level 10 costs 50, level 15 costs 7 + 45 =
    // 52.
    need_gemstone = robot_Lv / 2 + 45;
    if (PageShown() && shown_.Changed(机器人等级, 升级所需宝石, robot_Lv, need_gemstone)) {
        setText(机器人等级, Format("未来机器等级:{0}", robot_Lv));
        setText(升级所需宝石, Format("升级所需宝石：{0}", need_gemstone));
    }
    // The timer runs only while the player holds the machine, and keeps its value otherwise.
    if (!holdsMachine()) return;
    狩猎计时器 += time().deltaTime;
    if (狩猎计时器 < HuntInterval()) return;
    // While the slime lies dead the machine waits: a hunt would pay the dead run and
    // put its skill choice over the game-over panel.
    if (auto* fm = FightManager::instance; fm && fm->fightType == FightType::gameOver) return;
    // Like the game-over return above, this leaves the timer full, so the hunt comes on the first
    // frame that passes these tests.
    if (robot_Lv <= 0) return;
    Entity* target = MonsterManager::instance ? MonsterManager::instance->findMonByRobotLv(robot_Lv) : nullptr;
    if (!target) {
        post("未来机器未寻找到目标！");
    } else {
        auto* u = target->GetComponent<FightUnit>();
        post(Format("未来机器狩猎-LV.{0} {1}成功！", u->LV, u->Name));
        杀死狩猎目标(target);
    }
    // Reset whether or not a target was found, so a failed search also waits a full interval
    // before the next.
    狩猎计时器 = 0;
    setPanelOpen(false);
}

bool 事件问号20::holdsMachine() {
    FightUnit* f = player_.get(playerEntity());
    if (!f || !RelicsManager::instance || f->mon_relics_list.empty()) return false;
    // The relic list is searched by name only when it no longer matches the remembered one; other
    // frames reuse the stored answer.
    if (!machineMemo_.Same(f->mon_relics_list)) {
        static const std::string kName = "未来机器";
        RelicsBase* machine = RelicsManager::Held(kName, f);
        machineMemo_.Remember(f->mon_relics_list, machine != nullptr, machine ? machine->entity : nullptr);
    }
    return machineMemo_.answer;
}

void 事件问号20::购买未来机器() {
    if (holdsRelic("未来机器")) return post("这玩意没多的，只有这一个!");
    if (gems() < 50) return post(kNoFreebies);
    post("<color=red>恭喜获得遗物：未来机器！</color>");
    takeGems(50);
    giveRelic(6);
    // From 0 this gives level 10, whose first upgrade costs 50 gems. The tile is kept, since
    // upgrades and hunts need it.
    robot_Lv += 10;
    setPanelOpen(false);
}

void 事件问号20::升级未来机器() {
    need_gemstone = robot_Lv / 2 + 45;  // as the page shows it, even before its first frame
    if (!holdsRelic("未来机器")) return post("没有，我咋升级哇!");
    // Steps of 5 from level 10 reach 100 after 18 upgrades, the last one, at level 95, costing 47
    // + 45 = 92 gems.
    if (robot_Lv >= 100) return post("你让它去打魔王，不太现实！");
    if (gems() < need_gemstone) return post(kNoFreebies);
    post("<color=red>遗物：未来机器升级成功！</color>");
    takeGems(need_gemstone);
    robot_Lv += 5;
    setPanelOpen(false);
}

// Pays out a hunted monster without a battle: experience, talent piece, quest count and skill
// choice. All of these come before the monster returns to the pool, while its data is still its
// own.
void 事件问号20::杀死狩猎目标(Entity* target) {
    auto* u = target ? target->GetComponent<FightUnit>() : nullptr;
    if (!u) return;
    int kind = u->ID;
    if (FightUnit* p = playerUnit())
        p->Exp += holdsRelic("神奇宝珠") ? RoundHalfEven(1.2f * float(u->DropExp)) : float(u->DropExp);
    if (auto* tm = TalentManager::instance) tm->GetTalentPieceById(kind, u->LV);
    if (auto* em = events()) em->判断怪物ID是否为事件目标(kind);
    OpenSkillChoice(target, kind);  // only while the skill points are at most 10000
    // Off the live list before the pool takes it, so the list does not keep a monster that is no
    // longer on the floor.
    if (auto* mm = MonsterManager::instance) std::erase(mm->live_mon_List, target);
    if (auto* pools = ObjectPoolManager::instance) pools->monsterPool.KillMonster(kind, target);
}

void 事件问号20::saveEvent_20() {
    // Only the level is stored: the price is worked out from it, and the hunting timer is not
    // saved.
    SettingsStore::SetInt("robot_Lv", robot_Lv);
    SettingsStore::Save();
}

void 事件问号20::loadEvent_20() { robot_Lv = SettingsStore::GetInt("robot_Lv"); }

void 事件问号20::Reflect(FieldVisitor& v) {
    EventTile::Reflect(v);
    FIELD(robot_Lv);
    FIELD(need_gemstone);
    FIELD(狩猎计时器);
    METHOD(购买未来机器);
    METHOD(升级未来机器);
}
