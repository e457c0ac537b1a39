#pragma once
#include <functional>
#include <string>

// Debug and error lines. Front ends choose where they go; tests can capture them.
enum class LogLevel { Debug, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Debug(const std::string& line);
    static void Error(const std::string& line);
    // Replaces the sink; returns the previous one so a test can restore it.
    static Sink SetSink(Sink sink);
};
