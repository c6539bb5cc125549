#pragma once

// A named pipe in place of a file that a reader must refuse without opening it. A reader that
// opened it would wait for a writer for ever, so the reading runs on a thread of its own: when
// it has not ended in time the test fails, and the pipe's other end is opened and closed until
// the reading ends, so that the test itself always ends.

#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <functional>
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
