/*
 * Runs the packet writer from the first question to the end box and checks what the user sees,
 * which files appear and what the INI files remember. A fake source hands over packets and builds
 * their documents, a fake view logs each step as a line of text, and the scripted dialogs of the
 * base fixture answer the boxes. The tests compare whole logs, so they fix the order of the steps
 * as well as their content. Answers are used up by a run, so a test that runs the writer more than
 * once queues them again before each run.
 */
#include "PacketFixture.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace vorn::test::packet_run_test {
namespace {

// Packets 5, 6 and 7 of an export window, of which 6 is marked and 7 is current; each packet
// gets its inventory and one document per count.
class SamplePackets final : public PacketSource {
public:
    // Keeps a reference to the writer, from which build() takes the employer for the inventory
    // head.
    explicit SamplePackets(TPacketFile& packetFile) : m_packetFile(packetFile) {}

    QList<PacketChoice> asked;
    // The index is the packet's place in the list collect() returned, not in the table: with
    // Marked, packet 6 would be logged as "0:6", with All as "1:6". The list is appended to
    // without a lock, so this source needs its builds to run one at a time.
    QStringList built; // "index:number"

    QList<Packet> collect(PacketChoice choice) override
    {
        asked.append(choice);
        // Kept for listedFiles(), which gets only an index and must know which list that index
        // refers to.
        m_lastChoice = choice;
        switch (choice) {
        // Each pair is the packet's number and its count of documents. The three counts differ, so
        // a mixed-up packet shows in the log, and packet 6 is the smallest file, which the test
        // with the size limit relies on.
        case PacketChoice::All: return {{5, 2}, {6, 1}, {7, 3}};
        case PacketChoice::Marked: return {{6, 1}};
        case PacketChoice::Current: return {{7, 3}};
        case PacketChoice::None: return {};
        }
        return {};
    }

    // Empty by default, so packet 5 is an ordinary packet and the run keeps the table order.
    QStringList inventoryOf5; // the files packet 5 lists, making it an inventory of them

    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override
    {
        built.append(QString::number(index) + u':' + QString::number(packet.number));
        // The inventory comes first under the packet node and the documents follow, so a packet
        // has one child more than it has documents.
        TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Plain, packet.number, u"АНКЕТА_ЗЛ"_s,
                                        packet.documentCount, QDate(2011, 1, 15), m_packetFile.employer());
        for (int i = 0; i < packet.documentCount; ++i) {
            TPacketFile::AppendDocument(document.packet, u"АНКЕТА_ЗЛ"_s);
            // Reported once per document, after it is appended; these calls become the "document"
            // lines of the view's log.
            documentWritten();
        }
    }

    QStringList listedFiles(int index) const override
    {
        // Packet 5 has index 0 only when all were chosen. With Marked or Current, index 0 is
        // packet 6 or 7, which lists nothing.
        return index == 0 && m_lastChoice == PacketChoice::All ? inventoryOf5 : QStringList();
    }

private:
    TPacketFile& m_packetFile;
    PacketChoice m_lastChoice = PacketChoice::None;
};

// What the window shows, one line per call.
class RecordedView final : public PacketRunView {
public:
    QStringList events;
    // Only setBusy() copies its line here. Pointed at the texts of the dialogs, it puts the panel
    // and the boxes into one log, where their order can be compared.
    QStringList* alsoInto = nullptr; // a second log, e.g. that of the boxes

    void setBusy(bool busy) override
    {
        events.append(busy ? u"busy"_s : u"idle"_s);
        if (alsoInto != nullptr)
            alsoInto->append(events.constLast());
    }
    void beginWriting(const QString& label, int packetCount) override
    {
        events.append(u"writing "_s + label + u' ' + QString::number(packetCount));
    }
    void beginPacket(const QString& label, int documentCount) override
    {
        events.append(label + u' ' + QString::number(documentCount));
    }
    void documentWritten() override { events.append(u"document"_s); }
    void packetWritten() override { events.append(u"packet"_s); }
    void endWriting() override { events.append(u"end"_s); }
    void processEvents() override { events.append(u"events"_s); }
};

