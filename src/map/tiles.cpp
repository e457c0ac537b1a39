/*
 * Runs the ore, chest and fountain tiles, from the player's touch to the reward. A touch shows the
 * panel shared by that kind of tile, records the tile as its owner and raises the interface's open
 * flag; while panelOpen holds, further touches are ignored. Opened or mined-out tiles go through
 * useUp, which frees the panel, drops the tile from the map's list, returns it to its pool and
 * lowers the flag. The fountain stays on the floor and counts up to its next refill instead.
 */
#include "map/tiles.h"

#include <algorithm>

#include "combat/fight_unit.h"
#include "core/game_manager.h"
#include "engine/entity.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "map/event_tiles.h"
#include "map/map_manager.h"
#include "map/object_pool.h"
#include "relics/relics_manager.h"
#include "ui/audio_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
bool touchedByPlayer(Collider2D* other) { return other && other->entity && other->entity->tag == "Player"; }

// Also held while a new-game panel waits for its answer.
bool panelOpen() { return UIManager::instance && UIManager::instance->触碰被挡住(); }

void setPanelOpen(bool open) {
    if (UIManager::instance) UIManager::instance->is_open = open;
}

bool holdsRelic(const char* name) {
    auto* mm = MapManager::instance;
    Entity* p = mm ? mm->playerTransform : nullptr;
    return RelicsManager::Holds(p && !p->destroyed ? p->GetComponent<FightUnit>() : nullptr, name);
}

void post(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}

// The owner is recorded before the panel is switched on, so whatever runs on activation already
// finds the right tile.
void showPanel(Entity* panel, Tile* owner) {
    if (!panel) return;
    if (auto* p = panel->GetComponent<地砖面板>()) p->当前地砖 = owner;
    panel->SetActive(true);
}

// A shared panel is hidden only by the tile it is showing for.
void hidePanel(Entity* panel, Tile* owner) {
    if (!panel) return;
    auto* p = panel->GetComponent<地砖面板>();
    // A panel owned by another tile stays up; one with no recorded owner is hidden for whoever
    // asks.
    if (p && p->当前地砖 && p->当前地砖 != owner) return;
    if (p) p->当前地砖 = nullptr;
    panel->SetActive(false);
}

void leaveTileList(Entity* tile) {
    // Erasing by value does nothing when the tile is not in the list, so a tile that was already
    // removed is no error.
    if (auto* map = MapManager::instance) std::erase(map->tile_List, tile);
}

void releaseToPool(Tile* tile) {
    if (auto* pools = ObjectPoolManager::instance) pools->tilePool.KillTile(tile->tileID, tile->entity);
}

// A used-up ore or chest takes its panel away, leaves the floor and goes back to its pool.
void useUp(Tile* tile, Entity* panel) {
    // The panel lets go of the tile before the tile enters the pool, so no button is left pointing
    // at a pooled one.
    hidePanel(panel, tile);
    leaveTileList(tile->entity);
    releaseToPool(tile);
    setPanelOpen(false);
}

FightUnit* playerUnit() {
    auto* map = MapManager::instance;
    return map && map->playerTransform ? map->playerTransform->GetComponent<FightUnit>() : nullptr;
}
}  // namespace

void ReleaseTilePanel(Tile* tile) {
    Entity* panel = tile ? tile->Panel() : nullptr;
    auto* p = panel ? panel->GetComponent<地砖面板>() : nullptr;
    // The open flag is shared by all kinds of tile, so a tile that its panel is not showing must
    // return before the flag is lowered.
    if (!p || p->当前地砖 != tile) return;
    hidePanel(panel, tile);
    setPanelOpen(false);
}

// ---- ore ----

void 矿石::OnTriggerEnter2D(Collider2D* other) {
    if (!touchedByPlayer(other) || panelOpen()) return;
    显示矿石面板();
    setPanelOpen(true);
}

void 矿石::显示矿石面板() { showPanel(矿石面板, this); }

void 矿石::开采矿石() {
    int g = Random::Range(2, 5);
    int b = holdsRelic("黄金矿镐") ? 1 : 0;
    PlayEffect(5);
    // An exhausted ore pays nothing, though the press has already drawn its random number and
    // played the sound.
    if (mineTimes <= 0) return;
    mineTimes -= 1;
    if (GameManager::instance) AddSaturating(GameManager::instance->gemstone, SaturatingAdd(g, b));
    post(Format("一阵~铛铛铛后，恭喜获得<color=purple> {0} </color>颗宝石！", g + b));
    // The hit that brings the count to 0 retires the ore: with 2 left, the first press keeps the
    // panel up and the second sends the tile away.
    if (mineTimes == 0) useUp(this, 矿石面板);
}

void 矿石::关闭矿石面板() {
    hidePanel(矿石面板, this);
    setPanelOpen(false);
}

void 矿石::Reflect(FieldVisitor& v) {
    Tile::Reflect(v);
    FIELD(矿石面板);
    METHOD(开采矿石);
    METHOD(关闭矿石面板);
}

// ---- chest ----

void 宝箱::OnTriggerEnter2D(Collider2D* other) {
    if (!touchedByPlayer(other) || panelOpen()) return;
    显示宝箱面板();
    setPanelOpen(true);
}

void 宝箱::显示宝箱面板() { showPanel(宝箱面板, this); }

void 宝箱::解锁宝箱() { 开宝箱(true); }
void 宝箱::自动开启宝箱() { 开宝箱(false); }

