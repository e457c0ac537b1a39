/*
 * Breaks coloured text runs into lines by measured width, handling UTF-8 characters as views into
 * the caller's string. Layout cuts each run into tokens and feeds them in order to one Builder,
 * which tracks the x position on the open last line and decides before placing a token whether a
 * new line must start. That state carries over from run to run, so one line can hold pieces of
 * several runs.
 */
#include "app/desktop/text_layout.h"

namespace text_layout {

// The leading one bits give the length: 0xE4 >> 4 is 0xE, so three bytes. Anything invalid counts
// as 1, so loops over a string still move forward.
size_t CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// The views point into the buffer behind `s` and must not outlive it; tokens() also computes
// offsets from their addresses.
std::vector<std::string_view> SplitChars(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        // A sequence cut off by the end of the string yields just the bytes that are left.
        size_t n = std::min(CharLength(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

size_t CountChars(std::string_view s) {
    return SplitChars(s).size();
}

void PopLastChar(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    // Step back over continuation bytes to the lead byte.
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    // If the string holds nothing but continuation bytes, i has reached 0 and everything goes.
    s.erase(i);
}

std::string FirstChar(std::string_view s) {
    if (s.empty()) return {};
    return std::string(
        s.substr(0, std::min(CharLength(static_cast<unsigned char>(s[0])), s.size())));
}

namespace {
// Multi-byte characters fail the size test, so each becomes its own token, which is what lets
// Chinese break anywhere.
bool isWordChar(std::string_view ch) {
    return ch.size() == 1 && ch[0] != ' ' && ch[0] != '\n' && ch[0] != '\t';
}

bool isClosingPunct(std::string_view ch) {
    static const std::string_view closers[] = {"，", "。", "！", "？", "、", "；", "：", "）",
                                               "》", "」", "』", "”",  "’",  "…",  ",",  ".",
                                               "!",  "?",  ";",  ":",  ")",  "]"};
    for (auto c : closers)
        if (ch == c) return true;
    return false;
}

// Tokens of one run: a Latin word, a space, a newline or one other character.
std::vector<std::string_view> tokens(std::string_view s) {
    std::vector<std::string_view> out;
    auto chars = SplitChars(s);
    for (size_t i = 0; i < chars.size();) {
        // Closing punctuation stands alone so that Add can recognise it: "3.14" becomes "3", "."
        // and "14".
        if (!isWordChar(chars[i]) || isClosingPunct(chars[i])) {
            out.push_back(chars[i++]);
            continue;
        }
        // chars[i] has just passed both tests, so j ends at i + 1 or later and chars[j - 1] is
        // valid.
        size_t start = chars[i].data() - s.data(), j = i;
        while (j < chars.size() && isWordChar(chars[j]) && !isClosingPunct(chars[j])) ++j;
        out.push_back(
            s.substr(start, chars[j - 1].data() + chars[j - 1].size() - s.data() - start));
        i = j;
    }
    return out;
}

class Builder {
  public:
    // lines_ holds at least one line until Take, so lines_.back() is valid; text without runs
    // gives one empty line. `measure` is kept by reference and must outlive the Builder.
    Builder(float maxWidth, const MeasureFn& measure) : max_(maxWidth), measure_(measure) {
        lines_.emplace_back();
    }

    void Add(std::string_view token, const Color& color, int run) {
        if (token == "\n") {
            newLine(false);
            return;
        }
        float w = width(token);
        if (max_ > 0 && w > max_ && CountChars(token) > 1) {
            // A word longer than a whole line breaks anywhere.
            for (auto ch : SplitChars(token)) Add(ch, color, run);
            return;
        }
        bool space = token == " " || token == "\t";
        // With max_ 100 and x_ 90, a token 20 wide wraps. On an empty line (x_ 0) even a too-wide
        // character is placed, as a break would gain nothing.
        if (max_ > 0 && x_ + w > max_ && x_ > 0) {
            if (space) {
                newLine(true);
                return;  // the space is eaten by the break
            }
            // Closing punctuation stays on the full line, which may then be wider than max_.
            if (!isClosingPunct(token)) newLine(true);
        }
        // After '\n' softBreak_ is false, so indentation typed by hand survives.
        if (space && x_ == 0 && softBreak_) return;  // no leading space on a wrapped line
        Line& line = lines_.back();
        // Tokens of the same run extend the last piece. newLine resets lastRun_ to -1 so that a
        // new line starts a new piece.
        if (!line.pieces.empty() && lastRun_ == run) {
            line.pieces.back().text += token;
            line.pieces.back().width += w;
        } else {
            line.pieces.push_back({std::string(token), color, x_, w});
        }
        lastRun_ = run;
        x_ += w;
        line.width = x_;
    }

    std::vector<Line> Take() { return std::move(lines_); }

  private:
    float width(std::string_view token) {
        float w = 0;
        for (auto ch : SplitChars(token)) w += measure_(ch);
        return w;
    }
    void newLine(bool soft) {
        if (soft) trimTrailingSpaces(lines_.back());
        softBreak_ = soft;
        lines_.emplace_back();
        x_ = 0;
        lastRun_ = -1;
    }

    // A wrapped line ends at its last visible character, so alignment sees its true width.
    void trimTrailingSpaces(Line& line) {
        // A piece that was only blanks is dropped and the trimming goes on in the one before it.
        while (!line.pieces.empty()) {
            Piece& p = line.pieces.back();
            while (!p.text.empty() && (p.text.back() == ' ' || p.text.back() == '\t')) {
                p.width -= measure_(std::string_view(&p.text.back(), 1));
                p.text.pop_back();
            }
            if (!p.text.empty()) break;
            line.pieces.pop_back();
        }
        line.width = line.pieces.empty() ? 0 : line.pieces.back().x + line.pieces.back().width;
    }

    float max_;
    const MeasureFn& measure_;
    std::vector<Line> lines_;
    float x_ = 0;
    int lastRun_ = -1;
    bool softBreak_ = false;
};
}  // namespace

std::vector<Line> Layout(const std::vector<TextRun>& runs, float maxWidth,
                         const MeasureFn& measure) {
    Builder b(maxWidth, measure);
    for (size_t r = 0; r < runs.size(); ++r)
        for (auto token : tokens(runs[r].text)) b.Add(token, runs[r].color, int(r));
    return b.Take();
}

}  // namespace text_layout
