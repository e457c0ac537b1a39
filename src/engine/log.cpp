/*
 * Sends debug and error lines to one shared sink, which prints to stderr, errors with a prefix,
 * until SetSink replaces it; an empty sink drops the lines.
 */
#include "engine/log.h"

#include <cstdio>

namespace {
Log::Sink& sink() {
    static Log::Sink s = [](LogLevel level, const std::string& line) {
        std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "[错误] " : "", line.c_str());
    };
    return s;
}
}  // namespace

void Log::Debug(const std::string& line) {
    if (sink()) sink()(LogLevel::Debug, line);
}
void Log::Error(const std::string& line) {
    if (sink()) sink()(LogLevel::Error, line);
}
Log::Sink Log::SetSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}
