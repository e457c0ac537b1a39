// The dream panel shown at a new game, and the gift-code panel opened from the settings.
#include <string>

#include "meta/dream_manager.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "game/cdk_manager.h"
#include "ui/cheat_manager.h"
#include "ui/ui_manager.h"

using namespace layout;

namespace {
// Shared by each tile's points line and the panel's level line, so the two read as the same
// quantity.
const Color kDreamColor = Color::Rgb(190, 160, 255);

// The picture of each option: what it puts on the player or the monsters.
const char* const kDreamIcons[DreamManager::kDreamOptions] = {
    "icons/buff_0",   "icons/buff_1",   "icons/buff_10",  "icons/buff_4",   "icons/buff_6",
    "icons/buff_8",   "icons/skill_10", "icons/talent_1", "icons/talent_2", "icons/talent_5",
    "icons/talent_8", "icons/relic_2",  "icons/relic_7",  "icons/relic_14", "icons/relic_15"};

// Builds one tile and hands its widgets to the DreamChoose component placed on it, which handles
// the click. The id also indexes kDreamIcons, so it must stay below DreamManager::kDreamOptions.
void buildOption(Scene& s, Entity* grid, DreamManager* dm, int id, float x, float y, float w,
                 float h) {
    std::string n = std::to_string(id);
    // The component can only be added once the button's entity exists, so Press gets an empty
    // action here. The real click is attached below, after option has been created.
    Button* tile = Press(
        s, grid, "梦境_" + n, "", x, y, w, h, "梦境选项_" + n, [] {}, kEntryColor);
    auto* option = tile->entity->AddComponent<DreamChoose>();
    option->dreamId = id;
    tile->AddListener([option] { option->Click_Choose(); });
    // The same click under the operation's name, so that running the operation by name does what
    // pressing the tile does.
    s.BindOperation("梦境选项_" + n, [option] { option->Click_Choose(); });
    // The tinted square frames the picture: white when chosen, dark grey when not.
    float cx = -w / 2 + 64;
    // With a 256 wide tile cx is -64, so this 108 wide square spans -118 to -10, ten units in from
    // the tile's left edge. The 96 wide picture then leaves a 6 unit border of it visible.
    Image* back = Box(s, tile->entity, "底色", cx, 6, 108, 108, DreamChoose::Off());
    back->sprite.clear();
    back->raycastTarget = false;
    option->image = back;
    Picture(s, tile->entity, "图标", kDreamIcons[id], cx, 6, 96);
    // Made after the picture so that it is drawn over it. It starts visible while the chosen mark
    // starts hidden, which together show an option not yet chosen.
    Image* veil = Box(s, tile->entity, "遮罩", cx, 6, 96, 96, Color::Rgb(10, 10, 16, 150));
    veil->sprite.clear();
    veil->raycastTarget = false;
    option->未选遮罩 = veil->entity;
    Image* mark = Box(s, tile->entity, "已选", cx, -50, 84, 30, kGold);
    mark->sprite.clear();
    mark->raycastTarget = false;
    Label(s, mark->entity, "文字", "已选择", 0, 0, 84, 30, 20, TextAnchor::MiddleCenter,
          Color::Rgb(40, 24, 0));
    option->选中标记 = mark->entity;
    mark->entity->SetActive(false);
    // For a 256 wide tile tw is 120, so the texts span 0 to 120: clear of the picture's frame,
    // which ends at -10, and 8 units short of the right edge.
    float tx = 60, tw = w - 136;
    option->名字 =
        Label(s, tile->entity, "名字", "梦境" + n, tx, 36, tw, 44, 28, TextAnchor::MiddleLeft);
    option->点数 =
        Label(s, tile->entity, "点数", "", tx, -6, tw, 36, 22, TextAnchor::MiddleLeft, kDreamColor);
    option->时机 = Label(s, tile->entity, "时机", "", tx, -42, tw, 32, 20, TextAnchor::MiddleLeft,
                         Color::Rgb(170, 170, 185));
    // The loop in BuildDreamPanel goes up from id 0, so the tiles are appended in id order.
    if (dm) dm->allDreamObj.push_back(tile->entity);
}
}  // namespace

