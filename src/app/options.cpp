/*
 * Turns the command line into an Options record. ParseOptions goes through the arguments from left
 * to right, takes values with need, checks them with the number helpers and stops at the first
 * error with a message. Options that imply others set them on the spot, while combinations are
 * judged after the loop, when the order no longer matters. On failure the record may be partly
 * filled, so the caller should not use it.
 */
#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

const char* UsageText() {
    // Ends with a newline because main adds none. Defaults are spelled out by hand: changing the 3
    // frames that --screenshot sets below means changing this text too.
    return "用法: slime-dungeon [选项]\n"
           "  --headless          无窗口运行（终端输出消息）\n"
           "  --script FILE       执行自动化脚本（隐含 --headless）\n"
           "  --seconds N         无窗口时运行 N 秒游戏时间\n"
           "  --dt SECONDS        无窗口时每帧的时间（默认 1/60）\n"
           "  --away SECONDS      无窗口：读取存档，先离线挂机 SECONDS 秒（隐含 --headless 与 --load）\n"
           "  --seed N            固定随机种子\n"
           "  --plain             去掉颜色标签（否则用 ANSI 颜色）\n"
           "  --load              以“读取游戏”开始\n"
           "  --new-game          窗口直接开始新游戏（不经过标题画面）\n"
           "  --demo              无图形显示时的自动挂机演示（按真实时间运行）\n"
           "  --data-dir DIR      存档与设置所在的文件夹\n"
           "  --resources DIR     游戏数据文件夹（含 Json/ 与 Sounds/）\n"
           "  --font FILE         使用指定字体文件\n"
           "  --size WxH          窗口大小（默认 1280x720）\n"
           "  --screenshot FILE   渲染若干帧后保存 PNG 截图并退出\n"
           "  --frames N          截图前渲染的帧数（默认 3）\n"
           "  --verbose           日志里也写调试信息（窗口写入 game.log，无窗口写到标准错误）\n"
           "  --version           显示版本号\n"
           "  --help              显示本帮助\n";
}

namespace {
// Numbers are checked after conversion: a NaN, an infinity or a value that
// rounds to zero in float would otherwise pass a plain range test.
bool wholeNumber(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars takes no leading blank or plus sign and reports overflow through ec; comparing p
    // with e refuses trailing text such as "12x".
    auto [p, ec] = std::from_chars(b, e, out);
    return !s.empty() && ec == std::errc() && p == e;
}
bool decimal(const std::string& s, double& out) {
    // strtod would skip leading blanks, so they are refused here first.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !*end && std::isfinite(out);
}
bool pixels(std::string_view s, int lo, int& out) {
    long long v = 0;
    // The range is tested on the wide value, before narrowing to int could change it; out is
    // written only on success.
    if (!wholeNumber(std::string(s), v) || v < lo || v > kMaxWindowSide) return false;
    out = int(v);
    return true;
}
}  // namespace

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    // Takes the argument after the option and moves i past it, so the loop does not read it as an
    // option. Whatever follows is taken, even if it starts with dashes: "--script --plain" names a
    // file "--plain".
    auto need = [&](int& i, std::string& value) {
        if (i + 1 >= argc) {
            error = std::string("选项缺少参数: ") + argv[i];
            return false;
        }
        value = argv[++i];
        if (value.empty()) {
            // i already stands on the empty value, so the option's name is one place back.
            error = std::string("选项的参数不能为空: ") + argv[i - 1];
            return false;
        }
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string v;
        double d = 0;
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--demo") o.demo = o.headless = true;
        else if (a == "--plain") o.plain = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--load") o.loadGame = true;
        else if (a == "--new-game") o.newGame = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--script") {
            if (!need(i, o.script)) return false;
            std::error_code ec;
            // The error-code form does not throw. A path that does not exist passes here and is
            // reported when RunHeadless fails to open it.
            if (std::filesystem::is_directory(o.script, ec)) {
                error = "--script 需要一个脚本文件，这是文件夹: " + o.script;
                return false;
            }
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!need(i, o.dataDir)) return false;
        } else if (a == "--resources") {
            if (!need(i, o.resources)) return false;
        } else if (a == "--font") {
            if (!need(i, o.font)) return false;
        } else if (a == "--screenshot") {
            if (!need(i, o.screenshot)) return false;
            // Zero means no count was given. "--frames 10 --screenshot a.png" keeps 10, and in the
            // other order the later --frames replaces the 3.
            if (o.frames == 0) o.frames = 3;
        } else if (a == "--seconds") {
            if (!need(i, v)) return false;
            // Negative values are refused because RunHeadless reads a negative limit as no limit
            // at all; 0 is allowed.
            if (!decimal(v, d) || d < 0 || d > kMaxRunSeconds) {
                error = "--seconds 需要 0 到 " + std::to_string(long(kMaxRunSeconds)) + " 之间的秒数: " + v;
                return false;
            }
            o.seconds = d;
        } else if (a == "--away") {
            if (!need(i, v)) return false;
            if (!decimal(v, d) || d < 0 || d > kMaxRunSeconds) {
                error = "--away 需要 0 到 " + std::to_string(long(kMaxRunSeconds)) + " 之间的秒数: " + v;
                return false;
            }
            o.away = d;
            // The time away is played on a loaded save and only RunHeadless handles it, so both
            // are switched on.
            o.headless = o.loadGame = true;
        } else if (a == "--dt") {
            if (!need(i, v)) return false;
            // Checked as the float the frames will use: 1e-50 is 0 there.
            if (!decimal(v, d) || !(float(d) >= kMinFrameSeconds) || float(d) > 1) {
                error = "--dt 必须在 0.000001 到 1 秒之间: " + v;
                return false;
            }
            // Kept as rounded to float, so the time RunHeadless adds up matches what it passes to
            // each frame.
            o.dt = float(d);
        } else if (a == "--frames") {
            if (!need(i, v)) return false;
            if (!wholeNumber(v, n) || n < 1 || n > kMaxFrames) {
                error = "--frames 需要 1 到 " + std::to_string(kMaxFrames) + " 之间的整数: " + v;
                return false;
            }
            o.frames = int(n);
        } else if (a == "--seed") {
            if (!need(i, v)) return false;
            uint64_t seed = 0;
            // Parsed apart from wholeNumber, whose signed type would refuse the upper half of the
            // 64-bit range; for an unsigned type from_chars accepts no minus sign.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "--seed 需要一个不小于 0 的整数: " + v;
                return false;
            }
            o.seed = seed;
            // Lets 0 be a real seed: without this flag main seeds from the clock.
            o.seedGiven = true;
        } else if (a == "--size") {
            if (!need(i, v)) return false;
            std::string_view sv = v;
            // Splits at the first 'x'; in "1280x720x2" the height becomes "720x2", which pixels
            // refuses. Width and height are stored only once both have passed.
            size_t x = sv.find('x');
            int w = 0, h = 0;
            if (x == std::string_view::npos || !pixels(sv.substr(0, x), 160, w) || !pixels(sv.substr(x + 1), 120, h)) {
                error = "窗口大小格式应为 宽x高，例如 1280x720（宽 160 到 16384，高 120 到 16384）: " + v;
                return false;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "未知选项: " + std::string(a);
            return false;
        }
    }
    // A value of 0 or more means --away was given. The script and demo branches of RunHeadless
    // never look at it, so the pair is refused rather than silently ignored.
    if (o.away >= 0 && (!o.script.empty() || o.demo)) {
        error = "--away 不能与 --script 或 --demo 一起使用（脚本里用 away 命令）";
        return false;
    }
    return true;
}
