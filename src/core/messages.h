#pragma once
#include <string>

// A line for the message box from code below the ui layer. The message manager
// (ui/mes_manager.cpp) installs where it goes; with none the line is dropped.
namespace messages {
using Sink = void (*)(const std::string&);
inline Sink sink = nullptr;
inline void post(const std::string& line) {
    if (sink) sink(line);
}
}  // namespace messages