class PacketRunTest : public PacketFixture {
protected:
    void SetUp() override
    {
        // The base call makes the folders first; without it setRekviz would write the INI into a
        // folder that is not there.
        PacketFixture::SetUp();
        setRekviz(u"Reg_num"_s, u"087-001-000123"_s);
        out = folder(u"out"_s);
        run.yearText = u"2010"_s;
        run.endMessage = PacketRun::EndMessage::WritingFinished;
    }

    // The year is the one SetUp puts in run.yearText; change both together, or the expected names
    // no longer match the files written.
    QString fileOf(qint64 number) const { return packetFile.PacketFileName(out, u"2010"_s, number).fileName; }
    QString vygrDirectory() const
    {
        return programIni.readString(u"Memory"_s, u"Vygr_Directory"_s, u"(none)"_s);
    }

    // Bound to packetFile of the base class, which is already constructed when this member is
    // initialized.
    SamplePackets source{packetFile};
    RecordedView view;
    PacketRun run;
    QString out;
};

// The plain run with everything chosen: the other tests change one condition of it at a time.
TEST_F(PacketRunTest, WritesEveryChosenPacket)
{
    dialogs.folders = {out};
    const PacketRunResult result = packetFile.WritePackets(source, view, run);

    // The packets are asked for before the folder, so later tests skip these two texts with
    // mid(2).
    EXPECT_EQ(dialogs.shown, QStringList({u"Какие пачки записывать?"_s, u"Выберите каталог для записи"_s,
                                          u"Запись пачек окончена!"_s}));
    EXPECT_EQ(dialogs.folderStarts, QStringList({pfrPath()})) << "no folder remembered yet";
    EXPECT_EQ(source.asked, QList<PacketChoice>({PacketChoice::All}));
    EXPECT_EQ(source.built, QStringList({u"0:5"_s, u"1:6"_s, u"2:7"_s}));
    // The view is busy before the writing starts and idle only after it ends. Events are processed
    // once after each packet, not after each document.
    EXPECT_EQ(view.events, QStringList({u"busy"_s, u"writing Запись пачки 3"_s,
                                        u"Запись пачки №5 2"_s, u"document"_s, u"document"_s, u"packet"_s, u"events"_s,
                                        u"Запись пачки №6 1"_s, u"document"_s, u"packet"_s, u"events"_s,
                                        u"Запись пачки №7 3"_s, u"document"_s, u"document"_s, u"document"_s,
                                        u"packet"_s, u"events"_s, u"end"_s, u"idle"_s}));
    EXPECT_EQ(result.folder, out);
    EXPECT_EQ(result.written, QList<qint64>({5, 6, 7}));
    EXPECT_EQ(files(out), QStringList({fileOf(5), fileOf(6), fileOf(7)}));
    EXPECT_EQ(vygrDirectory(), out);
    // The counter holds the number of the last packet written, not how many there were: 7 after
    // three packets.
    EXPECT_EQ(counter(u"2010"_s), u"7"_s);

    XmlDocument written;
    ASSERT_TRUE(written.loadFile(QDir(out).filePath(fileOf(6))));
    // The file names itself inside, and that name must be the one it has on disk.
    EXPECT_EQ(written.root().child(u"ИмяФайла").text(), fileOf(6));
    const XmlNode packet = written.root().child(u"ПачкаВходящихДокументов");
    EXPECT_EQ(packet.attribute(u"Окружение"), u"В составе файла"_s);
    // The number is padded to five digits in the inventory, so 6 reads "00006".
    EXPECT_EQ(packet.element(u"ВХОДЯЩАЯ_ОПИСЬ/НомерПачки/Основной").text(), u"00006"_s);
    // One inventory and the single document of packet 6.
    EXPECT_EQ(packet.childCount(), 2);
}

// A remembered folder is where the next dialog opens. The first case starts from the folder put in
// the INI, the second from the one the first case wrote to.
TEST_F(PacketRunTest, ChoiceAndFolderAreTheUsers)
{
    struct Case {
        PacketChoice choice;
        QList<qint64> written;
    };
    const Case cases[] = {
        {PacketChoice::Marked, {6}},
        {PacketChoice::Current, {7}},
    };
    // This folder is never made: the remembered path is handed to the dialog as it stands.
    ASSERT_TRUE(programIni.writeString(u"Memory"_s, u"Vygr_Directory"_s, root.filePath(u"before"_s)));
    for (const Case& c : cases) {
        dialogs.choice = c.choice;
        dialogs.folders = {out};
        dialogs.folderStarts.clear();
        EXPECT_EQ(packetFile.WritePackets(source, view, run).written, c.written);
        EXPECT_EQ(source.asked.constLast(), c.choice);
        EXPECT_EQ(dialogs.folderStarts, QStringList({c.choice == PacketChoice::Marked ? root.filePath(u"before"_s) : out}))
            << "the dialog opens where the last run wrote";
    }
}

