/*
 * Dumps live entities and components as JSON, and sets one field or runs one operation found by a
 * path, by handing visitors to Reflect. Dumper copies what it visits and opens a new Dumper for
 * each object, list element or linked part, sharing one stack of the parts being dumped. Walker
 * instead keeps a position in the path, ignores names that do not match the segment there, and
 * moves on when it enters a match. SetField and CallMethod run the same Walker; only the presence
 * of a value tells them apart.
 */
#include "engine/state_probe.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <set>

#include "engine/entity.h"

namespace probe {
namespace {

// Links followed from the root before a dump writes only a path: the root is depth 0, links at
// depths 1 to 3 are opened, and one at depth 4 is not.
constexpr int kMaxDepth = 4;

// Engine parts that say nothing about the game's state.
bool quietComponent(const Component* c) {
    static const std::set<std::string> quiet = {"RectTransform", "Image", "CanvasGroup", "Rigidbody2D",
                                                "SpriteRenderer", "Canvas", "Camera", "Button",
                                                "PointerHandler", "AudioSource"};
    // Only whole-entity dumps ask this; a direct link to such a component is still opened by
    // component().
    return quiet.count(c->TypeName()) > 0;
}

class Dumper final : public FieldVisitor {
public:
    Dumper(std::set<const void*>& stack, int depth) : stack_(stack), depth_(depth) {}
    OrderedJson out = OrderedJson::object();

    void Int(const char* n, int& x) override { out[n] = x; }
    void Float(const char* n, float& x) override {
        // JSON has no NaN or infinity, so those are written as strings.
        if (std::isfinite(x)) out[n] = FloatForJson(x);
        else out[n] = std::isnan(x) ? "NaN" : (x > 0 ? "Infinity" : "-Infinity");
    }
    void Bool(const char* n, bool& x) override { out[n] = x; }
    void String(const char* n, std::string& x) override { out[n] = x; }
    void Object(const char* n, Reflectable& r) override {
        Dumper d(stack_, depth_);
        r.Reflect(d);
        out[n] = std::move(d.out);
    }
    void List(const char* n, ListRef& l) override {
        OrderedJson arr = OrderedJson::array();
        for (size_t i = 0; i < l.Size(); ++i) {
            Dumper d(stack_, depth_);
            l.Element(i, d);
            // An element is visited into its own object and only the first value is kept, without
            // its name; an element that reports nothing becomes null.
            arr.push_back(d.out.empty() ? OrderedJson() : d.out.begin().value());
        }
        out[n] = std::move(arr);
    }
    void EntityLink(const char* n, Entity* e) override { out[n] = entity(e); }
    void ComponentLink(const char* n, Component* c) override { out[n] = component(c); }

    OrderedJson entity(Entity* e) {
        if (!e) return nullptr;
        if (e->destroyed) return "(已销毁)";
        // An entity already open further up is written as its path, which ends cycles such as a
        // child's component linking back to the parent.
        if (depth_ >= kMaxDepth || stack_.count(e)) return e->Path();
        stack_.insert(e);
        OrderedJson j = OrderedJson::object();
        j["name"] = e->name;
        j["active"] = e->activeSelf;
        Vec3 p = e->position();
        j["position"] = {{"x", FloatForJson(p.x)}, {"y", FloatForJson(p.y)}, {"z", FloatForJson(p.z)}};
        for (auto& c : e->components) {
            if (c->removed || quietComponent(c.get())) continue;
            Dumper d(stack_, depth_ + 1);
            c->Reflect(d);
            j[c->TypeName()] = std::move(d.out);
        }
        // Taken off again so that a later sibling link to the same entity is shown in full.
        stack_.erase(e);
        return j;
    }
    OrderedJson component(Component* c) {
        if (!c) return nullptr;
        if (c->removed) return "(已移除)";
        if (depth_ >= kMaxDepth || stack_.count(c)) return c->entity ? c->entity->Path() : c->TypeName();
        stack_.insert(c);
        Dumper d(stack_, depth_ + 1);
        c->Reflect(d);
        stack_.erase(c);
        return std::move(d.out);
    }

private:
    std::set<const void*>& stack_;
    int depth_;
};

// A finite number that fits a float.
bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // strtod reads a prefix, so *end catches 1.5x. The range is checked on the double because 1e39
    // is finite there but does not fit a float.
    if (s.empty() || *end || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = float(d);
    return true;
}

// Ints are read as ints: through a float 123456789 would become 123456792.
bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars may stop early: for 12a it has already stored 12 in out when this returns false,
    // so the caller parses into a local.
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Leaves out untouched on failure, so Bool() can pass the live field itself.
bool parseBool(const std::string& s, bool& out) {
    if (s == "true") out = true;
    else if (s == "false") out = false;
    else return false;
    return true;
}

// Walks a path one segment per level; the last segment names a field or an operation.
class Walker final : public FieldVisitor {
public:
    // A null value means a method call: leaf() then refuses every field, and Method() refuses
    // whenever there is a value. Both arguments are kept by reference or pointer and must outlive
    // the walk.
    Walker(const std::vector<std::string>& path, const std::string* value) : path_(path), value_(value) {}
    bool found = false;
    std::string error;

