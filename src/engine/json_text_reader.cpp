// Records read straight from JSON text: load-all reads every fighter and tile,
// and the library's tree (a string and a node per key, found by a linear
// search) cost most of it. This reader accepts and refuses exactly the texts
// the library does, and fills a record as RecordFromJson does from its tree:
// the same values, the same faults, the same messages.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <clocale>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/json_record.h"

namespace {
// Keys and field names are short: compared a word at a time, in place.
inline bool SameBytes(const char* a, const char* b, size_t len) {
    uint64_t x, y;
    if (len >= 8) {
        for (size_t i = 0; i + 8 < len; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) return false;
        }
        std::memcpy(&x, a + len - 8, 8);
        std::memcpy(&y, b + len - 8, 8);
        return x == y;
    }
    if (len >= 4) {
        uint32_t u, w;
        std::memcpy(&u, a, 4);
        std::memcpy(&w, b, 4);
        if (u != w) return false;
        std::memcpy(&u, a + len - 4, 4);
        std::memcpy(&w, b + len - 4, 4);
        return u == w;
    }
    for (size_t i = 0; i < len; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

enum class Kind : uint8_t { Null, False, True, Int, Uint, Float, Str, Obj, Arr };

// A string lives in the text itself or, when it had escapes, in the pool.
constexpr uint32_t kInPool = 0x80000000u;

struct Value {
    Kind kind = Kind::Null;
    union {
        int64_t i;
        uint64_t u;
        double d;
        struct {
            uint32_t a, b;  // string: offset and length; object/array: first entry and count
        } r;
    };
    Value() : i(0) {}
};

struct Member {
    uint32_t keyAt, keyLen;
    uint32_t value;
    bool dead;  // a later member has the same key, and wins (as in the library)
};

// The lexer both readers share: whitespace, strings, numbers and literals,
// checked as the library checks them.
class Scanner {
public:
    const unsigned char* s_ = nullptr;
    size_t n_ = 0, p_ = 0;
    std::string pool;

    void Start(const std::string& text) {
        s_ = reinterpret_cast<const unsigned char*>(text.data());
        n_ = text.size();
        p_ = 0;
    }
    std::string_view Text(uint32_t at, uint32_t len) const {
        if (at & kInPool) return {pool.data() + (at & ~kInPool), len};
        return {reinterpret_cast<const char*>(s_) + at, len};
    }
    // Saves are written without spaces: one compare in the common case.
    void skipSpace() {
        if (s_[p_] > ' ') return;
        while ((s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) ++p_;
    }
    bool literal(const char* word, size_t len) {
        if (n_ - p_ < len || std::memcmp(s_ + p_, word, len) != 0) return false;
        p_ += len;
        return true;
    }


    static int hex(unsigned char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }
    // Four hex digits after "\u" at p_; -1 when they are not there.
    int codeUnit() {
        if (n_ - p_ < 4) return -1;
        int v = 0;
        for (int k = 0; k < 4; ++k) {
            int h = hex(s_[p_ + size_t(k)]);
            if (h < 0) return -1;
            v = v * 16 + h;
        }
        p_ += 4;
        return v;
    }
    size_t utf8(size_t at) const { return Utf8SequenceLength(s_, n_, at); }
    // From `at`, the first byte of a string that is not plain ASCII text: a
    // quote, a backslash, a control byte or the start of a UTF-8 sequence (or
    // the last few bytes of the text). Eight bytes are looked at together; the
    // lowest byte flagged is exact, as a borrow only runs upwards from a byte
    // that really is flagged.
    size_t plainRun(size_t at) const {
        constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
        while (n_ - at >= 8) {
            uint64_t w;
            std::memcpy(&w, s_ + at, 8);
            uint64_t q = w ^ (ones * '"'), b = w ^ (ones * '\\');
            uint64_t hit = ((q - ones) & ~q) | ((b - ones) & ~b) | ((w - ones * 0x20) & ~w) | w;
            hit &= highs;
            if (hit) return at + size_t(std::countr_zero(hit) >> 3);
            at += 8;
        }
        return at;
    }

    // A string at p_ (its opening quote): where its decoded bytes are.
    bool string(uint32_t& off, uint32_t& len) {
        size_t start = ++p_;
        // Most strings (every key of ours) are plain ASCII: they stay where they are in the text.
        size_t end = plainRun(start);
        if (s_[end] == '"') {
            off = uint32_t(start);
            len = uint32_t(end - start);
            p_ = end + 1;
            return true;
        }
        p_ = end;
        return stringRest(start, off, len);
    }
    // The rest of a string from p_, which began at `start`: UTF-8 and escapes.
    [[gnu::noinline]] bool stringRest(size_t start, uint32_t& off, uint32_t& len) {
        // Without escapes it still stays where it is in the text.
        for (;;) {
            p_ = plainRun(p_);
            unsigned c = s_[p_];
            if (c == '"') {
                off = uint32_t(start);
                len = uint32_t(p_ - start);
                ++p_;
                return true;
            }
            if (c == '\\') break;
            if (c < 0x20) return false;
            if (c < 0x80) {
                ++p_;
                continue;
            }
            // Runs of three-byte characters (our names and descriptions): a lead byte
            // E1..EC or EE..EF takes any two continuation bytes.
            while (c >= 0xE1 && c != 0xED && c <= 0xEF && n_ - p_ >= 3 && (s_[p_ + 1] & 0xC0) == 0x80 &&
                   (s_[p_ + 2] & 0xC0) == 0x80) {
                p_ += 3;
                c = s_[p_];
            }
            if (c < 0x80) continue;
            size_t k = utf8(p_);
            if (!k) return false;
            p_ += k;
        }
        size_t poolStart = pool.size();
        pool.append(reinterpret_cast<const char*>(s_) + start, p_ - start);
        while (p_ < n_) {
            unsigned c = s_[p_];
            if (c == '"') {
                off = uint32_t(poolStart) | kInPool;
                len = uint32_t(pool.size() - poolStart);
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++p_ >= n_) return false;
                switch (s_[p_++]) {
                    case '"': pool += '"'; break;
                    case '\\': pool += '\\'; break;
                    case '/': pool += '/'; break;
                    case 'b': pool += '\b'; break;
                    case 'f': pool += '\f'; break;
                    case 'n': pool += '\n'; break;
                    case 'r': pool += '\r'; break;
                    case 't': pool += '\t'; break;
                    case 'u': {
                        int cp = codeUnit();
                        if (cp < 0) return false;
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            if (n_ - p_ < 2 || s_[p_] != '\\' || s_[p_ + 1] != 'u') return false;
                            p_ += 2;
                            int low = codeUnit();
                            if (low < 0xDC00 || low > 0xDFFF) return false;
                            cp = ((cp - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            return false;
                        }
                        appendUtf8(unsigned(cp));
                        break;
                    }
                    default: return false;
                }
            } else if (c < 0x80) {
                pool += char(c);
                ++p_;
            } else {
                size_t k = utf8(p_);
                if (!k) return false;
                pool.append(reinterpret_cast<const char*>(s_) + p_, k);
                p_ += k;
            }
        }
        return false;
    }
    void appendUtf8(unsigned cp) {
        if (cp < 0x80) {
            pool += char(cp);
        } else if (cp <= 0x7FF) {
            pool += char(0xC0 | (cp >> 6));
            pool += char(0x80 | (cp & 0x3F));
        } else if (cp <= 0xFFFF) {
            pool += char(0xE0 | (cp >> 12));
            pool += char(0x80 | ((cp >> 6) & 0x3F));
            pool += char(0x80 | (cp & 0x3F));
        } else {
            pool += char(0xF0 | (cp >> 18));
            pool += char(0x80 | ((cp >> 12) & 0x3F));
            pool += char(0x80 | ((cp >> 6) & 0x3F));
            pool += char(0x80 | (cp & 0x3F));
        }
    }

    static bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
    // A number as saves write them ("57.239998", "100.0", "-3": at most 15
    // digits, no exponent), scanned from p_ without moving it; false for any
    // other form, which number() reads. Its values are those number() gives.
    struct Short {
        bool negative = false, dotted = false;
        uint64_t digits = 0;  // all of them, as one integer
        uint64_t units = 0;   // those before the point
        size_t frac = 0;      // how many come after it
        const unsigned char* end = nullptr;
        double value() const {
            static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            // An integer's sign is the integer's, so "-0" is 0.
            if (!dotted) return negative ? double(-int64_t(digits)) : double(digits);
            // "131.0": the division would be exact; a whole number is its own double.
            double d = digits == units * uint64_t(kTens[frac]) ? double(units) : double(digits) / kTens[frac];
            return negative ? -d : d;
        }
    };
    [[gnu::always_inline]] bool shortNumber(Short& n) const {
        const unsigned char* q = s_ + p_;
        n.negative = *q == '-';
        q += n.negative;
        const unsigned char* first = q;
        uint64_t m = 0;
        while (digit(*q)) m = m * 10 + uint64_t(*q++ - '0');
        size_t whole = size_t(q - first);
        if (whole == 0 || (whole > 1 && *first == '0')) return false;
        n.units = m;
        n.dotted = *q == '.';
        if (n.dotted) {
            const unsigned char* f = ++q;
            while (digit(*q)) m = m * 10 + uint64_t(*q++ - '0');
            n.frac = size_t(q - f);
            if (n.frac == 0) return false;
        }
        if (whole + n.frac > 15 || *q == 'e' || *q == 'E') return false;
        n.digits = m;
        n.end = q;
        return true;
    }
    // A value of the tree: integers as the library's signed or unsigned ones.
    [[gnu::always_inline]] bool quickNumber(Value& v) {
        Short n;
        if (!shortNumber(n)) return number(v);
        p_ = size_t(n.end - s_);
        if (n.dotted) {
            v.kind = Kind::Float;
            v.d = n.value();
        } else if (n.negative) {
            v.kind = Kind::Int;
            v.i = -int64_t(n.digits);
        } else {
            v.kind = Kind::Uint;
            v.u = n.digits;
        }
        return true;
    }
    // For a float field: the double it is made from.
    [[gnu::always_inline]] bool quickDouble(double& d) {
        Short n;
        if (!shortNumber(n)) return false;
        p_ = size_t(n.end - s_);
        d = n.value();
        return true;
    }
    // For an int field: an integer.
    [[gnu::always_inline]] bool quickInteger(int64_t& i) {
        Short n;
        if (!shortNumber(n) || n.dotted) return false;
        p_ = size_t(n.end - s_);
        i = n.negative ? -int64_t(n.digits) : int64_t(n.digits);
        return true;
    }
    // A number at p_: integers as the library's signed or unsigned 64 bits when
    // they fit, anything else as a double (refused when not finite). The digits
    // are gathered while the number is checked, in one pass.
    //
    // Most saved numbers ("2.5", "100.0") have few digits: with a whole mantissa
    // below 2^53 (15 significant digits) and a power of ten up to 22, one
    // multiplication or division is correctly rounded, as from_chars and strtod
    // are. Others go the long way.
    bool number(Value& v) {
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        size_t start = p_;
        bool negative = s_[p_] == '-';
        if (negative) ++p_;
        if (!digit(s_[p_])) return false;
        uint64_t mantissa = 0;  // the first 19 significant digits
        int significant = 0;    // digits from the first one that is not 0
        int fracDigits = 0;
        if (s_[p_] == '0') {
            ++p_;
        } else {
            for (; digit(s_[p_]); ++p_)
                if (++significant <= 19) mantissa = mantissa * 10 + uint64_t(s_[p_] - '0');
        }
        bool whole = true;
        if (s_[p_] == '.') {
            whole = false;
            ++p_;
            if (!digit(s_[p_])) return false;
            for (; digit(s_[p_]); ++p_) {
                ++fracDigits;
                if (significant == 0 && s_[p_] == '0') continue;  // leading zeros add nothing
                if (++significant <= 19) mantissa = mantissa * 10 + uint64_t(s_[p_] - '0');
            }
        }
        int exp10 = 0;
        bool longExponent = false;
        if (s_[p_] == 'e' || s_[p_] == 'E') {
            whole = false;
            ++p_;
            bool minus = s_[p_] == '-';
            if (s_[p_] == '+' || s_[p_] == '-') ++p_;
            if (!digit(s_[p_])) return false;
            int e = 0;
            for (; digit(s_[p_]); ++p_) {
                if (e > 1000) longExponent = true;
                else e = e * 10 + (s_[p_] - '0');
            }
            exp10 = minus ? -e : e;
        }
        const char* first = reinterpret_cast<const char*>(s_) + start;
        const char* last = reinterpret_cast<const char*>(s_) + p_;
        if (whole) {
            // Up to 19 digits always fit 64 bits; 20 may.
            uint64_t mag = mantissa;
            bool fits = true;
            if (significant > 19) {
                mag = 0;
                for (const char* c = first + negative; c < last; ++c) {
                    uint64_t d = uint64_t(*c - '0');
                    if (mag > (std::numeric_limits<uint64_t>::max() - d) / 10) {
                        fits = false;
                        break;
                    }
                    mag = mag * 10 + d;
                }
            }
            if (fits && !negative) {
                v.kind = Kind::Uint;
                v.u = mag;
                return true;
            }
            if (fits && mag <= uint64_t(1) << 63) {
                v.kind = Kind::Int;
                v.i = mag == uint64_t(1) << 63 ? std::numeric_limits<int64_t>::min() : -int64_t(mag);
                return true;
            }
        }
        double d = 0;
        if (!longExponent && significant <= 15) {
            exp10 = mantissa == 0 ? 0 : exp10 - fracDigits;
            if (exp10 >= -22 && exp10 <= 22) {
                double m = double(mantissa);
                d = exp10 < 0 ? m / kTens[-exp10] : m * kTens[exp10];
                v.kind = Kind::Float;
                v.d = negative ? -d : d;
                return true;
            }
        }
        auto r = std::from_chars(first, last, d);
        if (r.ec != std::errc() || r.ptr != last) {
            // Out of range: strtod's answer (infinity or the nearest tiny value), as the
            // library takes it, with the locale's decimal point as it gives it.
            std::string token(first, last);
            if (char point = *std::localeconv()->decimal_point; point && point != '.')
                for (char& c : token)
                    if (c == '.') c = point;
            d = std::strtod(token.c_str(), nullptr);
        }
        if (!std::isfinite(d)) return false;
        v.kind = Kind::Float;
        v.d = d;
        return true;
    }
};

class Doc : public Scanner {
public:
    std::vector<Value> values;
    std::vector<Member> members;
    std::vector<uint32_t> elements;

    bool Parse(const std::string& text) {
        values.clear();
        members.clear();
        elements.clear();
        pool.clear();
        memberStack_.clear();
        elementStack_.clear();
        Start(text);
        // A byte-order mark is skipped; a broken one is refused.
        if (n_ > 0 && s_[0] == 0xEF) {
            if (n_ < 3 || s_[1] != 0xBB || s_[2] != 0xBF) return false;
            p_ = 3;
        }
        if (!value(1)) return false;
        skipSpace();
        if (p_ == n_) return true;
        // The library stops at a NUL byte as at the end; its depth check saw the rest too.
        return s_[p_] == 0 && JsonNestingDepth(text) <= kMaxJsonDepth;
    }

    std::string_view Text(const Value& v) const { return Scanner::Text(v.r.a, v.r.b); }
    std::string_view Key(const Member& m) const { return Scanner::Text(m.keyAt, m.keyLen); }

private:
    std::vector<Member> memberStack_;
    std::vector<uint32_t> elementStack_;
    struct Slot {
        uint32_t hash = 0, member = 0;  // member + 1; 0 for a free slot
    };
    std::vector<Slot> slots_;

    // The text is a std::string: the byte at its end is a NUL, which matches no
    // token, so a look at s_[p_] needs no bound check where a NUL is refused anyway.
    //
    // One value at p_ (whitespace before it skipped); depth counts the containers it opens.
    bool value(int depth) {
        skipSpace();
        uint32_t at = uint32_t(values.size());
        values.emplace_back();
        switch (s_[p_]) {
            case '{': return object(at, depth);
            case '[': return array(at, depth);
            case '"': {
                uint32_t off, len;
                if (!string(off, len)) return false;
                values[at].kind = Kind::Str;
                values[at].r = {off, len};
                return true;
            }
            case 't':
                values[at].kind = Kind::True;
                return literal("true", 4);
            case 'f':
                values[at].kind = Kind::False;
                return literal("false", 5);
            case 'n':
                values[at].kind = Kind::Null;
                return literal("null", 4);
            default: return quickNumber(values[at]);
        }
    }

    bool object(uint32_t at, int depth) {
        if (depth > kMaxJsonDepth) return false;
        ++p_;
        size_t base = memberStack_.size();
        skipSpace();
        if (s_[p_] == '}') {
            ++p_;
        } else {
            for (;;) {
                skipSpace();
                if (s_[p_] != '"') return false;
                Member m{};
                if (!string(m.keyAt, m.keyLen)) return false;
                skipSpace();
                if (s_[p_] != ':') return false;
                ++p_;
                m.value = uint32_t(values.size());
                if (!value(depth + 1)) return false;
                memberStack_.push_back(m);
                skipSpace();
                if (s_[p_] == ',') {
                    ++p_;
                    continue;
                }
                if (s_[p_] != '}') return false;
                ++p_;
                break;
            }
        }
        uint32_t first = uint32_t(members.size()), count = uint32_t(memberStack_.size() - base);
        members.insert(members.end(), memberStack_.begin() + std::ptrdiff_t(base), memberStack_.end());
        memberStack_.resize(base);
        values[at].kind = Kind::Obj;
        values[at].r = {first, count};
        if (count > 1) markDuplicates(first, count);
        return true;
    }

    bool array(uint32_t at, int depth) {
        if (depth > kMaxJsonDepth) return false;
        ++p_;
        size_t base = elementStack_.size();
        skipSpace();
        if (s_[p_] == ']') {
            ++p_;
        } else {
            for (;;) {
                uint32_t v = uint32_t(values.size());
                if (!value(depth + 1)) return false;
                elementStack_.push_back(v);
                skipSpace();
                if (s_[p_] == ',') {
                    ++p_;
                    continue;
                }
                if (s_[p_] != ']') return false;
                ++p_;
                break;
            }
        }
        uint32_t first = uint32_t(elements.size()), count = uint32_t(elementStack_.size() - base);
        elements.insert(elements.end(), elementStack_.begin() + std::ptrdiff_t(base), elementStack_.end());
        elementStack_.resize(base);
        values[at].kind = Kind::Arr;
        values[at].r = {first, count};
        return true;
    }

    // A cheap hash of a key: its length and its first and last four bytes.
    static uint32_t keyHash(std::string_view k) {
        uint32_t h = uint32_t(k.size()) * 0x9E3779B1u;
        if (k.size() >= 4) {
            uint32_t a, b;
            std::memcpy(&a, k.data(), 4);
            std::memcpy(&b, k.data() + k.size() - 4, 4);
            h ^= a * 0x85EBCA6Bu;
            h = (h << 13 | h >> 19) ^ b * 0xC2B2AE35u;
        } else {
            for (char c : k) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        return h ^ (h >> 12);
    }
    // The library keeps one member per key, holding the last value given.
    void markDuplicates(uint32_t first, uint32_t count) {
        // A few members (a position, a tile, a skill) are compared pair by pair.
        if (count <= 8) {
            for (uint32_t k = first + 1; k < first + count; ++k)
                for (uint32_t j = first; j < k; ++j)
                    if (members[j].keyLen == members[k].keyLen && !members[j].dead &&
                        SameBytes(Key(members[j]).data(), Key(members[k]).data(), members[k].keyLen))
                        members[j].dead = true;
            return;
        }
        size_t size = 16;
        while (size < size_t(count) * 2) size *= 2;
        slots_.assign(size, Slot{});
        for (uint32_t k = first; k < first + count; ++k) {
            std::string_view key = Key(members[k]);
            uint32_t h = keyHash(key);
            for (size_t i = h & (size - 1);; i = (i + 1) & (size - 1)) {
                Slot& slot = slots_[i];
                if (slot.member == 0) {
                    slot = {h, k + 1};
                    break;
                }
                if (slot.hash == h && Key(members[slot.member - 1]) == key) {
                    members[slot.member - 1].dead = true;
                    slot.member = k + 1;
                    break;
                }
            }
        }
    }

};

// A number field's value as RecordFromJson converts it; false for a value of
// another kind.
inline bool IntOf(const Value& j, int& x, bool strict) {
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    switch (j.kind) {
        case Kind::Float:
            if (std::isfinite(j.d) && j.d > lo && j.d < hi) x = static_cast<int>(j.d);
            else if (strict) x = j.d > 0 ? hi : lo;
            return true;
        case Kind::Uint:
            if (j.u <= unsigned(hi)) x = int(j.u);
            else if (strict) x = hi;
            return true;
        case Kind::Int:
            if (j.i >= lo && j.i <= hi) x = int(j.i);
            else if (strict) x = j.i > 0 ? hi : lo;
            return true;
        default: return false;
    }
}
inline bool FloatOf(const Value& j, float& x, bool strict) {
    double d;
    switch (j.kind) {
        case Kind::Float: d = j.d; break;
        case Kind::Uint: d = static_cast<double>(j.u); break;
        case Kind::Int: d = static_cast<double>(j.i); break;
        default: return false;
    }
    // Beyond float range the cast is undefined: lenient keeps the value, strict saturates.
    constexpr double fmax = std::numeric_limits<float>::max();
    if (std::isfinite(d) && std::fabs(d) <= fmax) x = static_cast<float>(d);
    else if (strict) x = d > 0 ? float(fmax) : -float(fmax);
    return true;
}
// Text fields are cut to kMaxTextBytes.
void AssignText(std::string& x, std::string_view t) {
    if (t.size() <= kMaxTextBytes) x.assign(t.data(), t.size());
    else x = CutText(std::string(t));
}

struct ReadState {
    JsonReadMode mode;
    std::string error;
    bool strict() const { return mode == JsonReadMode::Strict; }
};

class DocReader final : public FieldVisitor {
public:
    DocReader(const Doc& doc, const Value& in, ReadState& st, const DocReader* parent, const char* name,
              bool element = false)
        : doc_(doc), in_(in), state_(st), parent_(parent), name_(name), element_(element) {}

    void Int(const char* n, int& x) override {
        const Value* j = find(n);
        if (j && !IntOf(*j, x, state_.strict())) bad(n, "整数");
    }
    void Float(const char* n, float& x) override {
        const Value* j = find(n);
        if (j && !FloatOf(*j, x, state_.strict())) bad(n, "数字");
    }
    void Bool(const char* n, bool& x) override {
        const Value* j = find(n);
        if (!j) return;
        if (j->kind == Kind::True || j->kind == Kind::False) x = j->kind == Kind::True;
        else bad(n, " true 或 false");
    }
    void String(const char* n, std::string& x) override {
        const Value* j = find(n);
        if (!j) return;
        if (j->kind != Kind::Str) return bad(n, "字符串");
        AssignText(x, doc_.Text(*j));
    }
    void Object(const char* n, Reflectable& r) override {
        const Value* j = find(n);
        if (!j) return;
        if (j->kind != Kind::Obj) return bad(n, "对象");
        DocReader sub(doc_, *j, state_, this, n);
        r.Reflect(sub);
    }
    void List(const char* n, ListRef& l) override {
        const Value* j = find(n);
        if (!j) return;
        if (j->kind != Kind::Arr) return bad(n, "数组");
        // Even a lenient read refuses a list no file of ours could hold: it would only eat memory.
        if (j->r.b > kMaxListItems) {
            if (state_.error.empty())
                state_.error = "字段 " + prefix() + n + " 的项数超过 " + std::to_string(kMaxListItems);
            return;
        }
        l.Resize(j->r.b);
        for (uint32_t i = 0; i < j->r.b && state_.error.empty(); ++i) {
            DocReader r(doc_, doc_.values[doc_.elements[j->r.a + i]], state_, this, n, true);
            l.Element(i, r);
        }
    }

private:
    const Doc& doc_;
    const Value& in_;
    ReadState& state_;
    const DocReader* parent_;
    const char* name_;  // this reader's object (or list) in its parent
    bool element_;
    uint32_t cursor_ = 0;  // fields come in the order they were written

    const Value* find(const char* n) {
        if (!state_.error.empty()) return nullptr;
        if (element_) return &in_;  // a list element is its value, whatever its name
        if (in_.kind != Kind::Obj) return nullptr;
        uint32_t count = in_.r.b;
        if (count == 0) return nullptr;
        size_t len = std::strlen(n);
        for (uint32_t k = 0, i = cursor_; k < count; ++k, i = i + 1 == count ? 0 : i + 1) {
            const Member& m = doc_.members[in_.r.a + i];
            if (m.keyLen == len && !m.dead && SameBytes(doc_.Key(m).data(), n, len)) {
                cursor_ = i + 1 == count ? 0 : i + 1;
                return &doc_.values[m.value];
            }
        }
        return nullptr;
    }
    // The path of this reader's fields, "a.b.", built only for a message.
    std::string prefix() const {
        if (!parent_) return "";
        // A list's elements share the list's path; a record inside adds its own name.
        return parent_->prefix() + name_ + ".";
    }
    // Strict mode: a present value of the wrong kind damages the record.
    void bad(const char* n, const char* want) {
        if (state_.strict() && state_.error.empty()) state_.error = "字段 " + prefix() + n + " 应为" + want;
    }
};

// The quick way, for a text as our writer makes it: the record is filled
// while the text is parsed, each key expected to be the next field's name.
// Anything else (a key out of order, missing, unknown or repeated, a value of
// another kind, a list over the limit, text that is not JSON) gives up, and
// the text is read again the long way into a remade record.
struct StreamState {
    Scanner sc;
    bool strict = false;
    bool failed = false;
};

// Field lists already checked: names that are plain JSON strings, none twice.
// Kept as the names' addresses (literals), so one check serves every record
// of the same kind.
struct CheckedNames {
    std::vector<const char*> names;
};
constexpr size_t kCheckedSlots = 512;

bool PlainName(const char* n) {
    auto* b = reinterpret_cast<const unsigned char*>(n);
    size_t len = std::strlen(n);
    for (size_t i = 0; i < len;) {
        unsigned c = b[i];
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') return false;
            ++i;
        } else if (size_t k = Utf8SequenceLength(b, len, i)) {
            i += k;
        } else {
            return false;
        }
    }
    return true;
}

[[gnu::noinline]] bool CheckNewNames(const char* const* names, size_t count, CheckedNames& slot) {
    for (size_t i = 0; i < count; ++i) {
        if (!PlainName(names[i])) return false;
        for (size_t k = 0; k < i; ++k)
            if (std::strcmp(names[k], names[i]) == 0) return false;
    }
    slot.names.assign(names, names + count);
    return true;
}

// Whether an object's keys, matched one by one against these names, were
// what the library would find: the names are plain strings and none repeats.
inline bool NamesFit(const char* const* names, size_t count) {
    if (count == 0) return true;
    thread_local CheckedNames checked[kCheckedSlots];
    // The slot by the first and last names and the count; all of them are compared.
    uint64_t h = (reinterpret_cast<uintptr_t>(names[0]) ^ (reinterpret_cast<uintptr_t>(names[count - 1]) << 7) ^ count) *
                 0x9E3779B97F4A7C15u;
    CheckedNames& slot = checked[h >> 55];
    if (slot.names.size() != count) return CheckNewNames(names, count, slot);
    const char* const* kept = slot.names.data();
    for (size_t i = 0; i < count; ++i)
        if (kept[i] != names[i]) return CheckNewNames(names, count, slot);
    return true;
}

// A field name's length, kept by its address: names are literals, read again
// for every record of their kind.
size_t NameLength(const char* n) {
    struct Entry {
        const char* name = nullptr;
        size_t len = 0;
    };
    thread_local Entry lengths[1024];
    Entry& e = lengths[(reinterpret_cast<uintptr_t>(n) >> 2) % 1024];
    if (e.name != n) [[unlikely]] {
        e.name = n;
        e.len = std::strlen(n);
    }
    return e.len;
}

// How many elements a list had when it was last read, by its name: they are
// made at once.
size_t& ListHint(const char* n) {
    struct Entry {
        const char* name = nullptr;
        size_t count = 0;
    };
    thread_local Entry hints[256];
    Entry& e = hints[(reinterpret_cast<uintptr_t>(n) >> 2) % 256];
    if (e.name != n) e = {n, 0};
    return e.count;
}

class Stream final : public FieldVisitor {
public:
    // depth: that of the object (or list) whose values this reads.
    Stream(StreamState& st, int depth, bool element) : st_(st), sc_(st.sc), depth_(depth), element_(element) {}

    void Int(const char* n, int& x) override {
        if (!at(n)) return;
        constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        int64_t i;
        if (sc_.quickInteger(i)) {
            // As IntOf converts an integer of the library's.
            if (i >= lo && i <= hi) x = int(i);
            else if (st_.strict) x = i > 0 ? hi : lo;
            return;
        }
        Value v;
        if (!sc_.number(v) || !IntOf(v, x, st_.strict)) fail();
    }
    void Float(const char* n, float& x) override {
        if (!at(n)) return;
        // "0.0", about a third of a save's numbers. Past a digit lies at most the text's NUL.
        const unsigned char* t = sc_.s_ + sc_.p_;
        if (t[0] == '0' && t[1] == '.' && t[2] == '0' && !Scanner::digit(t[3]) && (t[3] | 0x20) != 'e') {
            sc_.p_ += 3;
            x = 0;
            return;
        }
        double d;
        if (sc_.quickDouble(d)) {
            x = static_cast<float>(d);  // below 10^15: always in a float's range
            return;
        }
        Value v;
        if (!sc_.number(v) || !FloatOf(v, x, st_.strict)) fail();
    }
    void Bool(const char* n, bool& x) override {
        if (!at(n)) return;
        unsigned char c = sc_.s_[sc_.p_];
        if (c == 't' && sc_.literal("true", 4)) x = true;
        else if (c == 'f' && sc_.literal("false", 5)) x = false;
        else fail();
    }
    void String(const char* n, std::string& x) override {
        if (!at(n)) return;
        // Most saved texts (a relic's) are empty. Past a quote lies at most the text's NUL.
        if (sc_.s_[sc_.p_] == '"' && sc_.s_[sc_.p_ + 1] == '"') {
            sc_.p_ += 2;
            x.clear();
            return;
        }
        uint32_t off, len;
        sc_.pool.clear();
        if (sc_.s_[sc_.p_] != '"' || !sc_.string(off, len)) return fail();
        AssignText(x, sc_.Text(off, len));
    }
    void Object(const char* n, Reflectable& r) override {
        if (!at(n)) return;
        if (sc_.s_[sc_.p_] != '{' || depth_ + 1 > kMaxJsonDepth) return fail();
        ++sc_.p_;
        Stream sub(st_, depth_ + 1, false);
        r.Reflect(sub);
        sub.Close();
    }
    // As our writer puts it, {"x":1.0,"y":2.5,"z":0.0}, in one step; anything
    // else is read field by field, from the key again.
    void Position(const char* n, Vec3& p) override {
        if (element_ || count_ >= kLocalNames || depth_ + 1 > kMaxJsonDepth) return FieldVisitor::Position(n, p);
        size_t from = sc_.p_, fields = count_;
        if (!at(n)) return;
        double x, y, z;
        if (sc_.literal("{\"x\":", 5) && sc_.quickDouble(x) && sc_.literal(",\"y\":", 5) && sc_.quickDouble(y) &&
            sc_.literal(",\"z\":", 5) && sc_.quickDouble(z) && sc_.s_[sc_.p_] == '}') {
            ++sc_.p_;
            p = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
            return;
        }
        sc_.p_ = from;
        count_ = fields;
        FieldVisitor::Position(n, p);
    }
    void List(const char* n, ListRef& l) override {
        if (!at(n)) return;
        if (sc_.s_[sc_.p_] != '[' || depth_ + 1 > kMaxJsonDepth) return fail();
        ++sc_.p_;
        sc_.skipSpace();
        size_t count = 0;
        if (sc_.s_[sc_.p_] == ']') {
            ++sc_.p_;
        } else {
            size_t guess = std::min<size_t>(ListHint(n), 4096);
            // The list grows as its elements come, at first to the length it had when last
            // read; those it held are read into, as after Resize, and what is left over goes.
            for (;;) {
                if (count == kMaxListItems) return fail();
                if (count >= l.Size()) l.Resize(std::max(count + 1, guess));
                Stream element(st_, depth_ + 1, true);
                l.Element(count, element);
                if (st_.failed) return;
                if (!element.used_) return fail();
                ++count;
                sc_.skipSpace();
                if (sc_.s_[sc_.p_] == ',') {
                    ++sc_.p_;
                    continue;
                }
                if (sc_.s_[sc_.p_] != ']') return fail();
                ++sc_.p_;
                break;
            }
            ListHint(n) = count;
        }
        l.Resize(count);
    }

    // The end of this reader's object, once its record has visited its fields.
    void Close() {
        if (st_.failed) return;
        sc_.skipSpace();
        if (sc_.s_[sc_.p_] != '}') return fail();
        ++sc_.p_;
        if (!NamesFit(count_ <= kLocalNames ? local_ : spill_.data(), count_)) return fail();
    }

private:
    static constexpr size_t kLocalNames = 64;
    StreamState& st_;
    Scanner& sc_;
    int depth_;
    bool element_;
    bool used_ = false;  // an element's one value was read
    size_t count_ = 0;   // fields read
    const char* local_[kLocalNames];
    std::vector<const char*> spill_;  // a record of more fields

    void fail() { st_.failed = true; }
    [[gnu::always_inline]] void remember(const char* n) {
        if (count_ < kLocalNames) [[likely]] {
            local_[count_++] = n;
            return;
        }
        if (count_ == kLocalNames) spill_.assign(local_, local_ + kLocalNames);
        spill_.push_back(n);
        ++count_;
    }
    // The next value is this field's: its key must come next. An element is its value.
    [[gnu::always_inline]] bool at(const char* n) {
        if (st_.failed) return false;
        if (element_) return element();
        // As our writer puts it: a comma (after the first), the quoted name and a colon.
        Scanner& sc = sc_;
        const unsigned char* t = sc.s_ + sc.p_;
        if (count_ != 0) {
            if (*t != ',') return key(n);
            ++t;
        }
        size_t len = NameLength(n);
        // t[len + 2] is at most the text's end, which is a NUL.
        if (*t != '"' || size_t(sc.s_ + sc.n_ - t) < len + 2 || t[len + 1] != '"' || t[len + 2] != ':' ||
            !SameBytes(reinterpret_cast<const char*>(t) + 1, n, len))
            return key(n);
        sc.p_ = size_t(t - sc.s_) + len + 3;
        sc.skipSpace();
        remember(n);
        return true;
    }
    bool element() {
        if (used_) return fail(), false;
        used_ = true;
        sc_.skipSpace();
        return true;
    }
    // The same with whitespace between the tokens.
    [[gnu::noinline]] bool key(const char* n) {
        Scanner& sc = sc_;
        sc.skipSpace();
        if (count_ != 0) {
            if (sc.s_[sc.p_] != ',') return fail(), false;
            ++sc.p_;
            sc.skipSpace();
        }
        if (sc.s_[sc.p_] != '"') return fail(), false;
        size_t len = NameLength(n), from = sc.p_ + 1;
        // The closing quote at from + len is at most the text's end, which is a NUL.
        if (sc.n_ - from < len || sc.s_[from + len] != '"' ||
            !SameBytes(reinterpret_cast<const char*>(sc.s_) + from, n, len))
            return fail(), false;
        sc.p_ = from + len + 1;
        sc.skipSpace();
        if (sc.s_[sc.p_] != ':') return fail(), false;
        ++sc.p_;
        sc.skipSpace();
        remember(n);
        return true;
    }
};

bool StreamRecord(const std::string& text, Reflectable& record, JsonReadMode mode) {
    if (text.size() >= kInPool) return false;
    StreamState st;
    st.strict = mode == JsonReadMode::Strict;
    Scanner& sc = st.sc;
    sc.Start(text);
    sc.skipSpace();
    if (sc.s_[sc.p_] != '{') return false;  // a byte-order mark or another value: the long way
    ++sc.p_;
    Stream top(st, 1, false);
    record.Reflect(top);
    top.Close();
    if (st.failed) return false;
    sc.skipSpace();
    return sc.p_ == sc.n_;
}
}  // namespace

bool ParseNewRecord(const std::string& text, Reflectable& record, void (*remake)(Reflectable&), std::string* error,
                    JsonReadMode mode) {
    if (StreamRecord(text, record, mode)) return true;
    remake(record);
    return ParseRecord(text, record, error, mode);
}

bool ParseRecord(const std::string& text, Reflectable& record, std::string* error, JsonReadMode mode) {
    // The parsed text's room is kept for the next file; a text read while one
    // is being read (a record that reads a file) gets its own.
    thread_local Doc shared;
    thread_local bool busy = false;
    Doc own;
    Doc& doc = busy ? own : shared;
    bool wasBusy = busy;
    busy = true;
    struct Done {
        bool& busy;
        bool was;
        Doc& doc;
        // The room of a huge text (a damaged file) is not kept for the next one.
        ~Done() {
            busy = was;
            if (doc.values.capacity() > (1u << 20) || doc.pool.capacity() > (16u << 20)) doc = Doc();
        }
    } done{busy, wasBusy, doc};
    if (text.size() >= kInPool || !doc.Parse(text)) {
        if (error) *error = "不是有效的 JSON";
        return false;
    }
    const Value& top = doc.values.front();
    if (top.kind != Kind::Obj) {
        if (error) *error = "JSON 顶层不是对象";
        return false;
    }
    ReadState state{mode, {}};
    DocReader r(doc, top, state, nullptr, "");
    record.Reflect(r);
    if (state.error.empty()) return true;
    if (error) *error = state.error;
    return false;
}

namespace {
// The library's value for one of the parsed text's values. A key given twice
// keeps its first place and takes the last value, as the library's parser does.
OrderedJson TreeOf(const Doc& doc, const Value& v) {
    switch (v.kind) {
        case Kind::Null: return nullptr;
        case Kind::False: return false;
        case Kind::True: return true;
        case Kind::Int: return OrderedJson(static_cast<OrderedJson::number_integer_t>(v.i));
        case Kind::Uint: return OrderedJson(static_cast<OrderedJson::number_unsigned_t>(v.u));
        case Kind::Float: return OrderedJson(static_cast<OrderedJson::number_float_t>(v.d));
        case Kind::Str: return OrderedJson(std::string(doc.Text(v)));
        case Kind::Arr: {
            OrderedJson a = OrderedJson::array();
            auto& items = a.get_ref<OrderedJson::array_t&>();
            items.reserve(v.r.b);
            for (uint32_t i = 0; i < v.r.b; ++i) items.push_back(TreeOf(doc, doc.values[doc.elements[v.r.a + i]]));
            return a;
        }
        case Kind::Obj: {
            OrderedJson o = OrderedJson::object();
            auto& fields = o.get_ref<OrderedJson::object_t&>();
            bool repeated = false;
            for (uint32_t i = 0; i < v.r.b; ++i) repeated = repeated || doc.members[v.r.a + i].dead;
            if (!repeated) fields.reserve(v.r.b);
            for (uint32_t i = 0; i < v.r.b; ++i) {
                const Member& m = doc.members[v.r.a + i];
                // Keys that do not repeat need no search.
                if (repeated) o[std::string(doc.Key(m))] = TreeOf(doc, doc.values[m.value]);
                else fields.emplace_back(std::string(doc.Key(m)), TreeOf(doc, doc.values[m.value]));
            }
            return o;
        }
    }
    return nullptr;
}
}  // namespace

std::optional<OrderedJson> ReadJsonText(const std::string& text, std::string* error) {
    Doc doc;
    if (text.size() >= kInPool || !doc.Parse(text)) {
        if (error) *error = "不是有效的 JSON";
        return std::nullopt;
    }
    return TreeOf(doc, doc.values.front());
}

std::string JsonValueForCheck(const std::string& text) {
    Doc doc;
    if (text.size() >= kInPool || !doc.Parse(text)) return "refused";
    const Value& v = doc.values.front();
    switch (v.kind) {
        case Kind::Uint: return "u:" + std::to_string(v.u);
        case Kind::Int: return "i:" + std::to_string(v.i);
        case Kind::Float: {
            char hex[24];
            uint64_t bits;
            std::memcpy(&bits, &v.d, 8);
            *std::to_chars(hex, hex + 23, bits, 16).ptr = '\0';
            return std::string("d:") + hex;
        }
        default: return "other";
    }
}
