#include "import/PacketLoader.h"

#include "import/ImportLog.h"
#include "import/LoggedSpells.h"
#include "platform/text/Dates.h"
#include "printing/PacketDocuments.h"
#include "printing/PacketReader.h"

#include <QDateTime>
#include <QScopeGuard>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn {


ImportOption documentOption(int item)
{
    switch (item) {
    case 0: return ImportOption::Add;
    case 1: return ImportOption::Replace;
    default: return ImportOption::Skip;
    }
}

ImportOption calculationOption(int item)
{
    return item == 0 ? ImportOption::Replace : ImportOption::Skip;
}

QList<DbfTable*> ImportTables::all()
{
    return {&Dbf_spis, &Dbf_anket, &Dbf, &Dbf1, &Dbf2, &Dbf3, &Dbf4};
}

void ImportTables::closeAll()
{
    for (DbfTable* table : all())
        table->close();
}

std::optional<QDate> importDate(const QString& text, DateText kind)
{
    if (kind == DateText::DateOnly)
        return packetDate(text);
    if (const std::optional<QDateTime> moment = packetDateTime(text))
        return moment->date();
    return std::nullopt;
}

QDate withoutZeroDate(const QDate& date)
{
    return date == zeroDate() ? QDate() : date;
}

std::optional<double> lenientNumber(const QString& text)
{
    QString pointed = text;
    pointed.replace(u',', u'.');
    qsizetype begin = 0;
    while (begin < pointed.size() && pointed.at(begin) == u' ')
        ++begin;
    pointed.remove(0, begin);
    // A number alone: no blank after it, no hexadecimal, no "inf" or "nan".
    for (const QChar c : std::as_const(pointed)) {
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'+' && c != u'-' && c != u'e' && c != u'E')
            return std::nullopt;
    }
    return realNumber(pointed);
}

PrintAddress readImportAddress(const XmlNode& block)
{
    return readPrintAddress(block, AbbreviationPoint::WhenMissing);
}

FieldValues readTexts(const XmlNode& from, std::span<const TextField> fields)
{
    FieldValues values;
    for (const TextField& text : fields)
        values.append({text.field.toString(), textOf(from, text.element, text.width)});
    return values;
}

FieldValues readTexts(const XmlNode& from, std::initializer_list<TextField> fields)
{
    return readTexts(from, std::span<const TextField>(fields.begin(), fields.size()));
}

PersonName readName(const XmlNode& from)
{
    PersonName name;
    if (from) {
        name.family = textOf(from, u"Фамилия", 35);
        name.name = textOf(from, u"Имя", 30);
        name.father = textOf(from, u"Отчество", 35);
    }
    return name;
}

FieldValues addressFields(const XmlNode& block, const QString& prefix)
{
    const PrintAddress address = readImportAddress(block);
    return {{prefix + u"index"_s, address.index},   {prefix + u"country"_s, QString()},
            {prefix + u"region"_s, address.region}, {prefix + u"rayon"_s, address.rayon},
            {prefix + u"gorod"_s, address.gorod},   {prefix + u"punkt"_s, address.punkt},
            {prefix + u"street"_s, address.street}, {prefix + u"dom"_s, address.dom},
            {prefix + u"korp"_s, address.korp},     {prefix + u"flat"_s, address.flat}};
}

bool standOnKey(DbfTable& table, const QVariantList& key, KeyMatch which,
                const std::function<bool(const DbfTable&)>& accepts)
{
    // The first row of a key, the common case, in one search of the tag.
    if (which == KeyMatch::First && !accepts && !table.hasRange()) {
        try {
            return table.findValues(key);
        } catch (const DbfError& error) {
            if (error.kind() != DbfError::Kind::BadValue)
                throw;
            return false;
        }
    }
    try {
        table.setRangeValues(key, key);
    } catch (const DbfError& error) {
        if (error.kind() != DbfError::Kind::BadValue)
            throw;
        return false;
    }
    std::optional<DbfTable::Bookmark> match;
    for (table.first(); !table.eof(); table.next()) {
        if (accepts && !accepts(table))
            continue;
        match = table.bookmark();
        if (which == KeyMatch::First)
            break;
    }
    table.cancelRange();
    return match && table.gotoBookmark(*match);
}

PacketLoader::PacketLoader(const ImportRun& run)
    : m_run(run)
    , m_personNumbers(run.databasePath)
{
}

PacketLoader::~PacketLoader() = default;

void PacketLoader::run()
{
    bool finished = false;
    {
        const auto close = qScopeGuard([this] { closeTables(); });
        try {
            finished = load();
        } catch (const LoadStopped& stop) {
            logLine(stop.number, stop.text);
        } catch (const DbfError& error) {
            // The message is worded for a box; a log line has no line breaks.
            logLine(lineNumber(), u"Ошибка. "_s + error.message().replace(u'\r', u' '));
            m_run.screen.showLog();
            throw;
        }
    }
    m_run.screen.showLog();
    if (finished)
        m_run.screen.tell(endMessage());
}

