// Arbitrary packet files through the import's envelope reading and the loader of their type
// under add, replace and skip over a small scratch base. A run ends by its log, never in a
// table error; the base keeps one questionnaire per listed person, and a packet loads again
// without drawing a number. A calculation copies its employer's details into a scratch INI.
#include "foundation/tables/TableCatalogue.h"
#include "import/Adv1Loader.h"
#include "import/Adv23Loader.h"
#include "import/Adv8Loader.h"
#include "import/Dsv1Loader.h"
#include "import/Dsv3Loader.h"
#include "import/Rsv1Loader.h"
#include "import/Rsv2Loader.h"
#include "import/Rv3Loader.h"
#include "import/Szv13Loader.h"
#include "import/Szv4Loader.h"
#include "import/Szv6Loader.h"
#include "import/SzvKLoader.h"
#include "import/ImportLog.h"
#include "platform/dbf/DbfTable.h"
#include "platform/ini/IniFile.h"
#include "platform/xml/XmlDocument.h"
#include "printing/PacketEnvelope.h"
#include "printing/PacketReader.h"
#include "tests/fuzz/FuzzInvariant.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

using fuzz::check;

class QuietScreen final : public ImportScreen {
public:
    void showLoaded(int) override {}
    void showLog() override { ++logShown; }
    void tell(const QString& text) override
    {
        ++told;
        static const QString done = u"Загрузка завершена!"_s;
        static const QString again = u"\rУже были в базе и добавлены ещё раз форм: "_s;
        if (text == done) {
            finished = true;
        } else if (text.startsWith(done + again) && text.endsWith(u'.')) {
            finished = true;
            addedAgain = wholeNumber(text.sliced(done.size() + again.size()).chopped(1)).value_or(-1);
        }
    }

    int logShown = 0;
    bool finished = false;
    int addedAgain = 0; // as the end message counts them
    int told = 0;
};

const QString kAddedAgain = u"Информация. Форма уже есть в базе: добавлена ещё одна."_s;

// The loader of each type a packet may have.
using Loader = void (*)(const ImportRun&);