// The UIManager has to be on the managers entity already, or the finished panel is not linked to
// it. Call this before BuildPanelContent: buildNewGameShade there starts from ui->梦境模式界面 to slip
// its shade under this panel.
void BuildDreamPanel(Scene& s, MainSceneRefs& refs) {
    if (!refs.managers || !refs.canvas) return;
    auto* dm = refs.managers->AddComponent<DreamManager>();
    auto* ui = refs.managers->GetComponent<UIManager>();
    constexpr float W = 1360, H = 940;
    // Below the status bar and left of the control column, like the column's panels.
    using namespace screen_layout;
    // This room, not the panel, is the canvas's direct child, so it is the entity the new-game
    // shade is ordered against.
    Entity* room = Inset(s, refs.canvas, "梦境模式区", 0, kControlW + 2 * kEdge, 0, kStatusBarH);
    Image* p = Box(s, room, "梦境模式界面", 0, 0, W, H, kPanelColor);
    Entity* e = p->entity;
    Fit(e);
    Label(s, e, "标题", "梦境模式", 0, H / 2 - 50, 600, 70, 48, TextAnchor::MiddleCenter, kGold);
    Label(s, e, "说明",
          "选择任意梦境让这一局更难（也可以不选）。击败魔王通关时，所选梦境的点数计入永久梦境等级；"
          "每一级梦境等级让你在每场战斗开始时获得0.5%的额外物理和魔法攻击力。",
          0, H / 2 - 125, W - 80, 80, 26);
    Entity* grid = Node(s, e, "梦境列表", 0, 60, W - 40, 480);
    constexpr int kCols = 5;
    constexpr float kW = 256, kH = 150, kGapX = 10, kGapY = 10;
    for (int id = 0; id < DreamManager::kDreamOptions; ++id) {
        // Places the tiles row by row around the grid's centre. Id 0 gives column 0, row 0 and
        // lands at (-532, 160); id 7 gives column 2, row 1 and lands at (0, 0). Five columns take
        // 5 * 256 + 4 * 10 = 1320, exactly the grid's width, and the y formula centres three rows,
        // so another option count or tile size needs these numbers reworked.
        int col = id % kCols, row = id / kCols;
        float x = (float(col) - (kCols - 1) / 2.0f) * (kW + kGapX);
        float y = (1.0f - float(row)) * (kH + kGapY);
        buildOption(s, grid, dm, id, x, y, kW, kH);
    }
    Image* des = Box(s, e, "梦境说明", 0, -250, W - 120, 90, Color::Rgb(16, 14, 26));
    des->raycastTarget = false;
    dm->dreamDes_text = Label(s, des->entity, "内容", "点一个梦境查看它的效果，再点一次取消选择。",
                              0, 0, W - 160, 80, 28);
    dm->梦境等级文本 = Label(s, e, "梦境等级", "", 0, -330, W - 120, 50, 30,
                             TextAnchor::MiddleCenter, kDreamColor);
    Press(
        s, e, "选择完毕", "选择完毕", 0, -H / 2 + 55, 280, 70, "选择完毕", [dm] { dm->选择完毕(); },
        Color::Rgb(120, 80, 170));
    // The level line shows from the first frame the panel is open, before any option is touched.
    e->AddComponent<梦境面板>();
    e->SetActive(false);
    if (ui) ui->梦境模式界面 = e;
}

// Run this after BuildPanelContent, which sets refs.panels and ui->设置页面. Without the first the
// panel goes straight on the canvas; without the second no opener button is made.
void BuildCdkPanel(Scene& s, MainSceneRefs& refs) {
    if (!refs.managers || !refs.canvas) return;
    auto* cdk = refs.managers->AddComponent<CdkManager>();
    refs.managers->AddComponent<CheatManager>();
    auto* ui = refs.managers->GetComponent<UIManager>();
    constexpr float W = 900, H = 520;
    Image* p = Box(s, refs.panels ? refs.panels : refs.canvas, "口令兑换界面", 0, 0, W, H, kPanelColor);
    Entity* e = p->entity;
    Fit(e);
    Label(s, e, "标题", "口令兑换", 0, H / 2 - 50, 600, 70, 48, TextAnchor::MiddleCenter, kGold);
    Picture(s, e, "礼物", "icons/gift", -W / 2 + 80, H / 2 - 80, 110);
    Label(s, e, "说明", "输入兑换口令领取奖励，每个口令只能兑换一次。", 0, 120, W - 80, 50, 28);
    Entity* field = Node(s, e, "口令输入", 0, 20, 640, 84);
    auto* input = field->AddComponent<InputField>();
    input->placeholder = "请输入口令";
    input->characterLimit = int(CdkManager::kMaxCodeBytes);
    cdk->inputField = input;
    cdk->兑换结果 =
        Label(s, e, "兑换结果", "", 0, -70, W - 80, 50, 30, TextAnchor::MiddleCenter, kGold);
    Press(
        s, e, "兑换", "兑换", -160, -H / 2 + 70, 260, 74, "GetCdkReward",
        [cdk] { cdk->GetCdkReward(); }, Color::Rgb(70, 130, 90))
        ->keepsFocus = true;
    // This button is made before the early return for a missing UIManager, so the action has to
    // check ui itself.
    Press(s, e, "关闭", "关闭", 160, -H / 2 + 70, 260, 74, "关闭口令兑换界面", [ui] {
        if (ui) ui->关闭口令兑换界面();
    });
    e->SetActive(false);
    // Opening goes through the UIManager, so without one there is nothing to bind and the panel
    // stays hidden.
    if (!ui) return;
    ui->口令兑换界面 = e;
    // A new visit starts without the answer to the last code.
    auto open = [ui, cdk] {
        // Only the result line is cleared; text left in the input field is not touched here.
        ui->打开口令兑换界面();
        cdk->兑换结果->text.clear();
    };
    // Bound apart from the button, so the operation exists even when there is no settings panel to
    // hold an opener.
    s.BindOperation("打开口令兑换界面", open);
    // Its opener sits on the settings panel, below the other settings.
    if (Entity* settings = ui->设置页面)
        Press(s, settings, "口令兑换", "口令兑换", -190, -290, 340, 80, "打开口令兑换界面", open,
              Color::Rgb(150, 110, 50));
}
