#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

// A text copied only when it differs: a refit copies the same texts into
// hundreds of entries, and comparing equal texts is cheaper than copying them.
inline void CopyIfChanged(std::string& to, const std::string& from) {
    if (to.size() != from.size() || to != from) to = from;
}

// The values a text last showed. A text is formatted only when Changed()
// says one of its values differs: most frames show the same numbers, and
// formatting (floats in particular) is the dearest thing a frame does.
template <class... V>
class ShownValues {
public:
    // A copy (a cloned component) has shown nothing yet: its texts are its own.
    ShownValues() = default;
    ShownValues(const ShownValues&) {}
    ShownValues& operator=(const ShownValues&) {
        known_ = false;
        return *this;
    }
    // True, remembering the values, the first time and whenever one differs.
    bool Changed(const V&... now) {
        if (known_ && same(std::index_sequence_for<V...>{}, now...)) return false;
        last_ = std::tuple<V...>(now...);
        known_ = true;
        return true;
    }
    // Whether Changed() would be false now, without remembering anything.
    bool Same(const V&... now) const { return known_ && same(std::index_sequence_for<V...>{}, now...); }
    // The next Changed() is true, e.g. after the text was set by someone else.
    void Forget() { known_ = false; }

private:
    // Floats by their bits: -0 and 0 print differently, NaN equals itself.
    static bool eq(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
    static bool eq(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
    template <class T>
    static bool eq(const T& a, const T& b) {
        return a == b;
    }
    template <size_t... I>
    bool same(std::index_sequence<I...>, const V&... now) const {
        return (eq(std::get<I>(last_), now) && ...);
    }

    bool known_ = false;
    std::tuple<V...> last_;
};
