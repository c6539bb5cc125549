#include "platform/ini/IniFile.h"

#include <cstdio>

// ini_crash_writer FILE: rewrites FILE with ever new contents until it is killed. Each version
// is whole only when [Data] Value is one letter repeated and [Data] Tail is present.
int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    vorn::IniFile ini(QString::fromLocal8Bit(argv[1]));
    const QString letters = QStringLiteral("АБВГДЕЖЗ");
    for (int round = 0;; ++round) {
        const QChar letter = letters.at(round % letters.size());
        if (!ini.writeString(QStringLiteral("Data"), QStringLiteral("Value"), QString(50000, letter))
            || !ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Tail"), round)) {
            std::fprintf(stderr, "%s\n", qPrintable(ini.errorString()));
            return 1;
        }
    }
}
