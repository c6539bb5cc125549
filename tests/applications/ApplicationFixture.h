#pragma once

#include "applications/Adv1Document.h"
#include "applications/ApplicationExport.h"
#include "applications/ApplicationExportWindow.h"
#include "applications/ApplicationForming.h"
#include "applications/ApplicationPackets.h"
#include "applications/V_adv1.h"
#include "applications/V_adv2.h"
#include "applications/V_adv3.h"
#include "applications/V_adv8.h"
#include "applications/V_dsv1.h"
#include "applications/V_dsv3.h"
#include "platform/data/Dataset.h"
#include "tests/export1996/ExportWindowFixture.h"

#include <QDate>
#include <QVariantList>

namespace vorn::test {

// The formation date of the examples: their packet files are of 2011.
inline const QDate kApplicationDate(2011, 3, 15);

// Persons, departments, applications, death records and registers written into a base as
// their list and editor windows store them.
class ApplicationRows {
public:
    explicit ApplicationRows(const testing::TestBase& base)
        : m_base(base)
        , m_rows(base.databasePath())
    {
    }

    void append(const QString& table, const Row& row) const { m_rows.append(table, row); }
    // The rows of a table in physical order, each as the texts of the fields asked.
    QList<QStringList> rows(const QString& table, const QStringList& fields) const
    {
        return m_rows.rows(table, fields);
    }

    // A person: the list row (`listed` sets tabnum, check, ...) and the questionnaire
    // (`questionnaire` sets any anket field; by default the person has a department of none).
    void person(qint64 num, const QString& family, const QString& name, const QString& father, const QString& snils,
                const Row& questionnaire = {}, const Row& listed = {}) const
    {
        Row list = {{QStringLiteral("num"), num},       {QStringLiteral("snils"), snils},
                    {QStringLiteral("family"), family}, {QStringLiteral("name"), name},
                    {QStringLiteral("father"), father}, {QStringLiteral("check"), false}};
        list += listed;
        append(QStringLiteral("spisok.dbf"), list);
        Row anket = {{QStringLiteral("num"), num}};
        anket += questionnaire;
        append(QStringLiteral("anket.dbf"), anket);
    }

    // A person in the list whose questionnaire is missing.
    void personWithoutQuestionnaire(qint64 num, const QString& family, const QString& snils) const
    {
        append(QStringLiteral("spisok.dbf"), {{QStringLiteral("num"), num},
                                              {QStringLiteral("snils"), snils},
                                              {QStringLiteral("family"), family},
                                              {QStringLiteral("name"), QStringLiteral("БЕЗ")},
                                              {QStringLiteral("father"), QStringLiteral("АНКЕТЫ")}});
    }

