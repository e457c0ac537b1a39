/*
 * Turns the time the game was closed into an idle-hunting replay and reports what it brought.
 * NoteClosing stores the closing time and idle mode; on the next load Start schedules
 * OfferTimeAway, which uses up that record and opens the offer. 继续挂机 passes the capped seconds to
 * Play, which snapshots the player and installs nextFrame as the scene's catchUp. finish, reached
 * from nextFrame or 停止离线挂机, turns the snapshot into gains and shows the summary. Play puts file
 * landings on hold, so each way out of a replay has to release them.
 */
#include "game/away_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/persistent_files.h"
#include "engine/settings_store.h"
#include "map/map_manager.h"
#include "relics/relics_base.h"
#include "skills/skill_base.h"
#include "ui/login_manager.h"
#include "ui/mes_manager.h"

namespace {
void post(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}
void show(Entity* e, bool on) {
    if (e) e->SetActive(on);
}
// Null until the save manager and its player exist; callers have to allow for that.
PlayerUnit* player() {
    auto* slm = SaveLoadManager::instance;
    return slm && slm->Player ? slm->Player->GetComponent<PlayerUnit>() : nullptr;
}
// Without a FightManager the run counts as still going.
bool runOver() {
    auto* fm = FightManager::instance;
    return fm && (fm->fightType == FightType::gameOver || fm->fightType == FightType::gameVictory);
}
int floorNow() { return MapManager::instance ? MapManager::instance->map_layers : 0; }
int gemsNow() { return GameManager::instance ? GameManager::instance->gemstone : 0; }

std::vector<int> skillIds(const PlayerUnit* p) {
    std::vector<int> ids;
    if (p)
        for (const SkillBase* s : p->mon_skill_list)
            if (s && !s->removed) ids.push_back(s->skillID);
    return ids;
}
std::vector<int> relicIds(const PlayerUnit* p) {
    std::vector<int> ids;
    if (p)
        for (Entity* e : p->mon_relics_list)
            if (auto* r = e && !e->destroyed ? e->GetComponent<RelicsBase>() : nullptr) ids.push_back(r->relicsId);
    return ids;
}
bool had(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The names of a list, a few of them: a summary is read at a glance.
std::string names(const std::vector<std::string>& list) {
    // Seven entries show the first five names followed by " 等 7 个"; five or fewer show no count.
    constexpr size_t kShown = 5;
    if (list.empty()) return "无";
    std::string out;
    for (size_t i = 0; i < list.size() && i < kShown; ++i) out += (i ? "、" : "") + list[i];
    if (list.size() > kShown) out += " 等 " + std::to_string(list.size()) + " 个";
    return out;
}
// A negative number brings its own minus sign, and zero gets none.
std::string signedNumber(int n) { return (n > 0 ? "+" : "") + std::to_string(n); }

// A stored 0, or a negative value clamped to 0, turns the offer off, because OfferTimeAway stops
// at hours <= 0.
int maxHours() {
    if (!SettingsStore::HasKey(AwayManager::kMaxHoursKey)) return AwayManager::kDefaultMaxHours;
    // A month at most: the seconds stay an int, and the replay a matter of minutes.
    constexpr int kLongest = 24 * 31;
    // The upper bound is 744 hours, or 2678400 seconds, which fits the int 离线秒数.
    return std::clamp(SettingsStore::GetInt(AwayManager::kMaxHoursKey), 0, kLongest);
}
}  // namespace

bool AwayManager::savedRunLoaded() const {
    // Only the run that was closed: a load that fell back to a fresh floor is another game.
    auto* slm = SaveLoadManager::instance;
    // Without a save manager every file counts as not loaded, so no replay starts on an unknown
    // state.
    auto missing = [slm](const char* file) {
        return !slm || std::find(slm->notLoaded.begin(), slm->notLoaded.end(), file) != slm->notLoaded.end();
    };
    PlayerUnit* p = player();
    // Both the player and the map must have come from their files, and the player must be alive in
    // an unfinished run.
    return PersistentFiles::Present(PlayerUnit::PLAYER_DATA) && !missing(PlayerUnit::PLAYER_DATA) &&
           !missing(SaveLoadManager::MAP_TILE_DATE) && p && p->Hp > 0 && !runOver();
}

void AwayManager::Start() {
    // Offered once the loaded game stands: the other components start in any order.
    if (LoginManager::gameType != "读取游戏") return;
    offerPending_ = true;
    // Deferred with a delay of 0, so the check of the loaded run does not happen inside Start
    // itself.
    Invoke(
        [this] {
            // Play clears the flag, so a replay started before this callback runs is not followed
            // by an offer.
            if (!offerPending_) return;
            offerPending_ = false;
            OfferTimeAway();
        },
        0);
}

// Records nothing unless idle hunting is on and the run is still open.
void AwayManager::NoteClosing() {
    auto* mm = MonsterManager::instance;
    if (!mm || mm->removed || !mm->挂机中() || runOver()) return;
    bool extras = GameManager::instance && GameManager::instance->是否自动挖矿;
    // Closed while the time away plays: what is left of it is owed to the next load.
    int64_t owed = 0;
    if (AwayManager* away = instance; away && away->正在回放)
        owed = int64_t(double(away->summary.framesAsked - away->summary.framesPlayed) * double(kFrameSeconds));
    // Moving the closing time back adds the unplayed rest to the next absence. With 600 seconds
    // left at clock 10000 it stores 9400, so a load at 10100 counts 700 seconds.
    SettingsStore::SetString(kClosedAtKey, std::to_string(mm->scene().services().wallClock() - owed));
    // 2 means 是否自动挖矿 was on, 1 means plain idle hunting; OfferTimeAway and PlayAsClosed read it
    // back.
    SettingsStore::SetInt(kIdleKey, extras ? 2 : 1);
    // Settings stay in memory until Save, so without this the record would be lost with the
    // process.
    SettingsStore::Save();
}

// Deletes the keys in memory only; the callers follow it with Save.
void AwayManager::ForgetClosing() {
    if (!SettingsStore::HasKey(kIdleKey) && !SettingsStore::HasKey(kClosedAtKey)) return;
    SettingsStore::DeleteKey(kIdleKey);
    SettingsStore::DeleteKey(kClosedAtKey);
}

void AwayManager::OfferTimeAway() {
    if (!SettingsStore::HasKey(kIdleKey) || 正在回放) return;
    int idle = SettingsStore::GetInt(kIdleKey);
    std::string at = SettingsStore::GetString(kClosedAtKey);
    // Offered once, whatever the answer: a second load does not play it again.
    ForgetClosing();
    // Saved before the checks below, so a record that turns out unusable is used up as well.
    SettingsStore::Save();
    int64_t closedAt = 0;
    auto [end, ec] = std::from_chars(at.data(), at.data() + at.size(), closedAt);
    // The whole string has to be a number: empty text, trailing characters or an overflow end the
    // offer quietly.
    if (idle <= 0 || ec != std::errc() || end != at.data() + at.size()) return;
    if (!savedRunLoaded()) return;
    int64_t away = scene().services().wallClock() - closedAt;
    if (away < 0) post("<color=yellow>系统时间早于上次关闭游戏的时间，离线挂机不计时。</color>");
    int hours = maxHours();
    // A clock that went backwards has already posted its message; an absence of exactly 0 seconds
    // ends without one.
    if (away <= 0 || hours <= 0) return;
    int64_t cap = int64_t(hours) * 3600;
    超出上限 = away > cap;
    // The minimum is taken in 64 bits before narrowing, so a very long absence can't overflow the
    // int. With a cap of 8 hours, 36000 seconds away become 28800 and 超出上限 is true.
    离线秒数 = int(std::min(away, cap));
    带挂机设置 = idle == 2;
    if (离线时长) {
        // Shows the real absence, not the capped one; the next line explains the difference.
        std::string text = "离线 " + DurationText(long(away));
        if (超出上限) text += "\n超过 " + std::to_string(hours) + " 小时的部分不计，只挂机 " + std::to_string(hours) + " 小时";
        text += 带挂机设置 ? "\n挂机方式：自动挖矿、开宝箱、下楼" : "\n挂机方式：只打本层怪物";
        离线时长->text = text;
    }
    show(离线挂机界面, true);
}

void AwayManager::继续挂机() {
    show(离线挂机界面, false);
    if (离线秒数 <= 0) return;
    // Restores the mining mode the game was closed with before the first replayed frame.
    if (auto* gm = GameManager::instance) gm->是否自动挖矿 = 带挂机设置;
    bool capped = 超出上限;
    // Play resets summary, so capped can be set only after it has succeeded. The seconds go in by
    // value, so Play zeroing 离线秒数 doesn't shorten the replay.
    if (Play(离线秒数)) summary.capped = capped;
}

void AwayManager::关闭离线挂机界面() {
    show(离线挂机界面, false);
    // With no seconds left, 继续挂机 does nothing more than hide the panel. The stored record is
    // already gone, so declining is final.
    离线秒数 = 0;
}

// Replays a given length instead of the measured absence, in the stored idle mode. With no record
// it assumes the extras were on. The mode has to be read before ForgetClosing deletes it.
bool AwayManager::PlayAsClosed(double seconds) {
    bool extras = !SettingsStore::HasKey(kIdleKey) || SettingsStore::GetInt(kIdleKey) == 2;
    ForgetClosing();
    SettingsStore::Save();
    if (!savedRunLoaded()) return false;
    if (auto* gm = GameManager::instance) gm->是否自动挖矿 = extras;
    return Play(seconds);
}

bool AwayManager::Play(double seconds) {
    offerPending_ = false;  // a script's or the command line's replay takes the place of the offer
    // Adding 0.5 rounds to the nearest frame; less than half a frame becomes 0 and is refused
    // below.
    long frames = long(seconds / double(kFrameSeconds) + 0.5);
    if (正在回放 || !(frames > 0) || runOver()) return false;
    // One time away at a time: an offer still open is answered by this replay.
    show(离线挂机界面, false);
    离线秒数 = 0;
    if (auto* mm = MonsterManager::instance; mm && !mm->挂机中()) mm->开始挂机();
    summary = {};
    summary.framesAsked = frames;
    PlayerUnit* p = player();
    summary.fromFloor = floorNow();
    summary.fromLevel = p ? p->LV : 0;
    // Holds the starting count during the replay; finish replaces it with the difference.
    summary.gems = gemsNow();
    startSkills_ = skillIds(p);
    startRelics_ = relicIds(p);
    正在回放 = true;
    // Each fight still saves first, but the disk gets the newest whole save only now and then.
    PersistentFiles::HoldLandings(true);
    // No real minute or percentage is -1, so the first showProgress writes both texts.
    shownMinute_ = shownPercent_ = -1;
    showProgress();
    show(离线挂机进度界面, true);
    scene().catchUpDt = kFrameSeconds;
    // nextFrame returns true while more frames are wanted, and false once it has called finish.
    scene().catchUp = [this] { return nextFrame(); };
    return true;
}

bool AwayManager::nextFrame() {
    // The frame is counted before the checks, so the one that ends the run is included in the time
    // played.
    ++summary.framesPlayed;
    // A game over stops idle hunting and a won run ends it: nothing more happens without the player.
    if (summary.framesPlayed >= summary.framesAsked || runOver()) {
        finish();
        return false;
    }
    // Writes the held saves out at intervals, so a long replay doesn't leave everything to the
    // end.
    if (summary.framesPlayed % kLandEveryFrames == 0) PersistentFiles::LandHeld();
    showProgress();
    return true;
}

// The hold is shared by all persistent files and would outlive this object if it were destroyed
// mid-replay.
AwayManager::~AwayManager() {
    if (正在回放) PersistentFiles::HoldLandings(false);
}

void AwayManager::停止离线挂机() {
    if (!正在回放) return;
    // The replay is ended from outside nextFrame, so the callback has to be removed here.
    // cancelled is set before finish because finish builds the summary text from it.
    scene().catchUp = nullptr;
    summary.cancelled = true;
    finish();
}

void AwayManager::关闭离线挂机总结() { show(离线挂机总结界面, false); }

void AwayManager::showProgress() {
    // Play refuses a length of zero frames, so the divisor is positive during a replay.
    double done = double(summary.framesPlayed) / double(summary.framesAsked);
    if (进度条) 进度条->fillAmount = float(done);
    // Truncated, so 99.9% still reads 99%. The text is rebuilt only when the whole percentage
    // changes.
    if (int percent = int(done * 100); 进度百分比 && percent != shownPercent_) {
        shownPercent_ = percent;
        进度百分比->text = std::to_string(percent) + "%";
    }
    // Counts full minutes, so 119 seconds is still minute 1, and the text changes at most once per
    // replayed minute.
    long minute = long(double(summary.framesPlayed) * double(kFrameSeconds)) / 60;
    if (!进度文字 || minute == shownMinute_) return;
    shownMinute_ = minute;
    long asked = long(double(summary.framesAsked) * double(kFrameSeconds) + 0.5);
    进度文字->text = "已挂机 " + DurationText(minute * 60) + "，共 " + DurationText(asked);
}

void AwayManager::finish() {
    正在回放 = false;
    PersistentFiles::HoldLandings(false);
    auto* fm = FightManager::instance;
    PlayerUnit* p = player();
    summary.deaths = fm && fm->fightType == FightType::gameOver ? 1 : 0;
    summary.kingFell = fm && fm->fightType == FightType::gameVictory;
    summary.toFloor = floorNow();
    summary.floors = summary.toFloor - summary.fromFloor;
    // Without a player the starting level is kept, so the gain reads 0.
    summary.toLevel = p ? p->LV : summary.fromLevel;
    summary.levels = summary.toLevel - summary.fromLevel;
    // Starting with 120 and ending with 150 gives 30; spending more than was earned gives a
    // negative number.
    summary.gems = gemsNow() - summary.gems;
    if (p) {
        // Compares by id against the snapshot: another copy of a skill held at the start isn't
        // listed, nor is one gained and removed again during the replay.
        for (const SkillBase* s : p->mon_skill_list)
            if (s && !s->removed && !had(startSkills_, s->skillID)) summary.skills.push_back(s->skillName);
        for (Entity* e : p->mon_relics_list)
            if (auto* r = e && !e->destroyed ? e->GetComponent<RelicsBase>() : nullptr; r && !had(startRelics_, r->relicsId))
                summary.relics.push_back(r->relicsName);
    }
    show(离线挂机进度界面, false);
    // Runs after all the fields above are filled in, since SummaryText reads them.
    if (总结文字) 总结文字->text = SummaryText();
    show(离线挂机总结界面, true);
}

// 45 gives "45 秒", 0 gives "0 分", and 3725 gives "1 小时 2 分": from one minute up, the leftover
// seconds are dropped.
std::string AwayManager::DurationText(long seconds) {
    if (seconds > 0 && seconds < 60) return std::to_string(seconds) + " 秒";
    long h = seconds / 3600, m = seconds % 3600 / 60;
    return (h > 0 ? std::to_string(h) + " 小时 " : std::string()) + std::to_string(m) + " 分";
}

std::string AwayManager::SummaryText() const {
    const Summary& s = summary;
    long played = long(double(s.framesPlayed) * double(kFrameSeconds) + 0.5);
    long asked = long(double(s.framesAsked) * double(kFrameSeconds) + 0.5);
    std::string out = "挂机时间：" + DurationText(played);
    // The total appears only when the replay ended early. A stop by the player adds "中途停止"; a
    // finished run closes the bracket without it.
    if (played != asked) out += "（共 " + DurationText(asked) + (s.cancelled ? "，中途停止）" : "）");
    if (s.capped) out += "\n离线超过 " + std::to_string(maxHours()) + " 小时，超出的时间不计";
    out += "\n下楼：" + std::to_string(s.floors) + " 层（第 " + std::to_string(s.fromFloor) + " 层 → 第 " +
           std::to_string(s.toFloor) + " 层）";
    out += "\n升级：" + std::to_string(s.levels) + " 级（LV." + std::to_string(s.fromLevel) + " → LV." +
           std::to_string(s.toLevel) + "）";
    out += "\n宝石：" + signedNumber(s.gems);
    out += "\n击杀：" + std::to_string(s.kills) + " 只";
    out += "\n新技能：" + names(s.skills);
    out += "\n新遗物：" + names(s.relics);
    out += "\n倒下：" + std::to_string(s.deaths) + " 次";
    if (s.deaths > 0) out += "（挂机已停止）";
    out += s.kingFell ? "\n魔王：<color=yellow>已被击败，新王加冕！</color>" : "\n魔王：未击败";
    return out;
}

// Puts the panels, the offer's values and the four button operations on the field list, where they
// can be reached by name.
void AwayManager::Reflect(FieldVisitor& v) {
    FIELD(离线挂机界面);
    FIELD(离线时长);
    FIELD(离线挂机进度界面);
    FIELD(进度条);
    FIELD(进度百分比);
    FIELD(进度文字);
    FIELD(离线挂机总结界面);
    FIELD(总结文字);
    FIELD(离线秒数);
    FIELD(超出上限);
    FIELD(带挂机设置);
    FIELD(正在回放);
    METHOD(继续挂机);
    METHOD(关闭离线挂机界面);
    METHOD(停止离线挂机);
    METHOD(关闭离线挂机总结);
}
