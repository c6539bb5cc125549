#include "export2010/PacketFile.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/text/Strings.h"

#include <QDir>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kRekviz = u"Rekviz"_s;
const QString kNomPach = u"Nom_pach"_s;
const QString kNoDepartmentNumber = u"000000"_s;

QString inventoryElement(InventoryKind kind)
{
    switch (kind) {
    case InventoryKind::Plain: return u"ВХОДЯЩАЯ_ОПИСЬ"_s;
    case InventoryKind::Contributions: return u"ВХОДЯЩАЯ_ОПИСЬ_ПО_СТРАХОВЫМ_ВЗНОСАМ"_s;
    case InventoryKind::Register: return u"ВХОДЯЩАЯ_ОПИСЬ_РЕЕСТРА"_s;
    }
    return {};
}

void setIfNotEmpty(XmlStreamElement& parent, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        parent.setOrAppend(name, value);
}

} // namespace

EmployerDetails EmployerDetails::read(const IniFile& databaseIni)
{
    const IniDocument ini = databaseIni.document();
    const auto key = [&ini](const QString& name) { return ini.value(kRekviz, name).value_or(QString()); };
    EmployerDetails d;
    d.regNum = key(u"Reg_num"_s);
    d.inn = key(u"INN"_s);
    d.kpp = key(u"KPP"_s);
    d.egryl = key(u"EGRYL"_s);
    d.egrip = key(u"EGRIP"_s);
    d.legalForm = key(u"Org_pr_f"_s);
    d.name = key(u"Name"_s);
    d.shortName = key(u"NameK"_s);
    d.departmentNumber = key(u"Podr_nomer"_s);
    d.departmentName = key(u"Podr_name"_s);
    return d;
}

TPacketFile::TPacketFile(IniFile& databaseIni, IniFile& programIni, QString programPath, QString version,
                         PacketDialogs& dialogs)
    : m_databaseIni(databaseIni)
    , m_programIni(programIni)
    , m_programPath(std::move(programPath))
    , m_version(std::move(version))
    , m_dialogs(dialogs)
    , m_freeSpace([](const QString& path) { return freeSpace(path); })
{
}

QString TPacketFile::paddedNumber(qint64 number)
{
    return PadL(QString::number(number), u'0', 5);
}

QString TPacketFile::fileNameRegNum() const
{
    return m_databaseIni.readString(kRekviz, u"Reg_num"_s, u"000-000-000000"_s);
}

std::optional<QString> TPacketFile::fileNameKeysFault(const QString& regNum, const EmployerDetails& employer)
{
    const auto fit = [](const QString& value) {
        return std::all_of(value.begin(), value.end(),
                           [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'-'; });
    };
    const auto fault = [](const QString& key, const QString& meaning) {
        return u"В реквизитах предприятия %1 (%2)\rсодержит недопустимые символы.\r"
               u"Допускаются только цифры и знак \"-\"."_s.arg(key, meaning);
    };
    if (!fit(regNum))
        return fault(u"Reg_num"_s, u"регистрационный номер в ПФР"_s);
    if (!fit(employer.departmentNumber))
        return fault(u"Podr_nomer"_s, u"номер подразделения"_s);
    return std::nullopt;
}

bool TPacketFile::checkFileNameKeys()
{
    const std::optional<QString> fault = fileNameKeysFault(fileNameRegNum(), employer());
    if (fault)
        m_dialogs.warn(*fault);
    return !fault;
}

PacketNames TPacketFile::namesFor(const QString& yearText) const
{
    const QString regNum = fileNameRegNum();
    const EmployerDetails employer = this->employer();
    if (const std::optional<QString> fault = fileNameKeysFault(regNum, employer))
        throw std::logic_error("a packet named by unfit employer details: " + fault->toStdString());
    PacketNames names;
    names.m_head = u"PFR-700-Y-"_s + yearText + u"-ORG-"_s + regNum;
    names.m_byDepartment = employer.hasDepartment();
    names.m_departmentNumber = employer.departmentNumber;
    return names;
}

PacketName PacketNames::operator()(const QString& folder, qint64 number) const
{
    const QString fileName = m_byDepartment
        ? m_head + u"-DCK-00000-DPT-"_s + m_departmentNumber + u"-DCK-"_s + TPacketFile::paddedNumber(number) + u".XML"_s
        : m_head + u"-DCK-"_s + TPacketFile::paddedNumber(number) + u"-DPT-000000-DCK-00000.XML"_s;
    return {QDir::cleanPath(folder + u'/' + fileName), fileName};
}

PacketName TPacketFile::PacketFileName(const QString& folder, const QString& yearText, qint64 number) const
{
    return namesFor(yearText)(folder, number);
}