    // `count` persons numbered from `first`, named "Ф" + the number in five digits (so that
    // their names sort as their numbers), in the department, written in one go.
    void manyPersons(int count, qint64 first = 1, qint64 department = 0) const
    {
        QList<QVariantList> list;
        QList<QVariantList> anket;
        for (qint64 num = first; num < first + count; ++num) {
            const QString number = QString::number(num).rightJustified(5, u'0');
            list << QVariantList{num, QStringLiteral("Ф") + number, QStringLiteral("ИМЯ"), QStringLiteral("ОТЧЕСТВО"),
                                 QStringLiteral("000-000-") + number.right(3) + QStringLiteral(" 00"), false};
            anket << QVariantList{num, department};
        }
        m_base.fill(QStringLiteral("spisok.dbf"),
                    {QStringLiteral("num"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("father"),
                     QStringLiteral("snils"), QStringLiteral("check")},
                    list);
        m_base.fill(QStringLiteral("anket.dbf"), {QStringLiteral("num"), QStringLiteral("otdel")}, anket);
    }

    void department(qint64 kod, const QString& name, bool ticked = false) const
    {
        append(QStringLiteral("otdel.dbf"),
               {{QStringLiteral("kod"), kod}, {QStringLiteral("name"), name}, {QStringLiteral("check"), ticked}});
    }

    // An application of adv2.dbf, adv3.dbf or dsv1.dbf by the person `num`; `more` sets or
    // overrides any other field.
    void application(const QString& table, qint64 numDoc, qint64 num, const Row& more = {}) const
    {
        Row row = {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num"), num}, {QStringLiteral("check"), false}};
        row += more;
        append(table, row);
    }

    // A death record of adv8.dbf, which carries its person itself.
    void death(qint64 numDoc, const QString& family, const QString& name, const QString& father, const QString& snils,
               const Row& more = {}) const
    {
        Row row = {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("family"), family},
                   {QStringLiteral("name"), name},      {QStringLiteral("father"), father},
                   {QStringLiteral("snils"), snils},    {QStringLiteral("check"), false}};
        row += more;
        append(QStringLiteral("adv8.dbf"), row);
    }

    // A DSV-3 register with `persons` rows of dsv3zl.dbf named "Р" + register + "-" + the
    // position, their SNILS falling as the position grows (so that the two sorts differ).
    void register_(qint64 numDoc, int persons, bool marked = false) const
    {
        append(QStringLiteral("dsv3.dbf"), {{QStringLiteral("num_doc"), numDoc},
                                            {QStringLiteral("d_reestr"), kApplicationDate},
                                            {QStringLiteral("check"), marked}});
        QList<QVariantList> people;
        for (int i = 1; i <= persons; ++i) {
            const QString position = QString::number(i).rightJustified(3, u'0');
            const QString snils = QString::number(999 - i).rightJustified(3, u'0');
            people << QVariantList{numDoc, QStringLiteral("Р%1-").arg(numDoc) + position, QStringLiteral("ИМЯ"),
                                   QStringLiteral("ОТЧЕСТВО"),
                                   QStringLiteral("%1-000-000 00").arg(snils)};
        }
        m_base.fill(QStringLiteral("dsv3zl.dbf"),
                    {QStringLiteral("num_doc"), QStringLiteral("family"), QStringLiteral("name"),
                     QStringLiteral("father"), QStringLiteral("snils")},
                    people);
    }

    // A document of every kind: ИВАНОВ (person 1, department 3) with his ADV-2, ADV-3 and
    // DSV-1 applications 10, the death record 10 and the register 10 of two persons.
    void oneOfEachKind() const
    {
        person(1, QStringLiteral("ИВАНОВ"), QStringLiteral("ИВАН"), QStringLiteral("ИВАНОВИЧ"),
               QStringLiteral("112-233-445 95"), {{QStringLiteral("otdel"), 3}});
        for (const QString& table :
             {QStringLiteral("adv2.dbf"), QStringLiteral("adv3.dbf"), QStringLiteral("dsv1.dbf")})
            application(table, 10, 1);
        death(10, QStringLiteral("ПЕТРОВ"), QStringLiteral("ПЁТР"), QStringLiteral("ПЕТРОВИЧ"),
              QStringLiteral("112-233-446 96"));
        register_(10, 2);
    }

    // Sets the mark `check` of the rows of a table whose key field holds one of the values.
    void mark(const QString& table, const QString& key, const QList<qint64>& values) const
    {
        DbfTable t;
        t.open(m_base.databasePath(), table);
        for (t.first(); !t.eof(); t.next()) {
            if (values.contains(t.value(key).toLongLong())) {
                t.edit();
                t.setValue(QStringLiteral("check"), true);
                t.post();
            }
        }
    }

private:
    const testing::TestBase& m_base;
    Szv6Rows m_rows;
};

// The packets of the work tables in table order, each as "pachka kol doc [num_doc]: keys",
// the keys being the documents' person numbers (ADV-1) or document numbers in packet order.
inline QStringList formedPackets(const QString& baseFolder, bool byDocument)
{
    WorkTables tables(baseFolder);
    const QList<ContentRow> contents = tables.contents();
    QStringList described;
    for (const PacketRow& packet : tables.packets()) {
        QStringList keys;
        int npp = 0;
        for (const ContentRow& content : contents) {
            if (content.pachka != packet.pachka)
                continue;
            EXPECT_EQ(content.npp, ++npp) << "packet " << packet.pachka;
            keys << QString::number(byDocument ? content.numDoc : content.num);
        }
        QString text = QString::number(packet.pachka) + u' ' + QString::number(packet.kol) + u' ' + packet.doc;
        if (packet.numDoc != 0)
            text += u' ' + QString::number(packet.numDoc);
        described << text + QStringLiteral(": ") + keys.join(u',');
    }
    return described;
}

// Forming and writing the application packets without their windows, over a base with the
// example employer.
class ApplicationFixture : public ExportFixture {
protected:
    // "Выгрузить" of the kind; the number of packets formed.
    int form(ApplicationKind kind, const ApplicationSelection& selection = {}, const ApplicationPacking& packing = {})
    {
        WorkTables tables(base.databasePath());
        return formApplicationPackets(applicationExport(kind), base.databasePath(), selection, packing, tables);
    }

    QStringList formed(ApplicationKind kind) const
    {
        return formedPackets(base.databasePath(), !applicationExport(kind).documentKey.isEmpty());
    }

