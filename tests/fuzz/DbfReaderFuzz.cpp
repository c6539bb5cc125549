// Feeds arbitrary bytes to the table reader as a file: opening, walking, reading every
// value and building a tag on the first field must end in a DbfError or succeed.
#include "platform/dbf/DbfTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    const QString name = QStringLiteral("fuzz.dbf");
    {
        QFile file(QDir(dir.path()).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        vorn::DbfTable table;
        table.open(dir.path(), name);
        for (table.first(); !table.eof(); table.next())
            for (int i = 0; i < table.fieldCount(); ++i)
                (void)table.value(i);
        table.addIndex(QStringLiteral("k"), table.field(0).name);
        table.setIndexName(QStringLiteral("k"));
        for (table.last(); !table.bof(); table.prior())
            (void)table.rawValue(0);
    } catch (const vorn::DbfError&) {
    }
    return 0;
}
