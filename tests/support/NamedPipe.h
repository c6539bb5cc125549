#pragma once

// A named pipe in place of a file that a reader must refuse without opening it. A reader that
// opened it would wait for a writer for ever, so the reading runs on a thread of its own (or,
// for a window, the guard watches from one): when it has not ended in time the test fails, and
// the pipe's other end is opened and closed until the reading ends, so that the test itself
// always ends.

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::test {

// The file at the path replaced by a named pipe.
inline void makeNamedPipe(const QString& path)
{
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

// Opens and closes the pipe's other end once `patience` has passed, and again until the
// guard goes; a reading that waited on the pipe (on the thread that must run widgets) ends so.
class PipeGuard {
public:
    explicit PipeGuard(const QString& pipe, std::chrono::milliseconds patience = std::chrono::seconds(10))
        : m_pipe(QFile::encodeName(pipe))
        , m_watch([this, patience] {
            std::unique_lock lock(m_mutex);
            if (m_ended.wait_for(lock, patience, [this] { return m_done; }))
                return;
            m_waited = true;
            while (!m_ended.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; })) {
                const int writer = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
        })
    {
    }
    ~PipeGuard()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_watch.join();
        EXPECT_FALSE(m_waited) << "the reading waits on the named pipe " << m_pipe.toStdString();
    }
    PipeGuard(const PipeGuard&) = delete;
    PipeGuard& operator=(const PipeGuard&) = delete;

private:
    QByteArray m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_waited = false;
    std::thread m_watch;
};

// Runs the reading, which must not wait on the pipe; what it throws is thrown on.
inline void readNotWaitingOn(const QString& pipe, const std::function<void()>& reading)
{
    using namespace std::chrono_literals;
    std::future<void> done = std::async(std::launch::async, reading);
    if (done.wait_for(10s) == std::future_status::timeout) {
        ADD_FAILURE() << "the reading waits on the named pipe " << pipe.toStdString();
        while (done.wait_for(100ms) == std::future_status::timeout) {
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    }
    done.get();
}

} // namespace vorn::test