// Three ways to stop before the first packet: a cancelled dialog, a folder that does not exist,
// and no packets to write. Each still shows the busy panel and takes it away again.
TEST_F(PacketRunTest, EndsEarlyWithoutFolderOrPackets)
{
    struct Case {
        QString folder;
        PacketChoice choice;
        QStringList messages; // after the question and the dialog
        QString remembered;
    };
    const QString missing = root.filePath(u"missing"_s);
    const Case cases[] = {
        {QString(), PacketChoice::All, {}, u"(none)"_s},
        {missing, PacketChoice::All,
         {u"Указанный путь не существует либо,\rесли указан дисковод, в нём нет дискеты.\rВыгрузка невозможна!"_s},
         u"(none)"_s},
        // The folder is remembered before the packets are gathered.
        {out, PacketChoice::None, {u"Нет пачек для выгрузки!"_s}, out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // Starts each case with nothing remembered, so that the value read after the run can only
        // come from that run.
        ASSERT_TRUE(programIni.deleteKey(u"Memory"_s, u"Vygr_Directory"_s));
        dialogs.shown.clear();
        dialogs.choice = c.choice;
        dialogs.folders = {c.folder};
        view.events.clear();
        source.asked.clear();
        const PacketRunResult result = packetFile.WritePackets(source, view, run);
        EXPECT_EQ(dialogs.shown.mid(2), c.messages);
        EXPECT_EQ(view.events, QStringList({u"busy"_s, u"idle"_s}));
        // Packets are gathered only once the folder is accepted, so after a cancel or a missing
        // folder the source is not asked at all.
        EXPECT_EQ(source.asked, c.folder == out ? QList<PacketChoice>({c.choice}) : QList<PacketChoice>());
        // The result carries the folder as the user gave it, even when it is missing or empty;
        // only the list of written packets tells whether anything was saved.
        EXPECT_EQ(result.folder, c.folder);
        EXPECT_TRUE(result.written.isEmpty());
        EXPECT_EQ(vygrDirectory(), c.remembered);
    }
    EXPECT_TRUE(files(out).isEmpty());
}

// Declining to overwrite packet 6 keeps the old file and skips only that packet; 7 is still
// written, and the end box counts 2 of 3.
TEST_F(PacketRunTest, APacketNotWrittenDoesNotStopTheRun)
{
    const QString old = QDir(out).filePath(fileOf(6));
    writeBytes(old, "old");
    dialogs.folders = {out};
    dialogs.confirmations = {false};
    EXPECT_EQ(packetFile.WritePackets(source, view, run).written, QList<qint64>({5, 7}));
    EXPECT_EQ(dialogs.shown.mid(2),
              QStringList({u"Внимание!!!\rПачка №6\rуже имеется в указанном каталоге!\rПерезаписать данную пачку?"_s,
                           u"Внимание!!!\rПачка №6 НЕ записана!"_s,
                           u"Внимание!!!\rЗаписано пачек: 2 из 3.\rНе записано: 1."_s}));
    EXPECT_EQ(bytes(old), "old");
    // Packet 7 comes after the declined one, so the counter still reaches 7.
    EXPECT_EQ(counter(u"2010"_s), u"7"_s);
}

// Packet 5, first in the table, is the inventory of 6 and 7: it is saved after them, and left
// out, naming the packets, when one of them is not written. [Nom_pach] takes the last packet
// written in table order. A packet it lists that the run did not take does not count.
TEST_F(PacketRunTest, AnInventoryIsSavedAfterItsPacketsAndOnlyWhenTheyAreWritten)
{
    // The lower-case name must still match packet 7, so names are compared without regard to case.
    // Packet 8 is not in the run and must not hold packet 5 back.
    source.inventoryOf5 = {fileOf(6), fileOf(7).toLower(), fileOf(8)};
    struct Case {
        const char* name;
        QList<qint64> old;       // packets with a file in the folder, each declined
        QList<qint64> written;
        QStringList shown;       // after the question and the folder dialog
        QString counter;
    };
    const QString declined6 = u"Внимание!!!\rПачка №6\rуже имеется в указанном каталоге!\rПерезаписать данную пачку?"_s;
    const QString declined7 = u"Внимание!!!\rПачка №7\rуже имеется в указанном каталоге!\rПерезаписать данную пачку?"_s;
    const Case cases[] = {
        {"all written", {}, {5, 6, 7}, {u"Запись пачек окончена!"_s}, u"7"_s},
        {"one not written", {6}, {7},
         {declined6, u"Внимание!!!\rПачка №6 НЕ записана!"_s,
          u"Внимание!!!\rПачка №5 НЕ записана!\rВ ней описаны незаписанные пачки: №6."_s,
          u"Внимание!!!\rЗаписано пачек: 1 из 3.\rНе записано: 2."_s},
         u"7"_s},
        {"none written", {6, 7}, {},
         {declined6, u"Внимание!!!\rПачка №6 НЕ записана!"_s, declined7, u"Внимание!!!\rПачка №7 НЕ записана!"_s,
          u"Внимание!!!\rПачка №5 НЕ записана!\rВ ней описаны незаписанные пачки: №6, №7."_s,
          u"Ни одна пачка не записана!"_s},
         u"(none)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the previous case would raise overwrite questions that this case has no answers
        // for. The folder itself goes too, so it is made again on the next line.
        QDir(out).removeRecursively();
        out = folder(u"out"_s);
        // The last case expects no counter at all, while the cases before it leave 7 behind.
        static_cast<void>(databaseIni.deleteKey(u"Nom_pach"_s, u"Year_2010"_s));
        for (const qint64 number : c.old)
            writeBytes(QDir(out).filePath(fileOf(number)), "old");
        dialogs.shown.clear();
        dialogs.folders = {out};
        // One refusal for each old file, and no more: a further question would find the queue
        // empty and fail the test.
        dialogs.confirmations = std::deque<bool>(c.old.size(), false);
        source.built.clear();
        view.events.clear();

        EXPECT_EQ(packetFile.WritePackets(source, view, run).written, c.written);
        EXPECT_EQ(dialogs.shown.mid(2), c.shown);
        // Packet 5 is first in the table but is begun last, in the cases where it is left out as
        // well.
        EXPECT_EQ(view.events.filter(u"Запись пачки №"_s),
                  QStringList({u"Запись пачки №6 1"_s, u"Запись пачки №7 3"_s, u"Запись пачки №5 2"_s}));
        // The view's progress moves for packets that are not written too, so it reaches the full
        // three in each case.
        EXPECT_EQ(view.events.count(u"packet"_s), 3);
        EXPECT_EQ(QFileInfo::exists(QDir(out).filePath(fileOf(5))), c.written.contains(5));
        // With all written, packet 5 is saved last, yet the counter is 7: table order decides, not
        // the order of saving.
        EXPECT_EQ(counter(u"2010"_s), c.counter);
    }
}

// A disk that takes packet 6 but not the larger 5 and 7: the end says how many were not
// written, whichever end the writer has.
TEST_F(PacketRunTest, ARunThatMissedSomeSaysHowMany)
{
    for (const auto endMessage : {PacketRun::EndMessage::PacketsWritten, PacketRun::EndMessage::WritingFinished}) {
        run.endMessage = endMessage;
        dialogs.folders = {out};
        dialogs.shown.clear();
        // Packet 6 from the first pass would otherwise raise an overwrite question in the second,
        // and no answer is queued.
        for (const QString& name : files(out))
            ASSERT_TRUE(QFile::remove(QDir(out).filePath(name)));
        PacketRunResult result;
        {
            // The inner block ends the limit right after the run, before the checks and the test's
            // own file work.
            const FileSizeLimit limit(1400);
            result = packetFile.WritePackets(source, view, run);
        }
        EXPECT_EQ(result.written, QList<qint64>({6}));
        EXPECT_EQ(files(out), QStringList({fileOf(6)}));
        ASSERT_FALSE(dialogs.shown.isEmpty());
        // One box each for packets 5 and 7. The closing text says "пачек" and is not matched by
        // this filter.
        EXPECT_EQ(dialogs.shown.filter(u"Пачка №"_s).size(), 2) << dialogs.shown.join(u" | "_s).toStdString();
        EXPECT_EQ(dialogs.shown.constLast(), u"Внимание!!!\rЗаписано пачек: 1 из 3.\rНе записано: 2."_s);
    }
}

// The busy panel is hidden, and painted, before the end box shows, whichever end it is.
TEST_F(PacketRunTest, ThePanelIsGoneBeforeTheEndBox)
{
    // From here on the "idle" line lands among the texts of the boxes.
    view.alsoInto = &dialogs.shown;
    const std::pair<PacketRun::EndMessage, QString> cases[] = {
        {PacketRun::EndMessage::PacketsWritten, u"Пачки записаны!"_s},
        {PacketRun::EndMessage::WritingFinished, u"Запись пачек окончена!"_s},
    };
    for (const auto& [endMessage, text] : cases) {
        run.endMessage = endMessage;
        dialogs.folders = {out};
        dialogs.shown.clear();
        for (const QString& name : files(out))
            ASSERT_TRUE(QFile::remove(QDir(out).filePath(name)));
        EXPECT_EQ(packetFile.WritePackets(source, view, run).written.size(), 3);
        // The end text must directly follow "idle". Were the panel hidden after the box, the two
        // would stand the other way round.
        EXPECT_EQ(dialogs.shown.mid(dialogs.shown.size() - 2), QStringList({u"idle"_s, text}));
        // The panel is hidden exactly once per run, not a second time after the box.
        EXPECT_EQ(dialogs.shown.count(u"idle"_s), 1);
    }
}

// When no packet is written, a box of its own replaces the usual end text, and the counter is left
// unset.
TEST_F(PacketRunTest, ARunThatWroteNothingDoesNotSayItWrote)
{
    for (const qint64 number : {5, 7})
        writeBytes(QDir(out).filePath(fileOf(number)), "old");
    dialogs.choice = PacketChoice::All;
    dialogs.folders = {out};
    // Packets 5 and 7 are declined; packet 6 cannot be written: a folder stands where it goes.
    dialogs.confirmations = {false, true, false};
    ASSERT_TRUE(QDir(out).mkdir(fileOf(6)));
    EXPECT_TRUE(packetFile.WritePackets(source, view, run).written.isEmpty());
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.constLast(), u"Ни одна пачка не записана!"_s);
    EXPECT_FALSE(dialogs.shown.contains(u"Запись пачек окончена!"_s));
    EXPECT_EQ(counter(u"2010"_s), u"(none)"_s);
}

// Reg_num and Podr_nomer become part of the file names: only digits and "-" are taken, and
// a run refused for them asks nothing and writes nothing.
TEST_F(PacketRunTest, FileNameKeysHoldOnlyDigitsAndDashes)
{
    // An empty refusal marks a value that is accepted; an empty Reg_num is among those, so only
    // wrong characters are refused, not a missing number.
    struct Case {
        QString key;
        QString value;
        QString refusal; // empty: taken
    };
    const QString regNum = u"В реквизитах предприятия Reg_num (регистрационный номер в ПФР)\rсодержит "
                           u"недопустимые символы.\rДопускаются только цифры и знак \"-\"."_s;
    const QString department = u"В реквизитах предприятия Podr_nomer (номер подразделения)\rсодержит "
                               u"недопустимые символы.\rДопускаются только цифры и знак \"-\"."_s;
    const Case cases[] = {
        {u"Reg_num"_s, u"087-001-000123"_s, {}},
        {u"Reg_num"_s, QString(), {}},
        {u"Reg_num"_s, u"../../etc"_s, regNum},
        {u"Reg_num"_s, u"087/001"_s, regNum},
        {u"Reg_num"_s, u"087 001"_s, regNum},
        {u"Reg_num"_s, u"٠٨٧"_s, regNum}, // digits of another script
        {u"Podr_nomer"_s, u"000123"_s, {}},
        {u"Podr_nomer"_s, u"12\\34"_s, department},
        {u"Podr_nomer"_s, u"A1"_s, department},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.key + u'=' + c.value).toStdString());
        // SetUp has stored a valid Reg_num, and the case before may have left a bad value;
        // clearing the section leaves only the key under test.
        ASSERT_TRUE(databaseIni.eraseSection(u"Rekviz"_s));
        setRekviz(c.key, c.value);
        dialogs.shown.clear();
        EXPECT_EQ(packetFile.checkFileNameKeys(), c.refusal.isEmpty());
        EXPECT_EQ(dialogs.shown, c.refusal.isEmpty() ? QStringList() : QStringList({c.refusal}));
        if (c.refusal.isEmpty())
            continue;
        // Building a name directly with a bad key throws, so a caller that skips the check gets an
        // error and not a path made from the value.
        EXPECT_THROW(packetFile.PacketFileName(out, u"2010"_s, 1), std::logic_error);
        dialogs.shown.clear();
        view.events.clear();
        // No folder is queued here, so a folder dialog would fail the test by itself.
        EXPECT_TRUE(packetFile.WritePackets(source, view, run).written.isEmpty());
        EXPECT_EQ(dialogs.shown, QStringList({c.refusal})) << "no question, no folder dialog";
        // Not even "busy" is logged: the keys are checked before the window is touched.
        EXPECT_TRUE(view.events.isEmpty());
    }
    EXPECT_TRUE(files(out).isEmpty());
}