    void Int(const char* n, int& x) override {
        if (!leaf(n)) return;
        int i;
        if (!parseInt(*value_, i)) return fail("不是整数（" + std::to_string(std::numeric_limits<int>::min()) + " 到 " +
                                                std::to_string(std::numeric_limits<int>::max()) + "）: " + *value_);
        x = i;
    }
    void Float(const char* n, float& x) override {
        if (!leaf(n)) return;
        float f;
        if (!parseFloat(*value_, f)) return fail("不是有限的数字: " + *value_);
        x = f;
    }
    void Bool(const char* n, bool& x) override {
        if (!leaf(n)) return;
        if (!parseBool(*value_, x)) fail("布尔字段只接受 true 或 false: " + *value_);
    }
    void String(const char* n, std::string& x) override {
        if (leaf(n)) x = *value_;
    }
    void Object(const char* n, Reflectable& r) override {
        if (!inner(n)) return;
        ++at_;
        r.Reflect(*this);
        // at_ never moves back, so the walk must end here; otherwise later fields of the owner
        // would be compared with a deeper segment.
        settle();
    }
    void List(const char* n, ListRef& l) override {
        if (!inner(n)) return;
        const std::string& idx = path_[at_ + 1];
        char* end = nullptr;
        long i = std::strtol(idx.c_str(), &end, 10);
        if (idx.empty() || *end || i < 0 || size_t(i) >= l.Size()) {
            found = true;
            return fail(std::string(n) + " 没有第 " + idx + " 项（共 " + std::to_string(l.Size()) + " 项）");
        }
        // For live_mon_List.0.Hp at_ now rests on 0, so the element has to be reported under that
        // name for the visit to match and go on to Hp.
        ++at_;
        l.Element(size_t(i), *this);
        settle();
    }
    void EntityLink(const char* n, Entity* e) override {
        // A link cannot be the last segment: inner() wants one more, so the link itself is never
        // assigned.
        if (!inner(n)) return;
        if (!e || e->destroyed) {
            found = true;
            return fail(std::string(n) + " 是空的");
        }
        ++at_;
        intoEntity(e);
        settle();
    }
    void ComponentLink(const char* n, Component* c) override {
        if (!inner(n)) return;
        if (!c) {
            found = true;
            return fail(std::string(n) + " 是空的");
        }
        ++at_;
        c->Reflect(*this);
        settle();
    }
    void Method(const char* n, const std::function<void()>& fn) override {
        if (done_ || value_ || at_ + 1 != path_.size() || path_[at_] != n) return;
        // fn runs while Reflect is still under way; done_ makes the rest of the visit a no-op.
        done_ = found = true;
        fn();
    }

    void Start(Component* root) {
        root->Reflect(*this);
        if (!found && error.empty()) error = "找不到 " + path_[std::min(at_, path_.size() - 1)];
    }

private:
    // Through an entity: a component by type name, the entity's active flag, or
    // any field of its components.
    void intoEntity(Entity* e) {
        const std::string& seg = path_[at_];
        if (seg == "active" && value_ && at_ + 1 == path_.size()) {
            bool on = false;
            if (!parseBool(*value_, on)) return fail("active 只接受 true 或 false: " + *value_);
            e->SetActive(on);
            done_ = found = true;
            return;
        }
        for (auto& c : e->components)
            if (!c->removed && seg == c->TypeName() && at_ + 1 < path_.size()) {
                // A type name match is final: if nothing under it fits, the caller's settle()
                // reports the error and other components are not tried.
                ++at_;
                c->Reflect(*this);
                return;
            }
        for (auto& c : e->components) {
            // A component without a match leaves at_ alone, so the next one is tested against the
            // same segment until one ends the walk.
            if (done_) return;
            if (!c->removed) c->Reflect(*this);
        }
    }
    bool leaf(const char* n) {
        if (done_ || !value_ || at_ + 1 != path_.size() || path_[at_] != n) return false;
        done_ = found = true;
        return true;
    }
    bool inner(const char* n) { return !done_ && at_ + 1 < path_.size() && path_[at_] == n; }
    // A branch that did not lead to the target ends the walk with an error.
    void settle() {
        if (!done_) {
            done_ = true;
            if (error.empty()) error = "找不到 " + path_[std::min(at_, path_.size() - 1)];
        }
    }
    void fail(const std::string& why) {
        error = why;
        found = false;
        done_ = true;
    }

    const std::vector<std::string>& path_;
    const std::string* value_;
    size_t at_ = 0;
    bool done_ = false;
};

}  // namespace

OrderedJson DumpComponent(Component* c) {
    std::set<const void*> stack;
    Dumper d(stack, 0);
    return d.component(c);
}

OrderedJson DumpEntity(Entity* e) {
    std::set<const void*> stack;
    Dumper d(stack, 0);
    return d.entity(e);
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '.') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Empty parts are kept: a..b gives three, and an empty path gives one empty part, so the
    // result is never empty.
    parts.push_back(cur);
    return parts;
}

bool SetField(Component* root, const std::vector<std::string>& path, const std::string& value, std::string& error) {
    if (path.empty()) {
        error = "路径是空的";
        return false;
    }
    Walker w(path, &value);
    w.Start(root);
    error = w.error;
    return w.found && w.error.empty();
}

bool CallMethod(Component* root, const std::vector<std::string>& path, std::string& error) {
    if (path.empty()) {
        error = "路径是空的";
        return false;
    }
    Walker w(path, nullptr);
    w.Start(root);
    error = w.error;
    return w.found && w.error.empty();
}

}  // namespace probe
