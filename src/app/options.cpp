#include "app/options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

const char* UsageText() {
    return "用法: slime-dungeon [选项]\n"
           "  --headless          无窗口运行（终端输出消息）\n"
           "  --script FILE       执行自动化脚本（隐含 --headless）\n"
           "  --seconds N         无窗口时运行 N 秒游戏时间\n"
           "  --dt SECONDS        无窗口时每帧的时间（默认 1/60）\n"
           "  --seed N            固定随机种子\n"
           "  --plain             去掉颜色标签（否则用 ANSI 颜色）\n"
           "  --load              以“读取游戏”开始\n"
           "  --demo              无图形显示时的自动挂机演示（按真实时间运行）\n"
           "  --data-dir DIR      存档与设置所在的文件夹\n"
           "  --resources DIR     游戏数据文件夹（含 Json/ 与 Sounds/）\n"
           "  --font FILE         使用指定字体文件\n"
           "  --size WxH          窗口大小（默认 1280x720）\n"
           "  --screenshot FILE   渲染若干帧后保存 PNG 截图并退出\n"
           "  --frames N          截图前渲染的帧数（默认 3）\n"
           "  --help              显示本帮助\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    auto need = [&](int& i, std::string& value) {
        if (i + 1 >= argc) {
            error = std::string("选项缺少参数: ") + argv[i];
            return false;
        }
        value = argv[++i];
        return true;
    };
    auto number = [&](const std::string& s, double& v) {
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        if (s.empty() || *end) {
            error = "不是数字: " + s;
            return false;
        }
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string v;
        double d = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--demo") o.demo = o.headless = true;
        else if (a == "--plain") o.plain = true;
        else if (a == "--load") o.loadGame = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--script") {
            if (!need(i, o.script)) return false;
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!need(i, o.dataDir)) return false;
        } else if (a == "--resources") {
            if (!need(i, o.resources)) return false;
        } else if (a == "--font") {
            if (!need(i, o.font)) return false;
        } else if (a == "--screenshot") {
            if (!need(i, o.screenshot)) return false;
            if (o.frames == 0) o.frames = 3;
        } else if (a == "--seconds") {
            if (!need(i, v) || !number(v, d)) return false;
            o.seconds = d;
        } else if (a == "--dt") {
            if (!need(i, v) || !number(v, d)) return false;
            if (d <= 0 || d > 1) {
                error = "--dt 必须在 0 到 1 秒之间";
                return false;
            }
            o.dt = float(d);
        } else if (a == "--frames") {
            if (!need(i, v) || !number(v, d)) return false;
            o.frames = int(d);
        } else if (a == "--seed") {
            if (!need(i, v) || !number(v, d)) return false;
            o.seed = uint64_t(std::strtoull(v.c_str(), nullptr, 10));
            o.seedGiven = true;
        } else if (a == "--size") {
            if (!need(i, v)) return false;
            int w = 0, h = 0;
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 160 || h < 120) {
                error = "窗口大小格式应为 宽x高，例如 1280x720";
                return false;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "未知选项: " + std::string(a);
            return false;
        }
    }
    return true;
}