QString PacketLoader::endMessage() const
{
    QString text = u"Загрузка завершена!"_s;
    if (m_addedAgain > 0)
        text += u"\rУже были в базе и добавлены ещё раз форм: "_s + QString::number(m_addedAgain) + u'.';
    return text;
}

void PacketLoader::openTable(DbfTable& table, const QString& name, const QString& tag)
{
    table.open(m_run.databasePath, name);
    table.setIndexName(tag);
}

QList<DbfTable*> PacketLoader::writtenTables()
{
    QList<DbfTable*> open;
    for (DbfTable* table : QList<DbfTable*>{&m_numbers} + m_tables.all()) {
        if (table->isOpen())
            open << table;
    }
    return open;
}

void PacketLoader::closeTables()
{
    m_tables.closeAll();
    m_numbers.close();
}

qint64 PacketLoader::nextNumber(const QString& kind) const
{
    if (!m_numbers.isOpen())
        m_numbers.open(m_run.databasePath, u"num.dbf"_s);
    return Counter::next(m_numbers, kind);
}

qint64 PacketLoader::nextPersonNumber()
{
    if (!m_numbers.isOpen())
        m_numbers.open(m_run.databasePath, u"num.dbf"_s);
    return m_personNumbers.next(m_numbers);
}

void PacketLoader::logLine(const QString& number, const QString& text)
{
    m_run.log.append(number, text);
}

void PacketLoader::logAddedAgain()
{
    ++m_addedAgain;
    logLine(lineNumber(), u"Информация. Форма уже есть в базе: добавлена ещё одна."_s);
}

DocumentLoader::DocumentLoader(const ImportRun& run, QString stopWords)
    : PacketLoader(run)
    , m_stopWords(std::move(stopWords))
{
}

QString DocumentLoader::lineNumber() const
{
    return m_position > 0 ? QString::number(m_position) : QString();
}

void DocumentLoader::warn(const QString& text)
{
    logLine(lineNumber(), text);
}

void DocumentLoader::readText(const XmlNode& from, QStringView name, QString& field, int width) const
{
    vorn::readText(from, name, field, width);
}

void DocumentLoader::readDate(const XmlNode& from, QStringView name, QDate& field, DateText kind,
                              const QString& warning)
{
    const std::optional<QString> text = valueOf(from, name);
    if (!text || isEmptyValue(*text))
        return;
    if (const std::optional<QDate> date = importDate(*text, kind))
        field = *date;
    else
        warn(warning);
}

void DocumentLoader::readWholeOrStop(const XmlNode& from, QStringView name, int& field, int width) const
{
    const std::optional<QString> text = valueOf(from, name);
    if (!text)
        return;
    const std::optional<int> number = wholeNumber(*text);
    // One wider than its field would end the run in a table error instead.
    if (!number || QString::number(*number).size() > width)
        throw LoadStopped{lineNumber(), badValue(name.toString()).text};
    field = *number;
}

BirthDate DocumentLoader::readBirthDate(const XmlNode& from, const QString& missing, const BirthElements& elements)
{
    BirthDate birth;
    // An empty element says the date is not known: the special date may give it.
    const std::optional<QString> whole = valueOf(from, elements.whole);
    if (whole && !isEmptyValue(*whole)) {
        if (const std::optional<QDate> date = importDate(*whole, DateText::WithTime))
            birth.whole = withoutZeroDate(*date);
        else
            warn(u"Предупреждение. Пустая или неправильная Дата рождения."_s);
    } else if (lookup(from, elements.special)) {
        birth.inParts = true;
        readWholeOrStop(from, u"День", birth.day, 4);
        readWholeOrStop(from, u"Месяц", birth.month, 4);
        readWholeOrStop(from, u"Год", birth.year, 4);
    } else if (!whole && !missing.isEmpty()) {
        warn(missing);
    }
    return birth;
}

FieldValues DocumentLoader::readIdentityDocument(const XmlNode& from, const QString& missing)
{
    QString kind;
    if (const std::optional<QString> text = valueOf(from, u"ТипУдостоверяющего")) {
        if (text->isEmpty())
            warn(u"Предупреждение. Не указан Тип удостоверения."_s);
        kind = text->left(15);
    } else if (!missing.isEmpty()) {
        warn(missing);
    }
    FieldValues fields = FieldValues{{u"tip_dok"_s, kind}}
                         + readTexts(from, {{u"НаименованиеУдостоверяющего", u"naimen_dok", 80},
                                            {u"СерияРимскиеЦифры", u"ser1", 8},
                                            {u"СерияРусскиеБуквы", u"ser2", 8},
                                            {u"НомерУдостоверяющего", u"nomer", 8}});
    if (fields.last().second.toString().isEmpty())
        fields.last().second = u"0"_s;
    QDate issued;
    readDate(from, u"ДатаВыдачи", issued, DateText::WithTime,
             u"Предупреждение. Пустая или неправильная Дата удостоверения."_s);
    return fields + FieldValues{{u"d_vid"_s, withoutZeroDate(issued)}}
           + readTexts(from, {{u"КемВыдан", u"kem_vid", 80}});
}

