/*
 * Hands each log line to the sinks attached at that moment, which print it, append it to a file or
 * keep it in memory. One mutex guards the shared sink list, and the memory sink has its own for
 * its lines.
 */
#include "platform/core/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
};

LogState& state() {
    // Built on first use, so code that logs during static initialization finds a ready list.
    static LogState s;
    return s;
}

}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(state().mutex);
        // Copied so the lock is free while sinks run: a sink may log or detach itself without
        // deadlock, and the copy keeps it alive until its write returns.
        sinks = state().sinks;
    }
    for (auto& sink : sinks) sink->write(level, line);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(state().mutex);
    state().sinks.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(state().mutex);
    auto& s = state().sinks;
    // Drops every entry for this sink, so one added twice is gone after one call.
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Log::clearSinks() {
    std::lock_guard lock(state().mutex);
    state().sinks.clear();
}

void StderrSink::write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) {
        // A string_view need not end in a null, hence the explicit length.
        std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
    } else if (verbose_) {
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    }
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::write(LogLevel level, std::string_view line) {
    // A failed open leaves file_ null, and lines are then dropped silently.
    if (!file_) return;
    std::fprintf(file_, "%s %.*s\n", level == LogLevel::Error ? "E" : "I", int(line.size()), line.data());
    std::fflush(file_);
}

void MemorySink::write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

std::vector<MemorySink::Line> MemorySink::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool MemorySink::contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

bool MemorySink::containsAny(std::string_view text) const {
    // Takes no lock here, because contains() locks the same non-recursive mutex.
    return contains(text, LogLevel::Info) || contains(text, LogLevel::Error);
}

void MemorySink::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

ScopedMemorySink::ScopedMemorySink() : sink_(std::make_shared<MemorySink>()) { Log::addSink(sink_); }
ScopedMemorySink::~ScopedMemorySink() { Log::removeSink(sink_); }

}  // namespace platform
