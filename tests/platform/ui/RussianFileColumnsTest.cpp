#include "platform/ui/RussianFileColumns.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vorn::RussianFileColumns;

namespace russian_file_columns_test {
namespace {

// A folder holding a subfolder and a file changed at a known moment, as the file dialog lists it.
class FileColumns : public ::testing::Test {
protected:
    FileColumns()
    {
        EXPECT_TRUE(QDir(folder.path()).mkdir(u"Архив"_s));
        QFile file(QDir(folder.path()).filePath(u"spisok.dbf"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush(); // or the closing write would stamp the file anew
        EXPECT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
        file.close();
        root = files.setRootPath(folder.path());
        columns.setSourceModel(&files);
        EXPECT_TRUE(QTest::qWaitFor([this] { return files.rowCount(root) == 2; }, 5000));
    }

    QString shown(const QString& name, int column) const
    {
        const QModelIndex source = files.index(QDir(folder.path()).filePath(name), column);
        return columns.mapFromSource(source).data().toString();
    }

    QTemporaryDir folder;
    const QDateTime changed{QDate(2010, 3, 5), QTime(14, 7)}; // local time, as the dialog shows it
    QFileSystemModel files;
    QModelIndex root;
    RussianFileColumns columns;
};

TEST_F(FileColumns, TypesAndDatesAreShownInRussian)
{
    EXPECT_EQ(shown(u"Архив"_s, RussianFileColumns::typeColumn), u"Папка"_s);
    EXPECT_EQ(shown(u"spisok.dbf"_s, RussianFileColumns::typeColumn), u"Файл dbf"_s);
    EXPECT_EQ(shown(u"spisok.dbf"_s, RussianFileColumns::dateColumn), u"05.03.2010 14:07"_s);
    EXPECT_EQ(shown(u"spisok.dbf"_s, 0), u"spisok.dbf"_s) << "the names as they are";
}

} // namespace
} // namespace russian_file_columns_test
