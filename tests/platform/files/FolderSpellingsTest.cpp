#include "platform/files/FolderSpellings.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace folder_spellings_test {
namespace {

void touch(const QDir& folder, const QString& name)
{
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
}

// Listed once, the folder answers every name as a fresh case-blind search of the disk does,
// and keeps answering so as the run writes, deletes, and another program adds a file.
TEST(FolderSpellings, FindsWhatASearchOfTheDiskFinds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    for (const QString& name : {u"PFR-700-Y-2011-ORG.XML"_s, u"pfr-700-y-2011-org.xml"_s, u"Opis.txt"_s, u"Пачка.xml"_s})
        touch(folder, name);
    FolderSpellings spellings(dir.path());

    const auto expectAsDisk = [&](const QString& name) {
        EXPECT_EQ(spellings.find(name), findExisting(dir.path(), name)) << name.toStdString();
    };
    for (const QString& name : {u"PFR-700-Y-2011-ORG.XML"_s, u"pfr-700-y-2011-org.xml"_s, u"Pfr-700-Y-2011-Org.Xml"_s,
                                u"OPIS.TXT"_s, u"пачка.XML"_s, u"missing.xml"_s})
        expectAsDisk(name);

    touch(folder, u"NEW.XML"_s);
    spellings.add(u"NEW.XML"_s);
    expectAsDisk(u"new.xml"_s);

    ASSERT_TRUE(QFile::remove(folder.filePath(u"Opis.txt"_s)));
    spellings.remove(u"Opis.txt"_s);
    expectAsDisk(u"opis.txt"_s);

    touch(folder, u"Other.xml"_s); // another program's file, spelt as asked
    expectAsDisk(u"Other.xml"_s);
}

} // namespace
} // namespace folder_spellings_test