// A source that fails (a table held by another program, say) ends the run; the window is
// given back whole, the packets written before stay counted, and the error goes on to the
// handler's safety net.
TEST_F(PacketRunTest, AFailingSourceGivesTheWindowBack)
{
    // The first packet builds with no documents and is written; the second throws, so the run
    // breaks off with one file already on disk.
    class FailingSource final : public PacketSource {
    public:
        QList<Packet> collect(PacketChoice) override { return {{5, 0}, {6, 0}}; }
        void build(int index, const Packet&, PacketDocument&, const std::function<void()>&) override
        {
            if (index == 1)
                throw std::runtime_error("table locked");
        }
    } failing;
    dialogs.folders = {out};
    EXPECT_THROW(packetFile.WritePackets(failing, view, run), std::runtime_error);
    // Packet 6 is begun but gets no "packet" line, while "end" and "idle" still come, as after a
    // normal run.
    EXPECT_EQ(view.events, QStringList({u"busy"_s, u"writing Запись пачки 2"_s, u"Запись пачки №5 0"_s, u"packet"_s,
                                        u"events"_s, u"Запись пачки №6 0"_s, u"end"_s, u"idle"_s}));
    EXPECT_EQ(files(out), QStringList({fileOf(5)}));
    // The counter is stored although the run ends in an exception, so packet 5 is not lost from
    // the count.
    EXPECT_EQ(counter(u"2010"_s), u"5"_s);
}

