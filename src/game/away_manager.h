#pragma once
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/ui.h"

// Idle hunting goes on while the game is closed: the time away is played for
// real when the save is loaded, frame by frame with the game's own rules, as
// fast as the machine goes and without drawing, then summed up.
//
// Closing the game while idle hunting runs records when and how it hunted in
// the stored settings; loading that save offers the time since. Any save-all
// forgets the record: it belongs to the save that was on disk at closing.
class AwayManager : public Manager<AwayManager> {
    COMPONENT(AwayManager)
public:
    // Stored settings: when the game was closed (wall-clock seconds since 1970, as
    // text: an int ends in 2038), and how idle hunting ran then (1 on, 2 with its extras).
    static constexpr const char* kClosedAtKey = "离线挂机关闭时间";
    static constexpr const char* kIdleKey = "离线挂机";
    // At most this many hours are played (24 when the key is absent).
    static constexpr const char* kMaxHoursKey = "离线挂机上限小时";
    static constexpr int kDefaultMaxHours = 24;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // While it plays, the newest save reaches the disk every ten game minutes (and at the end).
    static constexpr long kLandEveryFrames = 36000;

    Entity* 离线挂机界面 = nullptr;  // the offer: how long, play it or skip
    Text* 离线时长 = nullptr;
    Entity* 离线挂机进度界面 = nullptr;
    Image* 进度条 = nullptr;  // filled as it plays
    Text* 进度百分比 = nullptr;
    Text* 进度文字 = nullptr;
    Entity* 离线挂机总结界面 = nullptr;
    Text* 总结文字 = nullptr;

    // The offer in hand, in whole seconds.
    int 离线秒数 = 0;
    bool 超出上限 = false;
    bool 带挂机设置 = false;  // the extras were on at closing
    bool 正在回放 = false;

    // What the time away did, filled as it plays.
    struct Summary {
        long framesAsked = 0, framesPlayed = 0;
        int floors = 0, fromFloor = 0, toFloor = 0;
        int levels = 0, fromLevel = 0, toLevel = 0;
        int gems = 0, kills = 0, deaths = 0;
        std::vector<std::string> skills, relics;
        bool kingFell = false, cancelled = false, capped = false;
    };
    Summary summary;

    ~AwayManager() override;
    void Awake() override { RegisterSingleton(); }
    void Start() override;

    // Called by the front end when the game closes or goes to the background.
    static void NoteClosing();
    // Forgets the record of the last closing (every save-all does).
    static void ForgetClosing();

    // The record's time away, if the loaded run may play it: opens the offer panel.
    void OfferTimeAway();
    // The offer panel's buttons.
    void 继续挂机();
    void 关闭离线挂机界面();
    // Starts idle hunting if it is off and plays `seconds` at once (scripts, --away, the panel).
    bool Play(double seconds);
    // The command line's time away from the loaded save (false without one): idle hunting
    // as the record of closing says (with its extras when there is none), the record
    // forgotten, then Play.
    bool PlayAsClosed(double seconds);
    // Cancels the replay: what was played stays.
    void 停止离线挂机();
    void 关闭离线挂机总结();
    // A monster beaten while the time away plays.
    void CountKill() {
        if (正在回放) ++summary.kills;
    }

    // "3 小时 12 分", "12 分", "42 秒": whole units, nothing after the point.
    static std::string DurationText(long seconds);
    std::string SummaryText() const;

    void Reflect(FieldVisitor& v) override;

private:
    // The save on disk, loaded whole into a live run.
    bool savedRunLoaded() const;
    bool nextFrame();
    void finish();
    void showProgress();
    std::vector<int> startSkills_, startRelics_;
    long shownMinute_ = -1;
    int shownPercent_ = -1;
    bool offerPending_ = false;
};
