#pragma once

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace vorn::test {

// Another copy of the program with a table open (see TableHolder.cpp); needs VORN_TABLE_HOLDER.
class TableHolder
{
public:
    TableHolder(const QString& folder, const QString& table)
    {
        m_process.start(QStringLiteral(VORN_TABLE_HOLDER), {folder, table});
        m_process.waitForStarted();
        m_answer = answer();
    }
    ~TableHolder() { finish(); }
    Q_DISABLE_COPY_MOVE(TableHolder)

    // True once it has the table open; else firstAnswer() tells why it has not.
    bool holds() const { return m_answer.startsWith(u"held "); }
    const QString& firstAnswer() const { return m_answer; }

    // Appends rows and tells how many the table then has; -1 when refused.
    qint64 append(int rows)
    {
        m_process.write(QStringLiteral("append %1\n").arg(rows).toUtf8());
        const QString said = answer();
        return said.startsWith(u"ok ") ? said.mid(3).toLongLong() : -1;
    }

    // Lets the table go and waits for the end; true when it ended well.
    bool finish()
    {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(60'000)) {
            m_process.kill();
            m_process.waitForFinished();
            return false;
        }
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QString answer()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(30'000))
                return QStringLiteral("no answer: ") + QString::fromUtf8(m_process.readAllStandardError());
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QString m_answer;
};

} // namespace vorn::test
