#include "engine/json_record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <limits>

double FloatForJson(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
    double d = 0;
    // Correctly rounded, as strtod is, without its locale and its cost.
    if (std::from_chars(buf, res.ptr, d).ec == std::errc()) return d;
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

namespace {
// Whole numbers below 2^24 are most of what a save holds: the library writes
// them as their digits and ".0" (checked for every such float).
char* wholeFloatChars(char* out, float f) {
    long long i = static_cast<long long>(f);
    if (i < 0 || std::signbit(f)) *out++ = '-';
    if (i < 0) i = -i;
    out = std::to_chars(out, out + 24, i).ptr;
    *out++ = '.';
    *out++ = '0';
    return out;
}

// Other values go through the library's writer, which is not always the
// shortest text: what it wrote for a float is kept, as saves repeat values.
struct FloatText {
    uint32_t bits = 0;
    uint8_t len = 0;
    char text[27];
};
constexpr size_t kFloatCache = 1024;
thread_local FloatText floatCache[kFloatCache];
}  // namespace

char* FloatJsonChars(char* out, float f) {
    if (!std::isfinite(f)) f = 0;  // JSON has no NaN or infinity
    if (std::fabs(f) < 16777216.0f && f == std::trunc(f)) return wholeFloatChars(out, f);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    FloatText& c = floatCache[(bits ^ (bits >> 13) ^ (bits >> 22)) % kFloatCache];
    if (c.len == 0 || c.bits != bits) {
        char* end = nlohmann::detail::to_chars(c.text, c.text + sizeof c.text, FloatForJson(f));
        c.bits = bits;
        c.len = uint8_t(end - c.text);
    }
    std::memcpy(out, c.text, c.len);
    return out + c.len;
}

namespace {
struct Vec3Ref : Reflectable {
    Vec3& p;
    explicit Vec3Ref(Vec3& v) : p(v) {}
    void Reflect(FieldVisitor& v) override {
        v.Float("x", p.x);
        v.Float("y", p.y);
        v.Float("z", p.z);
    }
};
struct Vec2Ref : Reflectable {
    Vec2& p;
    explicit Vec2Ref(Vec2& v) : p(v) {}
    void Reflect(FieldVisitor& v) override {
        v.Float("x", p.x);
        v.Float("y", p.y);
    }
};

class Writer final : public FieldVisitor {
public:
    OrderedJson out = OrderedJson::object();
    void Int(const char* n, int& x) override { out[n] = x; }
    void Float(const char* n, float& x) override {
        if (std::isfinite(x)) out[n] = FloatForJson(x);
        else out[n] = 0.0;  // JSON has no NaN or infinity
    }
    void Bool(const char* n, bool& x) override { out[n] = x; }
    void String(const char* n, std::string& x) override { out[n] = x; }
    void Object(const char* n, Reflectable& r) override { out[n] = RecordToJson(r); }
    void List(const char* n, ListRef& l) override {
        OrderedJson arr = OrderedJson::array();
        for (size_t i = 0; i < l.Size(); ++i) {
            Writer w;
            l.Element(i, w);
            if (!w.out.empty()) arr.push_back(w.out.begin().value());
        }
        out[n] = std::move(arr);
    }
};

// A growing text buffer; its room is kept from one record to the next (a
// save-all writes many), so writing costs no allocation once warm.
class TextOut {
public:
    char* room(size_t k) {
        if (len_ + k > buf_.size()) [[unlikely]]
            grow(k);
        return buf_.data() + len_;
    }
    void done(char* end) { len_ = size_t(end - buf_.data()); }
    void put(char c) { *room(1) = c, ++len_; }
    void put(const char* s, size_t n) {
        std::memcpy(room(n), s, n);
        len_ += n;
    }
    size_t size() const { return len_; }
    std::string_view view() const { return {buf_.data(), len_}; }
    const char* at(size_t pos) const { return buf_.data() + pos; }
    void cut(size_t n) { len_ = n; }
    std::string take() {
        std::string text(buf_.data(), len_);
        len_ = 0;
        if (buf_.size() > (4u << 20)) std::string().swap(buf_);  // a huge record does not stay around
        return text;
    }

private:
    [[gnu::noinline]] void grow(size_t k) { buf_.resize(std::max(len_ + k, buf_.size() * 2 + 4096)); }
    std::string buf_;
    size_t len_ = 0;
};

// The raw values of a record, names as their (literal) addresses: two equal
// prints are equal records, so the text of one serves for the other. A list
// element's own key is left out, as the text leaves it out.
class Fingerprint final : public FieldVisitor {
public:
    explicit Fingerprint(TextOut& out) : out_(out) {}
    bool element = false;
    void Int(const char* n, int& x) override { raw(n, &x, sizeof x); }
    void Float(const char* n, float& x) override { raw(n, &x, sizeof x); }
    void Bool(const char* n, bool& x) override {
        char c = x ? 1 : 0;
        raw(n, &c, 1);
    }
    void String(const char* n, std::string& x) override {
        size_t len = x.size();
        raw(n, &len, sizeof len);
        out_.put(x.data(), x.size());
    }
    void Object(const char* n, Reflectable& r) override {
        raw(n, "{", 1);
        Fingerprint f(out_);
        r.Reflect(f);
        out_.put('}');
    }
    void List(const char* n, ListRef& l) override {
        size_t count = l.Size();
        raw(n, &count, sizeof count);
        for (size_t i = 0; i < count; ++i) {
            Fingerprint f(out_);
            f.element = true;
            l.Element(i, f);
        }
    }

private:
    // Values are at most 8 bytes: name and value written in one go.
    void raw(const char* n, const void* p, size_t k) {
        char* d = out_.room(sizeof n + 8);
        if (element) {
            element = false;  // its key is its index
            *d++ = 'e';
        } else {
            std::memcpy(d, &n, sizeof n);
            d += sizeof n;
        }
        std::memcpy(d, p, k);
        out_.done(d + k);
    }
    TextOut& out_;
};

// The text of each element of a record's own lists at the last save, with its
// fingerprint: a save-all writes the same fighters and tiles again and again,
// and an element that did not change is copied instead of written anew.
// Found by fingerprint, so an element that only moved up the list (a fighter
// before it died) is found too.
struct ElementTexts {
    struct Text {
        std::string text;
        uint64_t used = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Text, Hash, std::equal_to<>> byPrint;
    // Each place's entry at the last save: most elements are where they were.
    std::vector<std::pair<const std::string, Text>*> at;
    uint64_t round = 0;
};
std::unordered_map<const char*, ElementTexts>& elementTexts() {
    thread_local std::unordered_map<const char*, ElementTexts> kept;
    return kept;
}

// The same text as RecordToJson(...).dump(), written straight out: save-all
// writes every fighter and tile, and building the tree first cost most of it.
class TextWriter final : public FieldVisitor {
public:
    explicit TextWriter(TextOut& out, int depth = 0) : out_(out), depth_(depth) {}
    TextOut& out_;
    bool single = false;   // a list element: its value alone, without a key
    bool wrote = false;
    bool first = true;

    void Int(const char* n, int& x) override {
        if (!key(n)) return;
        char* p = out_.room(16);
        out_.done(std::to_chars(p, p + 16, x).ptr);
    }
    void Float(const char* n, float& x) override {
        if (!key(n)) return;
        out_.done(FloatJsonChars(out_.room(32), x));
    }
    void Bool(const char* n, bool& x) override {
        if (!key(n)) return;
        if (x) out_.put("true", 4);
        else out_.put("false", 5);
    }
    void String(const char* n, std::string& x) override {
        if (key(n)) quoted(x);
    }
    void Object(const char* n, Reflectable& r) override {
        if (!key(n)) return;
        out_.put('{');
        TextWriter w(out_, depth_ + 1);
        r.Reflect(w);
        out_.put('}');
    }
    void List(const char* n, ListRef& l) override {
        if (!key(n)) return;
        out_.put('[');
        bool any = false;
        // A record's own lists (not those inside an element) keep their elements' texts.
        ElementTexts* kept = depth_ == 0 && !single ? &elementTexts()[n] : nullptr;
        if (kept) ++kept->round;
        size_t count = l.Size();
        for (size_t i = 0; i < count; ++i) {
            size_t mark = out_.size();
            if (any) out_.put(',');
            if (kept) {
                print_.cut(0);
                Fingerprint f(print_);
                f.element = true;
                l.Element(i, f);
                auto* hit = i < kept->at.size() && kept->at[i] && kept->at[i]->first == print_.view() ? kept->at[i] : nullptr;
                // One place up: the element before it is gone (a fighter that fell).
                if (!hit && i + 1 < kept->at.size() && kept->at[i + 1] && kept->at[i + 1]->first == print_.view())
                    hit = kept->at[i + 1];
                if (!hit)
                    if (auto it = kept->byPrint.find(print_.view()); it != kept->byPrint.end()) hit = &*it;
                if (hit) {
                    if (kept->at.size() <= i) kept->at.resize(i + 1);
                    kept->at[i] = hit;
                    hit->second.used = kept->round;
                    const std::string& text = hit->second.text;
                    if (text.empty()) {
                        out_.cut(mark);
                    } else {
                        out_.put(text.data(), text.size());
                        any = true;
                    }
                    continue;
                }
            }
            size_t start = out_.size();
            TextWriter w(out_, depth_ + 1);
            w.single = true;
            l.Element(i, w);
            if (w.wrote) any = true;
            else out_.cut(mark);
            if (!kept) continue;
            auto& entry = *kept->byPrint.try_emplace(std::string(print_.view())).first;
            entry.second.text.assign(w.wrote ? out_.at(start) : "", w.wrote ? out_.size() - start : 0);
            entry.second.used = kept->round;
            if (kept->at.size() <= i) kept->at.resize(i + 1);
            kept->at[i] = &entry;
        }
        if (!kept) {
            out_.put(']');
            return;
        }
        kept->at.resize(count);
        // What this record no longer holds is let go once it outgrows the list.
        if (kept->byPrint.size() > 2 * count + 16) {
            std::erase_if(kept->byPrint, [round = kept->round](const auto& e) { return e.second.used != round; });
            for (auto*& e : kept->at)
                if (e && e->second.used != kept->round) e = nullptr;
        }
        out_.put(']');
    }

private:
    int depth_ = 0;
    TextOut print_;
    // Starts a value: its key in an object, nothing more in a list element.
    bool key(const char* n) {
        if (single) {
            if (wrote) return false;
            wrote = true;
            return true;
        }
        size_t len = std::strlen(n);
        if (!asciiPlain(n, len)) {
            if (!first) out_.put(',');
            first = false;
            quoted({n, len});
            out_.put(':');
            return true;
        }
        // Field names are plain ASCII: comma, quoted name and colon in one go.
        char* p = out_.room(len + 4);
        if (!first) *p++ = ',';
        first = false;
        *p++ = '"';
        std::memcpy(p, n, len);
        p += len;
        *p++ = '"';
        *p++ = ':';
        out_.done(p);
        return true;
    }
    static bool asciiPlain(const char* s, size_t n) {
        static constexpr auto table = [] {
            std::array<bool, 256> t{};
            for (int c = 0x20; c < 0x80; ++c) t[size_t(c)] = c != '"' && c != '\\';
            return t;
        }();
        for (size_t i = 0; i < n; ++i)
            if (!table[static_cast<unsigned char>(s[i])]) return false;
        return true;
    }
    // Plain UTF-8 without quotes, backslashes or control characters goes as
    // it is; anything else is escaped (and broken UTF-8 replaced) by the library.
    void quoted(std::string_view s) {
        if (asciiPlain(s.data(), s.size()) || plain(s)) {
            char* p = out_.room(s.size() + 2);
            *p++ = '"';
            std::memcpy(p, s.data(), s.size());
            p += s.size();
            *p++ = '"';
            out_.done(p);
        } else {
            std::string e = OrderedJson(std::string(s)).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
            out_.put(e.data(), e.size());
        }
    }
    static bool plain(std::string_view s) {
        auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
        for (size_t i = 0; i < s.size();) {
            unsigned c = bytes[i];
            if (c < 0x80) {
                if (c < 0x20 || c == '"' || c == '\\') return false;
                ++i;
            } else if (size_t k = Utf8SequenceLength(bytes, s.size(), i)) {
                i += k;
            } else {
                return false;
            }
        }
        return true;
    }
};

// Reads fields from one object. The first fault (in strict mode a value of the
// wrong type; in both modes an oversized list) is kept with its path, and
// reading stops making changes.
struct ReadState {
    JsonReadMode mode;
    std::string error;
    bool strict() const { return mode == JsonReadMode::Strict; }
};

class Reader final : public FieldVisitor {
public:
    Reader(const OrderedJson& j, ReadState& st, std::string prefix, bool element = false)
        : in(j), state(st), element_(element), prefix_(std::move(prefix)) {}
    const OrderedJson& in;
    ReadState& state;

    const OrderedJson* find(const char* n) {
        if (!state.error.empty()) return nullptr;
        if (element_) return &in;  // a list element is its value, whatever its name
        if (!in.is_object()) return nullptr;
        auto it = in.find(n);
        return it == in.end() ? nullptr : &*it;
    }
    // Strict mode: a present value of the wrong kind damages the record.
    void bad(const char* n, const char* want) {
        if (state.strict() && state.error.empty()) state.error = "字段 " + prefix_ + n + " 应为" + want;
    }
    void Int(const char* n, int& x) override {
        auto* j = find(n);
        if (!j) return;
        if (!j->is_number()) return bad(n, "整数");
        constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        if (j->is_number_float()) {
            double d = j->get<double>();
            if (std::isfinite(d) && d > lo && d < hi) x = static_cast<int>(d);
            else if (state.strict()) x = d > 0 ? hi : lo;  // NaN cannot come from JSON text
        } else if (j->is_number_unsigned()) {
            auto u = j->get<unsigned long long>();
            if (u <= unsigned(hi)) x = int(u);
            else if (state.strict()) x = hi;
        } else {
            auto s = j->get<long long>();
            if (s >= lo && s <= hi) x = int(s);
            else if (state.strict()) x = s > 0 ? hi : lo;
        }
    }
    void Float(const char* n, float& x) override {
        auto* j = find(n);
        if (!j) return;
        if (!j->is_number()) return bad(n, "数字");
        // Beyond float range the cast is undefined: lenient keeps the value, strict saturates.
        constexpr double fmax = std::numeric_limits<float>::max();
        double d = j->get<double>();
        if (std::isfinite(d) && std::fabs(d) <= fmax) x = static_cast<float>(d);
        else if (state.strict()) x = d > 0 ? float(fmax) : -float(fmax);
    }
    void Bool(const char* n, bool& x) override {
        auto* j = find(n);
        if (!j) return;
        if (j->is_boolean()) x = j->get<bool>();
        else bad(n, " true 或 false");
    }
    void String(const char* n, std::string& x) override {
        auto* j = find(n);
        if (!j) return;
        if (j->is_string()) x = CutText(j->get_ref<const std::string&>());
        else bad(n, "字符串");
    }
    void Object(const char* n, Reflectable& r) override {
        auto* j = find(n);
        if (!j) return;
        if (!j->is_object()) return bad(n, "对象");
        Reader sub(*j, state, prefix_ + n + ".");
        r.Reflect(sub);
    }
    void List(const char* n, ListRef& l) override {
        auto* j = find(n);
        if (!j) return;
        if (!j->is_array()) return bad(n, "数组");
        // Even a lenient read refuses a list no file of ours could hold: it would only eat memory.
        if (j->size() > kMaxListItems) {
            if (state.error.empty()) state.error = "字段 " + prefix_ + n + " 的项数超过 " + std::to_string(kMaxListItems);
            return;
        }
        l.Resize(j->size());
        std::string prefix = prefix_ + n + ".";
        for (size_t i = 0; i < j->size() && state.error.empty(); ++i) {
            Reader r((*j)[i], state, prefix, true);
            l.Element(i, r);
        }
    }

private:
    bool element_;
    std::string prefix_;
};
}  // namespace

namespace {
constexpr size_t kIndexNames = 1024;
struct IndexNames {
    char text[kIndexNames][5] = {};
    constexpr IndexNames() {
        for (size_t i = 0; i < kIndexNames; ++i) {
            char digits[5] = {};
            size_t n = 0;
            for (size_t k = i; n == 0 || k > 0; k /= 10) digits[n++] = char('0' + k % 10);
            for (size_t j = 0; j < n; ++j) text[i][j] = digits[n - 1 - j];
        }
    }
};
constexpr IndexNames indexNames;
}  // namespace

const char* IndexName(size_t i, std::string& spare) {
    if (i < kIndexNames) return indexNames.text[i];
    spare = std::to_string(i);
    return spare.c_str();
}

void FieldVisitor::Position(const char* n, Vec3& p) {
    Vec3Ref r(p);
    Object(n, r);
}

void ReflectField(FieldVisitor& v, const char* n, Vec3& x) { v.Position(n, x); }
void ReflectField(FieldVisitor& v, const char* n, Vec2& x) {
    Vec2Ref r(x);
    v.Object(n, r);
}

OrderedJson RecordToJson(Reflectable& record) {
    Writer w;
    record.Reflect(w);
    return std::move(w.out);
}

bool RecordFromJson(const OrderedJson& j, Reflectable& record, JsonReadMode mode, std::string* error) {
    ReadState state{mode, {}};
    Reader r(j, state, "");
    record.Reflect(r);
    if (state.error.empty()) return true;
    if (error) *error = state.error;
    return false;
}

int JsonNestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<OrderedJson> ParseJsonText(const std::string& text, std::string* error) {
    // The parser itself is iterative, but copying or dumping a deep value recurses.
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        if (error) *error = "不是有效的 JSON";
        return std::nullopt;
    }
    OrderedJson j = OrderedJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        if (error) *error = "不是有效的 JSON";
        return std::nullopt;
    }
    return j;
}

std::string CutText(const std::string& s, size_t max) {
    if (s.size() <= max) return s;
    size_t end = max;
    // Step back over continuation bytes so no character is split.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

std::string RecordToText(Reflectable& record) {
    // Broken UTF-8 in a string is written as U+FFFD, as dump's replace does.
    thread_local TextOut shared;
    thread_local bool busy = false;
    TextOut own;
    TextOut& out = busy ? own : shared;  // a record written while writing one gets its own buffer
    bool wasBusy = busy;
    busy = true;
    out.put('{');
    TextWriter w(out);
    record.Reflect(w);
    out.put('}');
    busy = wasBusy;
    return out.take();
}