void PacketLoader::writeFields(DbfTable& table, const FieldValues& values)
{
    for (const auto& [field, value] : values) {
        const int index = table.fieldIndex(field);
        if (index < 0) {
            table.setValue(field, value); // a field the table lacks: the table's own error
            continue;
        }
        try {
            table.setValue(index, value);
        } catch (const DbfError& error) {
            if (error.kind() != DbfError::Kind::BadValue || !table.field(index).isNumeric())
                throw;
            logLine(lineNumber(), u"Предупреждение. Значение "_s + value.toString() + u" не помещается в поле "_s
                                      + field + u" и не записано."_s);
            table.setValue(index, 0);
        }
    }
}

PersonRecords DocumentLoader::personRecords()
{
    return PersonRecords(tables().Dbf_spis, tables().Dbf_anket, importRun().databasePath,
                         [this] { return nextPersonNumber(); });
}

qint64 DocumentLoader::createPerson(PersonRecords& persons, const PersonRow& person)
{
    warnToComplete(person.name);
    PersonRow created = person;
    created.questionnaire = newQuestionnaire(person);
    return persons.append(created);
}

qint64 DocumentLoader::personOrNew(PersonRecords& persons, std::optional<qint64> found, const PersonRow& person)
{
    if (!found)
        return createPerson(persons, person);
    if (persons.addMissingQuestionnaire(*found, newQuestionnaire(person)))
        warnToComplete(person.name);
    else
        persons.fillEmptyBirthDate(*found, person.birth);
    return *found;
}

FieldValues DocumentLoader::newQuestionnaire(const PersonRow& person)
{
    FieldValues fields = person.questionnaire;
    fields.prepend({u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s});
    if (person.birth.given())
        fields += person.birth.fields();
    fields.append({u"d_zapol"_s, today()});
    return fields;
}

void DocumentLoader::warnToComplete(const PersonName& name)
{
    warn(u"Предупреждение. Дозаполните анкетные данные для "_s + name.family + u' ' + name.name + u' ' + name.father);
}

std::optional<qint64> DocumentLoader::documentPerson(PersonRecords& persons, const PersonRow& person)
{
    const QString snils = person.snils.value_or(QString());
    m_claimedName = person.name;
    m_claimedSnils = snils;
    const PersonClaim claim = claimPerson(persons, person.name, snils);
    if (claim.refusal) {
        m_refusal = claim.refusal;
        return std::nullopt;
    }
    if (claim.taken)
        warn(*claim.taken);
    if (claim.namesakeOfOtherNumber)
        warn(otherNumberNamesakeLine(person.name, snils));
    return personOrNew(persons, claim.num, person);
}

QString DocumentLoader::admittedSnils(const QString& given, const PersonName& name)
{
    const SourceSnils snils = SourceSnils::of(given);
    if (const std::optional<SnilsNote> note = noteOf(snils, name)) {
        if (note->refused) {
            m_refusal = note->line;
            return {};
        }
        warn(note->line);
    }
    return snils.number();
}

QString DocumentLoader::readSnils(const XmlNode& from, const PersonName& name)
{
    return admittedSnils(valueOf(from, u"СтраховойНомер").value_or(QString()), name);
}

bool DocumentLoader::writeByOption()
{
    if (m_refusal) {
        warn(*m_refusal);
        return false;
    }
    if (!admits())
        return false;
    const ImportOption option = importRun().option;
    const bool found = findExisting();
    if (m_refusal) {
        warn(*m_refusal);
        return false;
    }
    // A packet giving one person's document twice is at fault: the second neither replaces the
    // first nor hides behind a skip. Added beside it, both are kept and the log says so.
    if (found && option != ImportOption::Add && m_written.contains(documentNumber().value_or(0))) {
        warn(twiceInPacketLine(m_claimedName, m_claimedSnils));
        return false;
    }
    if (!found || option == ImportOption::Add) {
        if (found)
            logAddedAgain();
        writeNew();
    } else if (option == ImportOption::Replace) {
        writeOver();
    } else {
        return false;
    }
    if (const std::optional<qint64> written = documentNumber())
        m_written.insert(*written);
    return true;
}

bool DocumentLoader::load()
{
    openTables();
    const ImportRun& run = importRun();
    const std::optional<int> total = wholeNumber(run.total);
    if (!total)
        throw LoadStopped{QString(), badValue(u"Количество"_s).text};
    m_written.clear();
    const PacketDocuments documents(run.packet.root(), run.type);
    LoggedSpells spells(run.log, [this] { return writtenTables(); });
    int loaded = 0;
    for (m_position = 1; m_position <= *total; ++m_position) {
        const XmlNode document = documents.document(m_position);
        if (!document) {
            throw LoadStopped{QString(),
                              u"Ошибка. Не найден тэг для "_s + QString::number(m_position) + m_stopWords};
        }
        m_refusal.reset();
        read(document);
        spells.hold();
        if (writeByOption()) {
            run.screen.showLoaded(++loaded);
            warn(loadedLine());
        } else {
            warn(skippedLine());
        }
    }
    spells.release();
    m_position = 0;
    return true;
}

} // namespace vorn