Loader loaderOf(const QString& type)
{
    static const QHash<QString, Loader> loaders = {
        {u"АНКЕТА_ЗЛ"_s, [](const ImportRun& run) { Adv1Loader(run).run(); }},
        {u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ"_s, [](const ImportRun& run) { Adv23Loader(run, Adv23Loader::Kind::Adv2).run(); }},
        {u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ"_s, [](const ImportRun& run) { Adv23Loader(run, Adv23Loader::Kind::Adv3).run(); }},
        {u"СВЕДЕНИЯ_О_СМЕРТИ"_s, [](const ImportRun& run) { Adv8Loader(run).run(); }},
        {u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ"_s,
         [](const ImportRun& run) { Dsv1Loader(run).run(); }},
        {u"ИС_СЗВ-4-1"_s, [](const ImportRun& run) { Szv4Loader(run, 1).run(); }},
        {u"ИС_СЗВ-4-2"_s, [](const ImportRun& run) { Szv4Loader(run, 2).run(); }},
        {u"СТАРЫЕ_ИС_СЗВ-3"_s, [](const ImportRun& run) { Szv13Loader(run, Szv13Loader::Kind::Szv3).run(); }},
        {u"СТАРЫЕ_ИС_СЗВ-1"_s, [](const ImportRun& run) { Szv13Loader(run, Szv13Loader::Kind::Szv1).run(); }},
        {u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"_s, [](const ImportRun& run) { Szv6Loader(run).run(); }},
        {u"КОНВЕРТАЦИЯ"_s, [](const ImportRun& run) { SzvKLoader(run).run(); }},
        {u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"_s, [](const ImportRun& run) { Dsv3Loader(run).run(); }},
        {u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s,
         [](const ImportRun& run) { Rsv1Loader(run).run(); }},
        {u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s,
         [](const ImportRun& run) { Rsv2Loader(run).run(); }},
        {u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС"_s, [](const ImportRun& run) { Rv3Loader(run).run(); }},
    };
    return loaders.value(type, nullptr);
}

// The tables of a base, made afresh from the catalogue before they grow large.
class ScratchBase {
public:
    ScratchBase()
    {
        TableCatalogue::standard().defineTags(path(), m_dir.filePath(u"KLADR"_s));
        QDir().mkpath(path());
    }

    QString path() const { return m_dir.filePath(u"DataBase"_s); }
    // The database INI a calculation copies its employer's details into.
    IniFile& details() { return m_details; }
    QString packetPath() const { return m_dir.filePath(u"packet.xml"_s); }

    void renewIfDue()
    {
        if (m_inputs++ % 64 != 0 && m_rows < 2000)
            return;
        for (const TableLayout& layout : TableCatalogue::standard().tables()) {
            if (layout.folder == TableFolder::Base)
                DbfTable::create(path(), layout.fileName, layout.fields, layout.languageDriver);
        }
        m_rows = 0;
    }

    // Checks that every listed person has exactly one questionnaire and a number the counter
    // issued, none twice; gives the counter.
    qint64 checkPersons()
    {
        const QList<qint64> listed = numbers(u"spisok.dbf"_s);
        const QList<qint64> questionnaires = numbers(u"anket.dbf"_s);
        const QSet<qint64> listedSet(listed.begin(), listed.end());
        const QSet<qint64> questionnaireSet(questionnaires.begin(), questionnaires.end());
        check(listedSet.size() == listed.size(), "a person number listed twice");
        check(questionnaireSet.size() == questionnaires.size(), "two questionnaires of one number");
        check(listedSet == questionnaireSet, "a person without a questionnaire or the other way round");
        const QList<qint64> counters = numbers(u"num.dbf"_s);
        const qint64 counter = counters.isEmpty() ? 0 : counters.first();
        for (const qint64 num : listed)
            check(num > 0 && num <= counter, "a person number the counter did not issue");
        m_rows = listed.size();
        return counter;
    }

    // The counters of the calculations.
    QList<qint64> calculationNumbers() const
    {
        DbfTable t;
        t.open(path(), u"num.dbf"_s);
        t.first();
        QList<qint64> values;
        for (const QString& field : {u"num_rsv1"_s, u"num_rsv2"_s, u"num_rv3"_s})
            values << (t.eof() ? 0 : t.value(field).toLongLong());
        return values;
    }

private:
    QList<qint64> numbers(const QString& table) const
    {
        DbfTable t;
        t.open(path(), table);
        QList<qint64> values;
        for (t.first(); !t.eof(); t.next())
            values << t.value(u"num").toLongLong();
        return values;
    }

    QTemporaryDir m_dir;
    IniFile m_details{m_dir.filePath(u"Vorn.ini"_s)};
    qint64 m_inputs = 0;
    qsizetype m_rows = 0;
};

// One run of the loader. The frame logs a table error and shows the log before it throws it
// on; on this healthy base no packet may cause one.
void load(Loader loader, const PacketEnvelope& envelope, ImportOption option, ScratchBase& base)
{
    ImportLog log;
    QuietScreen screen;
    ImportRun run{envelope.document, envelope.header.DocType, envelope.header.DocCount, option, base.path(), log,
                  screen};
    run.employerDetails = &base.details();
    try {
        loader(run);
    } catch (const DbfError& error) {
        std::fprintf(stderr, "table error: %s\n", qPrintable(error.message()));
        check(log.lines().last().section(u'|', 1).startsWith(u"Ошибка. "_s), "a table error not logged");
        check(screen.logShown == 1 && screen.told == 0, "a table error not shown in the log");
        check(false, "a table error from a packet");
    }
    check(log.rowCount() >= ImportLog::kFirstLine, "the log lost its title rows");
    check(screen.logShown == 1, "the log page not shown once");
    check(screen.told <= 1, "the end message twice");
    qsizetype documents = 0;
    qsizetype addedAgain = 0;
    for (const QString& line : log.lines()) {
        const QString text = line.section(u'|', 1);
        if (text == kAddedAgain)
            ++addedAgain;
        else if (text.startsWith(u"Информация. "_s))
            ++documents;
    }
    check(addedAgain == 0 || option == ImportOption::Add, "a form added again under another option");
    if (screen.finished) {
        // A run that ended well has a line for every announced document, loaded or skipped;
        // a register has one for itself. The forms it added again are counted at the end.
        const int expected = run.type == u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"_s ? 1 : qMax(0, wholeNumber(run.total).value_or(-1));
        check(documents == expected, "a document without its line");
        check(addedAgain == screen.addedAgain, "the end message miscounts the forms added again");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ScratchBase base;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        XmlDocument document;
        if (!document.loadBytes(bytes, u"packet.xml"_s))
            return 0;
    }
    {
        QFile file(base.packetPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes.data(), bytes.size()) != bytes.size())
            return 0;
    }
    const PacketEnvelope envelope = readPacketEnvelope(base.packetPath(), EnvelopeReading::Import);
    check(envelope.loaded() == envelope.message.isEmpty(), "a packet kept with a message");
    const Loader loader = envelope.loaded() ? loaderOf(envelope.header.DocType) : nullptr;
    if (loader == nullptr)
        return 0;

    base.renewIfDue();
    qint64 counter = base.checkPersons();
    load(loader, envelope, ImportOption::Add, base);
    // Added first, the same packet then finds every person it names and a calculation its row.
    for (const ImportOption option : {ImportOption::Replace, ImportOption::Skip}) {
        const qint64 before = base.checkPersons();
        check(before >= counter, "the counter went back");
        counter = before;
        const QList<qint64> calculations = base.calculationNumbers();
        load(loader, envelope, option, base);
        check(base.checkPersons() == before, "a second load of the packet drew a number");
        check(base.calculationNumbers() == calculations, "a second load of the calculation drew a number");
    }
    return 0;
}