    // "Запись пачек в файлы" of every formed ADV-1 packet into the folder, formed on the
    // examples' date.
    PacketRunResult writeAdv1(const QString& folder)
    {
        const ApplicationExport& kind = applicationExport(ApplicationKind::Adv1);
        WorkTables tables(base.databasePath());
        ApplicationPacketSource source(kind, packetFile, tables, base.databasePath(), kApplicationDate, std::nullopt,
                                       std::make_unique<KeyedDocuments>(kind, &appendAdv1Document));
        return writeInto(source, folder, QString::number(kApplicationDate.year()),
                         PacketRun::EndMessage::PacketsWritten);
    }

    ApplicationRows rows{base};
};

// The six application export windows over a base with the example employer, driven as a
// user; today is the examples' formation date.
class ApplicationWindowFixture : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        setTodayForTests(kApplicationDate);
    }

    // The window of a kind, opened by the protocol.
    ApplicationExportWindow* open(ApplicationKind kind)
    {
        switch (kind) {
        case ApplicationKind::Adv1: return ui.open<TfV_adv1>();
        case ApplicationKind::Adv2: return ui.open<TfV_adv2>();
        case ApplicationKind::Adv3: return ui.open<TfV_adv3>();
        case ApplicationKind::Adv8: return ui.open<TfV_adv8>();
        case ApplicationKind::Dsv1: return ui.open<TfV_dsv1>();
        case ApplicationKind::Dsv3: return ui.open<TfV_dsv3>();
        }
        return nullptr;
    }

    // The window of a kind with "Выгрузить" clicked.
    ApplicationExportWindow* openFormed(ApplicationKind kind)
    {
        ApplicationExportWindow* window = open(kind);
        testing::UiHarness::click(window, QStringLiteral("RzBitBtn2"));
        return window;
    }

    // The window of a kind forms its packets numbered from 5, writes them into the folder and
    // is left; the one file written, or nothing when it wrote another number of files.
    QString writeOnePacket(ApplicationKind kind, const QString& out)
    {
        ApplicationExportWindow* window = open(kind);
        testing::UiHarness::setText(window, QStringLiteral("RzSpinEdit1"), QStringLiteral("5"));
        testing::UiHarness::click(window, QStringLiteral("RzBitBtn2"));
        writeAll(window, out);
        EXPECT_EQ(ui.boxes().texts(),
                  QStringList({QStringLiteral("Какие пачки записывать?"), QStringLiteral("Пачки записаны!")}));
        window->leave();
        testing::UiHarness::settle();
        const QStringList files = QDir(out).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1);
        return files.size() == 1 ? QDir(out).filePath(files[0]) : QString();
    }

    QStringList formed(ApplicationKind kind) const
    {
        return formedPackets(base.databasePath(), !applicationExport(kind).documentKey.isEmpty());
    }

    // Accepts in the department panel exactly the departments at these rows of otdel.dbf.
    static void chooseDepartments(const QWidget* window, std::initializer_list<int> tableRows)
    {
        testing::UiHarness::click(window, QStringLiteral("RzBitBtn3"));
        testing::UiHarness::click(window, QStringLiteral("RzBitBtn6")); // "Разметить все"
        DatasetTableModel* model = testing::UiHarness::grid(window, QStringLiteral("DBGridEh3"))->datasetModel();
        for (const int row : tableRows)
            model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        testing::UiHarness::click(window, QStringLiteral("RzBitBtn4"));
    }

    // Ticks the marks of rows of the packet grid as the user clicks them.
    static void tickPackets(const QWidget* window, std::initializer_list<int> gridRows)
    {
        DatasetTableModel* model = testing::UiHarness::grid(window, QStringLiteral("DBGridEh1"))->datasetModel();
        for (const int row : gridRows)
            model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }

    // The packet file of 2011 of a packet text, written under the example employer.
    static QString packetFileName(const QString& packet)
    {
        return QStringLiteral("PFR-700-Y-2011-ORG-087-001-000123-DCK-") + packet
               + QStringLiteral("-DPT-000000-DCK-00000.XML");
    }

    ApplicationRows rows{base};
};

// A search in a list of persons or records: the order chosen in RzRadioGroup1, the text
// typed into the search box RzEdit1, what the box keeps of it, the family the list then
// stands on and the label RzLabel2 over the box.
struct SearchCase {
    int order;
    QString typed;
    QString kept;
    QString found;
    QString label;
};

// Runs the case as a user would, checking the label, what the box keeps and where the list's
// dataset stands.
template <class List>
void search(List* list, const Dataset& dataset, const SearchCase& c)
{
    SCOPED_TRACE(c.typed.toStdString());
    list->RzRadioGroup1->button(c.order)->click();
    EXPECT_EQ(list->RzLabel2->text(), c.label);
    testing::UiHarness::type(list->RzEdit1, c.typed);
    EXPECT_EQ(list->RzEdit1->text(), c.kept);
    EXPECT_EQ(dataset.asString(QStringLiteral("family")), c.found);
}

} // namespace vorn::test
