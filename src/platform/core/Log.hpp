#pragma once
// The engine's log: plain text lines at info or error level, handed to every sink that is attached.
// There is one log for the running program (as a game engine has); sinks come and go: stderr for the
// binary, a file when asked for, and a memory sink that tests read. Lines are written whole, in order.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

class LogSink {
   public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view line) = 0;
};

class Log {
   public:
    static void info(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);
    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void clearSinks();
};

// Writes "error: ..." lines to stderr; info lines only when verbose.
class StderrSink : public LogSink {
   public:
    explicit StderrSink(bool verbose) : verbose_(verbose) {}
    void write(LogLevel level, std::string_view line) override;

   private:
    bool verbose_;
};

// Appends every line to a file, flushed per line so a crash keeps what was said.
class FileSink : public LogSink {
   public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void write(LogLevel level, std::string_view line) override;

   private:
    std::FILE* file_ = nullptr;
};

// Keeps lines in memory; tests attach one for their lifetime (see ScopedMemorySink).
class MemorySink : public LogSink {
   public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void write(LogLevel level, std::string_view line) override;
    std::vector<Line> lines() const;
    bool contains(std::string_view text, LogLevel level) const;
    bool containsAny(std::string_view text) const;
    void clear();

   private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

// Attaches a MemorySink for the lifetime of the object.
class ScopedMemorySink {
   public:
    ScopedMemorySink();
    ~ScopedMemorySink();
    MemorySink& operator*() { return *sink_; }
    MemorySink* operator->() { return sink_.get(); }
    const MemorySink& operator*() const { return *sink_; }
    const MemorySink* operator->() const { return sink_.get(); }

   private:
    std::shared_ptr<MemorySink> sink_;
};

}  // namespace platform
