/*
 * Saves packet 7 of 2010 through TPacketFile into temporary folders and checks what each save
 * leaves behind: the bytes on disk, the messages shown, the remembered packet number and any extra
 * files. The tests share one path: save() builds the document, keeps its bytes in `expected` and
 * calls SavePacket, while scripted dialogs answer the overwrite question and a replaced probe
 * answers for the drive's free space. Answers, old files and the stored number must be set before
 * save() runs.
 */
#include "PacketFixture.h"

#include <QFileInfo>
#include <limits>

using namespace Qt::StringLiterals;

namespace vorn::test::packet_save_test {
namespace {

const QString kQuestion7 = u"Внимание!!!\rПачка №7\rуже имеется в указанном каталоге!\rПерезаписать данную пачку?"_s;
// A declined overwrite shows exactly this text. Failures add a reason after a further \r, so those
// tests compare only the start of the message.
const QString kNotWritten7 = u"Внимание!!!\rПачка №7 НЕ записана!"_s;
const QByteArray kOldFile = "old packet\r\n";

class PacketSaveTest : public PacketFixture {
protected:
    void SetUp() override
    {
        PacketFixture::SetUp();
        setRekviz(u"Reg_num"_s, u"087-001-000123"_s);
        // The probe reads `free` at each call, so a test can change it between two saves. It also
        // records the path asked about, which lets a test prove that no question was put to the
        // drive.
        packetFile.setFreeSpace([this](const QString& path) {
            probedPaths.append(path);
            return free;
        });
    }

    PacketDocument packet(const PacketName& name)
    {
        // The inventory arguments are fixed, so building the packet twice for one name gives the
        // same number of bytes; FreeSpaceDecidesTheOverwrite relies on this.
        PacketDocument doc = packetFile.CreatePacketDocument(name.fileName, PacketEnvironment::InFile);
        TPacketFile::WriteInventoryHead(doc.packet, InventoryKind::Plain, 7, u"ТИП"_s, 0, QDate(2011, 1, 15), packetFile.employer());
        return doc;
    }

    // Saves packet 7 of 2010 into the folder; the file's expected bytes are left in `expected`.
    bool save(const QString& folder)
    {
        const PacketName name = packetFile.PacketFileName(folder, u"2010"_s, 7);
        const PacketDocument doc = packet(name);
        // Taken before SavePacket, so `expected` is filled even when the save is refused.
        expected = doc.xml.toBytes();
        return packetFile.SavePacket(doc, name, 7, u"2010"_s);
    }

    // Uses the same naming call as save(), so an old file put here stands exactly where the save
    // will look.
    QString nameIn(const QString& folder) const
    {
        return packetFile.PacketFileName(folder, u"2010"_s, 7).path;
    }