PacketDocument TPacketFile::CreatePacketDocument(const QString& fileName, PacketEnvironment environment) const
{
    PacketDocument document;
    XmlStreamElement root = document.xml.create(u"ФайлПФР"_s);
    root.setOrAppend(u"ИмяФайла"_s, fileName);
    XmlStreamElement header = root.append(u"ЗаголовокФайла"_s);
    header.setOrAppend(u"ВерсияФормата"_s, u"07.00"_s);
    header.setOrAppend(u"ТипФайла"_s, u"ВНЕШНИЙ"_s);
    XmlStreamElement program = header.append(u"ПрограммаПодготовкиДанных"_s);
    program.setOrAppend(u"НазваниеПрограммы"_s, u"VORN_GORV"_s);
    program.setOrAppend(u"Версия"_s, m_version);
    header.setOrAppend(u"ИсточникДанных"_s, u"СТРАХОВАТЕЛЬ"_s);

    document.packet = root.append(u"ПачкаВходящихДокументов"_s);
    switch (environment) {
    case PacketEnvironment::InFile:
        document.packet.appendAttribute(u"Окружение"_s, u"В составе файла"_s);
        document.packet.appendAttribute(u"Стадия"_s, u"До обработки"_s);
        break;
    case PacketEnvironment::SingleRequest:
        document.packet.appendAttribute(u"Окружение"_s, u"Единичный запрос"_s);
        break;
    }
    return document;
}

XmlStreamElement TPacketFile::WriteInventoryHead(XmlStreamElement packet, InventoryKind kind, qint64 number,
                                                 const QString& documentType, int documentCount,
                                                 const QDate& formationDate, const EmployerDetails& employer)
{
    XmlStreamElement inventory = packet.append(inventoryElement(kind));
    inventory.setOrAppend(u"НомерВпачке"_s, u"1"_s);
    inventory.setOrAppend(u"ТипВходящейОписи"_s, u"ОПИСЬ ПАЧКИ"_s);
    WriteEmployerGroup(inventory, u"СоставительПачки"_s, employer);

    inventory.append(u"НомерПачки"_s)
        .setOrAppend(employer.hasDepartment() ? u"ПоПодразделению"_s : u"Основной"_s, paddedNumber(number));

    XmlStreamElement contents = inventory.append(u"СоставДокументов"_s);
    contents.setOrAppend(u"Количество"_s, u"1"_s);
    XmlStreamElement present = contents.append(u"НаличиеДокументов"_s);
    present.setOrAppend(u"ТипДокумента"_s, documentType);
    present.setOrAppend(u"Количество"_s, QString::number(documentCount));

    inventory.setOrAppend(u"ДатаСоставления"_s, dateToStr(formationDate));
    return inventory;
}

XmlStreamElement TPacketFile::AppendDocument(XmlStreamElement packet, const QString& element)
{
    const int number = packet.childCount() + 1;
    XmlStreamElement document = packet.append(element);
    document.setOrAppend(u"НомерВпачке"_s, QString::number(number));
    return document;
}

XmlStreamElement TPacketFile::WriteTaxNumber(XmlStreamElement parent, const EmployerDetails& employer)
{
    XmlStreamElement tax = parent.append(u"НалоговыйНомер"_s);
    tax.setOrAppend(u"ИНН"_s, employer.inn);
    setIfNotEmpty(tax, u"КПП"_s, employer.kpp);
    return tax;
}

XmlStreamElement TPacketFile::WriteEmployerGroup(XmlStreamElement parent, const QString& groupName,
                                                 const EmployerDetails& employer, DepartmentNumber departmentNumber)
{
    XmlStreamElement group = parent.append(groupName);
    WriteTaxNumber(group, employer);
    setIfNotEmpty(group, u"КодЕГРЮЛ"_s, employer.egryl);
    setIfNotEmpty(group, u"КодЕГРИП"_s, employer.egrip);
    setIfNotEmpty(group, u"Форма"_s, employer.legalForm);
    setIfNotEmpty(group, u"НаименованиеОрганизации"_s, employer.name);
    setIfNotEmpty(group, u"НаименованиеКраткое"_s, employer.shortName);
    setIfNotEmpty(group, u"РегистрационныйНомер"_s, employer.regNum);
    if (employer.hasDepartment()) {
        XmlStreamElement department = group.append(u"Подразделение"_s);
        department.setOrAppend(u"НаименованиеПодразделения"_s, employer.departmentName);
        const bool padded = departmentNumber == DepartmentNumber::Padded && employer.departmentNumber.isEmpty();
        department.setOrAppend(u"НомерПодразделения"_s, padded ? kNoDepartmentNumber : employer.departmentNumber);
    }
    return group;
}

bool TPacketFile::countsPackets() const
{
    return m_programIni.readBool(u"Memory"_s, u"Nom_pach"_s, true);
}

std::optional<int> TPacketFile::startNumber(const QString& yearText) const
{
    if (!countsPackets())
        return std::nullopt;
    const qint64 last = m_databaseIni.readInteger(kNomPach, u"Year_"_s + yearText, 1);
    return static_cast<int>(std::clamp<qint64>(last + 1, kFirstStartNumber, kLastStartNumber));
}

void TPacketFile::rememberNumber(const QString& yearText, const QString& numberText)
{
    if (!countsPackets())
        return;
    if (!m_databaseIni.writeString(kNomPach, u"Year_"_s + yearText, numberText)) {
        m_dialogs.warn(u"Внимание!!!\rНомер пачки №"_s + numberText + u" не запомнен:\r"_s
                       + m_databaseIni.errorString());
    }
}

} // namespace vorn
