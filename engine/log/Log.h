#pragma once
// The debug log: three levels, echoed to stderr and kept in a ring buffer that tests and
// the run summary read.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vx {

enum class LogLevel { Log, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Log;
    std::string text;
};

class Log {
public:
    explicit Log(size_t capacity = 2000) : capacity_(capacity) {}

    void log(std::string_view text) { write(LogLevel::Log, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Echo to stderr; levels below minimum are kept in the buffer but not printed.
    void setEcho(bool echo, LogLevel minimum = LogLevel::Log) { echo_ = echo; echoMin_ = minimum; }

    const std::deque<LogEntry>& entries() const { return entries_; }
    // Totals since start, not limited by the ring buffer's capacity.
    uint64_t count(LogLevel level) const { return counts_[static_cast<int>(level)]; }
    bool contains(std::string_view fragment) const;
    void clear();

private:
    size_t capacity_;
    std::deque<LogEntry> entries_;
    uint64_t counts_[3] = {0, 0, 0};
    bool echo_ = true;
    LogLevel echoMin_ = LogLevel::Log;
};

}  // namespace vx
