#include "TdbfReader.h"

#include <QProcess>

namespace vorn::test {

bool tdbfAvailable()
{
    return !QStringLiteral(VORN_TDBF_READER).isEmpty();
}

TdbfReading readWithTdbf(const QString& folder, const QString& table, const QList<TdbfSeek>& seeks, int walkLimit)
{
    QStringList arguments{folder, table, QString::number(walkLimit)};
    for (const TdbfSeek& seek : seeks) {
        if (seek.key.typeId() == QMetaType::QByteArray)
            arguments.append(seek.tag + QLatin1Char(':') + QString::fromLatin1(seek.key.toByteArray().toHex()));
        else
            arguments.append(seek.tag + QLatin1Char('=') + QString::number(seek.key.toDouble(), 'g', 17));
    }
    TdbfReading reading;
    QProcess process;
    process.start(QStringLiteral(VORN_TDBF_READER), arguments);
    // A tree that sends TDbf round in circles never ends.
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        reading.problem = QStringLiteral("TDbf did not finish");
        return reading;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.split(' ');
        if (words.first() == "tag" && words.size() >= 3) {
            reading.tags.append({QString::fromLatin1(words[1]), QString::fromLatin1(words.mid(2).join(' ')), {}, {}});
        } else if ((words.first() == "walk" || words.first() == "back") && !reading.tags.isEmpty()) {
            QList<quint32>& walked = words.first() == "walk" ? reading.tags.last().order : reading.tags.last().backward;
            for (const QByteArray& word : words.mid(1))
                walked.append(word.toUInt());
        } else if (words.first() == "seek" && words.size() == 3) {
            reading.found.append(words[2].toUInt());
        } else if (words.first() == "error") {
            reading.problem = QString::fromLatin1(line.mid(6));
        }
    }
    if (reading.problem.isEmpty() && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
        reading.problem = QStringLiteral("TDbf failed: ") + QString::fromLatin1(process.readAllStandardError());
    return reading;
}

} // namespace vorn::test
