#include "platform/ini/IniFile.h"

#include <cstdio>

// ini_key_writer FILE PREFIX N: writes the keys PREFIX0 … PREFIX<N-1> of [Keys] one by one,
// each a write of its own, as another program on the same file would.
int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    vorn::IniFile ini(QString::fromLocal8Bit(argv[1]));
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    for (int i = 0, n = std::atoi(argv[3]); i < n; ++i) {
        if (!ini.writeInteger(QStringLiteral("Keys"), prefix + QString::number(i), i)) {
            std::fprintf(stderr, "%s\n", qPrintable(ini.errorString()));
            return 1;
        }
    }
    return 0;
}