// Packets built ahead on worker threads, finishing out of order, are written as those built
// in turn: the same bytes, the same steps on the screen; a build that fails ends the run at
// its packet as it would in turn.
TEST_F(PacketRunTest, PacketsBuiltAheadAreWrittenAsThoseBuiltInTurn)
{
    // One source for both ways of building, so that any difference in the files comes from the
    // order of building. Concurrent calls of build() only read its members and fill the document
    // they are given.
    class ManyPackets final : public PacketSource {
    public:
        // The employer is taken by value, so the builds do not reach into the writer. An index of
        // -1 matches no packet, so by default nothing fails.
        ManyPackets(bool concurrently, EmployerDetails employer, int failingIndex = -1)
            : m_concurrently(concurrently), m_employer(std::move(employer)), m_failingIndex(failingIndex)
        {
        }
        QList<Packet> collect(PacketChoice) override
        {
            QList<Packet> packets;
            for (int i = 0; i < 24; ++i)
                packets.append({100 + i, i % 4});
            return packets;
        }
        void build(int index, const Packet& packet, PacketDocument& document,
                   const std::function<void()>& documentWritten) override
        {
            if (m_concurrently)
                QThread::usleep(static_cast<unsigned long>(24 - index) * 200); // the early ones finish late
            if (index == m_failingIndex)
                throw std::runtime_error("table locked");
            TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Plain, packet.number, u"АНКЕТА_ЗЛ"_s,
                                            packet.documentCount, QDate(2011, 1, 15), m_employer);
            for (int i = 0; i < packet.documentCount; ++i) {
                TPacketFile::AppendDocument(document.packet, u"АНКЕТА_ЗЛ"_s).append(u"Номер"_s, QString::number(i));
                documentWritten();
            }
        }
        bool buildsConcurrently() const override { return m_concurrently; }

    private:
        bool m_concurrently;
        EmployerDetails m_employer;
        int m_failingIndex;
    };

    // Each run gets a folder of its own, so no overwrite question arises and the files can be
    // compared by name afterwards.
    const auto writeInto = [&](PacketSource& source, const QString& name) {
        view.events.clear();
        dialogs.folders = {folder(name)};
        return packetFile.WritePackets(source, view, run).written;
    };
    ManyPackets inTurn(false, packetFile.employer());
    const QList<qint64> writtenInTurn = writeInto(inTurn, u"inTurn"_s);
    // Copied now, because the next call of writeInto clears the log.
    const QStringList stepsInTurn = view.events;
    ManyPackets ahead(true, packetFile.employer());
    EXPECT_EQ(writeInto(ahead, u"ahead"_s), writtenInTurn);
    // The steps must match line for line, so progress reported by builds that finish early must
    // not show before its packet's turn.
    EXPECT_EQ(view.events, stepsInTurn);
    const QStringList names = files(root.filePath(u"inTurn"_s));
    ASSERT_EQ(names.size(), 24);
    EXPECT_EQ(files(root.filePath(u"ahead"_s)), names);
    for (const QString& name : names) {
        EXPECT_EQ(readBytes(QDir(root.filePath(u"ahead"_s)).filePath(name)),
                  readBytes(QDir(root.filePath(u"inTurn"_s)).filePath(name)))
            << name.toStdString();
    }

    ManyPackets failing(true, packetFile.employer(), 5);
    EXPECT_THROW(writeInto(failing, u"failing"_s), std::runtime_error);
    // Index 5 fails, so just the packets at 0 to 4, numbers 100 to 104, are on disk, although
    // later ones may have been built by then. The numbers all have three digits, so the order of
    // names is that of the packets.
    EXPECT_EQ(files(root.filePath(u"failing"_s)), names.mid(0, 5));
    // Packet 105 has 5 % 4 = 1 document. Its beginning is shown, but no document or packet line
    // follows before the window is given back.
    EXPECT_EQ(view.events.mid(view.events.size() - 3),
              QStringList({u"Запись пачки №105 1"_s, u"end"_s, u"idle"_s}));
}