// Both ways of opening share the same roll and prizes; popup only chooses where the result is
// told.
void 宝箱::开宝箱(bool popup) {
    PlayEffect(3);
    // The limits below are cumulative over a span of 100, so each gap is a percentage: 1, 5, 5, 7,
    // 7, 7, 32, and 36 for the empty chest. A roll of 30 fails the test at 26 and takes the 59
    // gems at 33. Widening one band narrows the next unless the later limits move too.
    float r = Random::Range(1.0f, 101.0f);
    auto* gm = GameManager::instance;
    auto add = [gm](int GameManager::*counter, int n) {
        if (gm) AddSaturating(gm->*counter, n);
    };
    std::string des;
    if (r <= 2) {
        add(&GameManager::gemstone, 99);
        des = "你一阵鼓捣...打开宝箱 \n 发现宝箱里面藏着<color=purple>99颗宝石</color>！";
    } else if (r <= 7) {
        add(&GameManager::forgetSkillTimes, 1);
        des = "你一阵鼓捣...打开宝箱 \n 发现宝箱里面藏着一个颗<color=purple>遗忘果实</color>！\n "
              "你食用过后，获得一次遗忘技能的机会。";
    } else if (r <= 12) {
        add(&GameManager::forgetTalentTimes, 1);
        des = "你一阵鼓捣...打开宝箱 \n 发现宝箱里面藏着一个颗<color=purple>敲除果实</color>！\n "
              "你食用过后，获得一次敲除拟态天赋的机会。";
    } else if (r <= 19) {
        add(&GameManager::skillPonit, 300);
        des = "你一阵鼓捣...打开宝箱 \n 发现宝箱里面藏着一个颗<color=purple>技能果实</color>！\n "
              "你食用过后，获得获得300技能点。";
    } else if (r <= 26) {
        // Grants 70 % of the experience needed, so 140 when needExp is 200.
        if (auto* p = playerUnit()) p->Exp += RoundHalfEven(0.7f * p->needExp);
        des = "你一阵鼓捣...打开宝箱 \n 发现宝箱里面藏着一个颗<color=purple>经验果实</color>！\n "
              "你食用过后，获得大量经验值。";
    } else if (r <= 33) {
        add(&GameManager::gemstone, 59);
        des = "你一阵鼓捣...打开宝箱 \n 发现宝箱里面藏着<color=purple>59颗宝石</color>！";
    } else if (r <= 65) {
        add(&GameManager::gemstone, 10);
        des = "你一阵鼓捣...打开宝箱 \n 发现宝箱里面藏着<color=purple>10颗宝石</color>！";
    } else {
        des = "你一阵鼓捣...打开宝箱 \n 发现宝箱里面空空如也！";
    }
    if (auto* mes = MesManager::instance) {
        if (popup) {
            mes->showBoxInfo(des);
        } else {
            // One log line: the popup's line breaks become spaces.
            std::string line;
            // Runs of spaces shrink to one and leading ones are dropped, so a space, a line break
            // and a space come out as a single space.
            for (char ch : des) {
                char c = ch == '\n' ? ' ' : ch;
                if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
            }
            mes->mes_box(line);
        }
    }
    useUp(this, 宝箱面板);
}

void 宝箱::关闭宝箱面板() {
    hidePanel(宝箱面板, this);
    setPanelOpen(false);
}

void 宝箱::Reflect(FieldVisitor& v) {
    Tile::Reflect(v);
    FIELD(宝箱面板);
    METHOD(解锁宝箱);
    METHOD(关闭宝箱面板);
}

// ---- blessing fountain ----

void 祝福之泉::Awake() {
    // The label and picture live in the fountain's own tree, so every copy finds its own.
    if (!sp) sp = GetComponent<SpriteRenderer>();
    if (!name_text) name_text = entity->GetComponentInChildren<Text>(true);
}

void 祝福之泉::Update() {
    // Read before the timer advances, so the frame that crosses the limit still counts as empty:
    // 59.99 plus 0.02 passes 60, and the picture changes on the next frame.
    bool full = 泉水计时器 >= kRefillSeconds;
    if (!full) 泉水计时器 += time().deltaTime;
    // Label and picture are written only when the fountain empties or fills.
    if (!shown_.Changed(name_text, sp, full)) return;
    if (name_text) name_text->text = full ? "<color='#02F635'>祝福之泉</color>" : "<color='#8C908D'>祝福之泉</color>";
    if (sp) sp->color = full ? Color::White() : Color::Rgb(0x8C, 0x90, 0x8D);
    if (sp) sp->sprite = full ? "fountain" : "fountain_empty";
}

void 祝福之泉::OnTriggerEnter2D(Collider2D* other) {
    if (!touchedByPlayer(other) || 泉水计时器 < kRefillSeconds || panelOpen()) return;
    showPanel(祝福之泉面板, this);
    setPanelOpen(true);
}

void 祝福之泉::饮用祝福之泉() {
    // Tested again here because drinking leaves the panel open, and a second press must get the
    // refill message instead of another drink.
    if (泉水计时器 >= kRefillSeconds) {
        PlayEffect(6);
        泉水计时器 = 0;
        post("~咕咕咕，饮用了泉水，神清气爽！");
        // No clamping here: the player's own per-frame step does it.
        if (auto* p = playerUnit()) {
            // With a MaxHp of 250 this adds 75, whatever life the player has now.
            p->Hp += RoundHalfEven(0.3f * p->MaxHp);
            p->Mp += RoundHalfEven(0.3f * p->MaxMp);
        }
    } else {
        post("祝福泉水正在重新汇聚，等待一段时间再来吧！");
    }
}

void 祝福之泉::关闭祝福之泉面板() {
    hidePanel(祝福之泉面板, this);
    setPanelOpen(false);
}

void 祝福之泉::Reflect(FieldVisitor& v) {
    Tile::Reflect(v);
    FIELD(祝福之泉面板);
    FIELD(泉水计时器);
    METHOD(饮用祝福之泉);
    METHOD(关闭祝福之泉面板);
}
