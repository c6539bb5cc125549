#pragma once

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace vorn::test {

// Another program writing a table of the fields num N(10) and name C(20) (see DbfWriter.cpp).
class TableWriter
{
public:
    TableWriter(const QString& folder, const QString& table, const QStringList& command)
    {
        m_process.start(QStringLiteral(VORN_DBF_WRITER), QStringList{folder, table} + command);
        EXPECT_TRUE(m_process.waitForStarted());
    }

    bool isRunning()
    {
        m_process.waitForFinished(0);
        return m_process.state() != QProcess::NotRunning;
    }

    // The line a serving writer answers a command with.
    QString ask(const QString& command)
    {
        m_process.write((command + u'\n').toUtf8());
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(30'000))
                return QStringLiteral("no answer");
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    // Kills the writer where it stands, as a crash would.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Waits for the end (a serving writer is told to end first) and checks it ended well.
    void finish()
    {
        m_process.closeWriteChannel();
        ASSERT_TRUE(m_process.state() == QProcess::NotRunning || m_process.waitForFinished(300'000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAllStandardError().toStdString();
    }

private:
    QProcess m_process;
};

} // namespace vorn::test