// The calculations write their one packet without the question; DSV-1 always starts in the
// PFR folder and leaves the remembered folder alone.
TEST_F(PacketRunTest, SettingsOfTheOtherWriters)
{
    // A remembered folder is set on purpose: the run must neither open there nor replace it.
    ASSERT_TRUE(programIni.writeString(u"Memory"_s, u"Vygr_Directory"_s, out));
    run.choosePackets = false;
    run.rememberFolder = false;
    run.environment = PacketEnvironment::SingleRequest;
    run.endMessage = PacketRun::EndMessage::PacketsWritten;
    dialogs.folders = {root.filePath(u"other"_s)};
    // Made before the run, since the writer refuses a folder that does not exist.
    folder(u"other"_s);

    packetFile.WritePackets(source, view, run);
    EXPECT_EQ(dialogs.shown, QStringList({u"Выберите каталог для записи"_s, u"Пачки записаны!"_s}));
    EXPECT_EQ(dialogs.folderStarts, QStringList({pfrPath()}));
    // Without the question the source is still asked, for all packets.
    EXPECT_EQ(source.asked, QList<PacketChoice>({PacketChoice::All}));
    EXPECT_EQ(vygrDirectory(), out);

    XmlDocument written;
    ASSERT_TRUE(written.loadFile(QDir(root.filePath(u"other"_s)).filePath(fileOf(5))));
    const XmlNode packet = written.root().child(u"ПачкаВходящихДокументов");
    // The environment is the only attribute of the packet node in a single request.
    EXPECT_EQ(packet.attributeCount(), 1);
    EXPECT_EQ(packet.attribute(u"Окружение"), u"Единичный запрос"_s);
}

} // namespace
} // namespace vorn::test::packet_run_test