    // Practically unlimited by default, so space matters only in tests that set it; nullopt stands
    // for a drive that gives no figure.
    std::optional<qint64> free = std::numeric_limits<qint64>::max();
    QStringList probedPaths;
    QByteArray expected;
};

TEST_F(PacketSaveTest, NewFileIsWrittenAndCounted)
{
    const QString out = folder(u"out"_s);
    // 12 is higher than 7 on purpose: a counter that kept the highest number would stay at 12,
    // while this one must go down to 7.
    ASSERT_TRUE(databaseIni.writeString(u"Nom_pach"_s, u"Year_2010"_s, u"12"_s));
    ASSERT_TRUE(save(out));
    EXPECT_EQ(bytes(nameIn(out)), expected);
    EXPECT_EQ(counter(u"2010"_s), u"7"_s) << "the packet written last, whatever its order";
    // The inventory is dated 15 January 2011, yet the number is kept under 2010: the year passed
    // to SavePacket picks the key, not the date in the document.
    EXPECT_EQ(counter(u"2011"_s), u"(none)"_s);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(files(pfrPath()).isEmpty()) << "no staging copy";
    EXPECT_TRUE(probedPaths.isEmpty()) << "no free-space test";
}

TEST_F(PacketSaveTest, CounterIsLeftAloneWhenNumberingIsOff)
{
    ASSERT_TRUE(programIni.writeBool(u"Memory"_s, u"Nom_pach"_s, false));
    ASSERT_TRUE(save(folder(u"out"_s)));
    EXPECT_EQ(counter(u"2010"_s), u"(none)"_s);
}

TEST_F(PacketSaveTest, DeclinedOverwriteKeepsFileAndCounter)
{
    const QString out = folder(u"out"_s);
    writeBytes(nameIn(out), kOldFile);
    ASSERT_TRUE(databaseIni.writeString(u"Nom_pach"_s, u"Year_2010"_s, u"3"_s));
    dialogs.confirmations = {false};
    EXPECT_FALSE(save(out));
    // Order matters: the question comes first, then the notice that the packet was not written.
    EXPECT_EQ(dialogs.shown, QStringList({kQuestion7, kNotWritten7}));
    EXPECT_EQ(bytes(nameIn(out)), kOldFile);
    EXPECT_EQ(counter(u"2010"_s), u"3"_s);
    EXPECT_TRUE(files(pfrPath()).isEmpty());
}

TEST_F(PacketSaveTest, OverwriteInThePfrFolderNeedsNoStagingCopy)
{
    writeBytes(nameIn(pfrPath()), kOldFile);
    dialogs.confirmations = {true};
    // The folder as a dialog may spell it: the same folder however it is reached.
    ASSERT_TRUE(save(programPath + u"./PFR/"_s));
    EXPECT_EQ(dialogs.shown, QStringList({kQuestion7}));
    EXPECT_EQ(bytes(nameIn(pfrPath())), expected);
    EXPECT_EQ(files(pfrPath()).size(), 1);
    EXPECT_TRUE(probedPaths.isEmpty());
    EXPECT_EQ(counter(u"2010"_s), u"7"_s);
}

TEST_F(PacketSaveTest, OverwriteElsewhereGoesThroughAStagingCopy)
{
    const QString out = folder(u"out"_s);
    writeBytes(nameIn(out), kOldFile);
    dialogs.confirmations = {true};
    ASSERT_TRUE(save(out));
    EXPECT_EQ(dialogs.shown, QStringList({kQuestion7}));
    EXPECT_EQ(bytes(nameIn(out)), expected);
    EXPECT_EQ(bytes(nameIn(pfrPath())), expected) << "the staging copy stays";
    // One probe for the save, made with the path of the target file and not of the staging copy.
    EXPECT_EQ(probedPaths, QStringList({nameIn(out)}));
    EXPECT_EQ(counter(u"2010"_s), u"7"_s);

    // An older staging copy is replaced.
    writeBytes(nameIn(pfrPath()), "stale");
    // The first save left a file in the target folder, so the overwrite question comes up again
    // and needs its own answer.
    dialogs.confirmations = {true};
    ASSERT_TRUE(save(out));
    EXPECT_EQ(bytes(nameIn(pfrPath())), expected);
}

// The new file takes the old one's place only once it is whole, so the drive must hold both:
// the old file is never given up to make room.
TEST_F(PacketSaveTest, FreeSpaceDecidesTheOverwrite)
{
    const QString out = folder(u"out"_s);
    const QByteArray old(600, 'x');
    // The threshold is the packet's size plus 1024 bytes, without the old file's 600. For a packet
    // of 2000 bytes, 3024 free bytes would be enough and 3023 would not, although removing the old
    // file would give 3623.
    const qint64 needed =
        packet(packetFile.PacketFileName(out, u"2010"_s, 7)).xml.toBytes().size() + 1024;

    struct Case {
        std::optional<qint64> free;
        bool written;
    };
    const Case cases[] = {
        {needed, true},                       // room beside the old file
        {needed - 1, false},                  // room only once the old file had gone: it stays
        {0, false},
        {std::nullopt, true},                 // the drive cannot tell: the save itself decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free ? QString::number(*c.free).toStdString() : "unknown");
        // A successful round replaces the old file and sets the number to 7, so both are put back
        // before each case.
        writeBytes(nameIn(out), old);
        ASSERT_TRUE(databaseIni.writeString(u"Nom_pach"_s, u"Year_2010"_s, u"3"_s));
        dialogs.shown.clear();
        dialogs.confirmations = {true};
        free = c.free;
        EXPECT_EQ(save(out), c.written);
        EXPECT_EQ(bytes(nameIn(out)), c.written ? expected : old);
        EXPECT_EQ(bytes(nameIn(pfrPath())), expected) << "the staging copy stays";
        EXPECT_EQ(counter(u"2010"_s), c.written ? u"7"_s : u"3"_s);
        // Entry 0 is the question and entry 1 the refusal. Reading *c.free is valid here because
        // the case without a figure is expected to be written.
        if (!c.written) {
            EXPECT_EQ(dialogs.shown.value(1),
                      u"Внимание!!!\rПачка №7 НЕ записана!\rНа указанном диске недостаточно\r"
                      u"места для записи пачки!\rИмеется свободного места: "_s
                          + QString::number(*c.free) + u" байт.\rНеобходимо места для записи:"_s
                          + QString::number(needed) + u" байт."_s);
        }
    }
}

// A disk that fills up while the packet is written: the drive said there was room, yet the
// write stops short. The old file stays whole and nothing half-written is left beside it.
TEST_F(PacketSaveTest, FullDiskKeepsTheOldFile)
{
    const QString out = folder(u"out"_s);
    const QByteArray old(300, 'x');
    // The first target goes through a staging copy and the second is the PFR folder itself, so
    // both ways of overwriting meet the full disk.
    for (const QString& target : {out, pfrPath()}) {
        SCOPED_TRACE(target.toStdString());
        writeBytes(nameIn(target), old);
        ASSERT_TRUE(databaseIni.writeString(u"Nom_pach"_s, u"Year_2010"_s, u"3"_s));
        // The result and the second message come back as one string, "not written|...", so the
        // checks stand outside the limited call.
        const QString outcome = withFileSizeLimit(1000, [&] {
            dialogs.shown.clear();
            dialogs.confirmations = {true};
            const bool written = save(target);
            return (written ? u"written"_s : u"not written"_s) + u'|' + dialogs.shown.value(1);
        });
        EXPECT_TRUE(outcome.startsWith(u"not written|"_s + kNotWritten7 + u"\rНе удалось записать файл "_s))
            << outcome.toStdString();
        EXPECT_TRUE(outcome.contains(u"Недостаточно места на диске"_s)) << outcome.toStdString();
        EXPECT_EQ(bytes(nameIn(target)), old);
        // Comparing the whole listing, not just the old file, would expose a temporary file left
        // beside it.
        EXPECT_EQ(files(target), QStringList({QFileInfo(nameIn(target)).fileName()}));
        EXPECT_EQ(counter(u"2010"_s), u"3"_s);
    }
}

TEST_F(PacketSaveTest, FailedWriteIsToldAndNotCounted)
{
    // The target folder has gone.
    EXPECT_FALSE(save(root.filePath(u"gone"_s)));
    // Nothing could be overwritten there, so no question was asked and the failure is entry 0; in
    // the second half it follows the question as entry 1.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(kNotWritten7 + u"\rНе удалось записать файл "_s))
        << dialogs.shown[0].toStdString();
    EXPECT_EQ(counter(u"2010"_s), u"(none)"_s);

    // No PFR folder for the staging copy: the old file is not touched.
    const QString out = folder(u"out"_s);
    writeBytes(nameIn(out), kOldFile);
    // The target folder stays usable, so the failure can only come from the staging step, which
    // must therefore precede any change to the old file.
    ASSERT_TRUE(QDir(pfrPath()).removeRecursively());
    dialogs.shown.clear();
    dialogs.confirmations = {true};
    EXPECT_FALSE(save(out));
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown[1].startsWith(kNotWritten7 + u"\rНе удалось записать файл "_s));
    EXPECT_EQ(bytes(nameIn(out)), kOldFile);
    EXPECT_EQ(counter(u"2010"_s), u"(none)"_s);
    EXPECT_EQ(files(out).size(), 1) << "nothing half-written is left";
}

TEST_F(PacketSaveTest, AFileSpeltOtherwiseIsTheSamePacket)
{
    const QString out = folder(u"out"_s);
    // The same name in lower case. Where file names are case-sensitive an exact lookup would miss
    // it, and the folder would end up with two files for one packet.
    const QString lower = QDir(out).filePath(QFileInfo(nameIn(out)).fileName().toLower());
    writeBytes(lower, kOldFile);
    dialogs.confirmations = {false};
    EXPECT_FALSE(save(out));
    EXPECT_EQ(dialogs.shown.value(0), kQuestion7);
    EXPECT_EQ(files(out), QStringList({QFileInfo(lower).fileName()}));

    dialogs.confirmations = {true};
    ASSERT_TRUE(save(out));
    EXPECT_EQ(files(out), QStringList({QFileInfo(nameIn(out)).fileName()})) << "one file, spelt as ИмяФайла";
    EXPECT_EQ(bytes(nameIn(out)), expected);
}

TEST_F(PacketSaveTest, CounterThatCannotBeWrittenIsTold)
{
    // The base INI is a folder, so nothing can be written to it.
    IniFile brokenIni(folder(u"ini-folder"_s));
    // Only the base INI differs from the fixture's packetFile; the dialogs are shared, so its
    // message lands in the same list.
    TPacketFile broken(brokenIni, programIni, programPath, u"1.37"_s, dialogs);
    const PacketName name = broken.PacketFileName(folder(u"out"_s), u"2010"_s, 7);
    // The result speaks for the packet file alone: a number that could not be stored is reported
    // by a message, and the save still returns true.
    ASSERT_TRUE(broken.SavePacket(packet(name), name, 7, u"2010"_s)) << "the packet itself is written";
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(u"Внимание!!!\rНомер пачки №7 не запомнен:\r"_s))
        << dialogs.shown[0].toStdString();
}

} // namespace
} // namespace vorn::test::packet_save_test
