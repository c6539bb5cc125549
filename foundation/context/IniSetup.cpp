/*
 * Creates the two INI files with their first contents and finds the folder of the current base.
 * createProgramIni() writes the defaults, among them the number of the current base;
 * createDatabaseIni() uses that number to find the section whose employer keys it moves into the
 * database INI. Both remove the existing file before writing, so they are for setting up and not
 * for updating. databasePathFrom() only reads.
 */
#include "foundation/context/IniSetup.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

namespace vorn {
namespace {

const QString kSetup = QStringLiteral("Setup");
const QString kMemory = QStringLiteral("Memory");
const QString kRekviz = QStringLiteral("Rekviz");

QString defaultDatabasePath(const QString& programPath)
{
    return QDir::cleanPath(joinPath(programPath, QStringLiteral("DataBase")));
}

// "Create the file empty": the object re-reads the file, so removing it starts it afresh.
bool startEmpty(const IniFile& ini)
{
    // True when there is nothing to remove or the removal succeeded; a file that cannot be removed
    // stops the caller before it writes anything.
    return !QFile::exists(ini.fileName()) || QFile::remove(ini.fileName());
}

} // namespace

const QStringList& legacyEmployerKeys()
{
    // Doubles as the copy list and the delete list of createDatabaseIni(), so a key added here is
    // also removed from the program INI.
    static const QStringList keys = {
        QStringLiteral("Reg_num"), QStringLiteral("Name"), QStringLiteral("NameK"), QStringLiteral("INN"),
        QStringLiteral("KPP"), QStringLiteral("GNI"), QStringLiteral("EGRYL"), QStringLiteral("EGRIP"),
        QStringLiteral("Org_pr_f"), QStringLiteral("Tel"), QStringLiteral("Ruk1_dol"), QStringLiteral("Ruk1_fio"),
        QStringLiteral("Ruk1_2_dol"), QStringLiteral("Ruk1_2_fio"), QStringLiteral("Ruk2_dol"),
        QStringLiteral("Ruk2_fio"), QStringLiteral("Isp_dol"), QStringLiteral("Isp_fio"), QStringLiteral("Regress"),
        QStringLiteral("Podr_nomer"), QStringLiteral("Podr_name"), QStringLiteral("Osn_kat_pl"),
        QStringLiteral("Index"), QStringLiteral("Country"), QStringLiteral("Region"), QStringLiteral("Rayon"),
        QStringLiteral("Gorod"), QStringLiteral("Punkt"), QStringLiteral("Street"), QStringLiteral("Dom"),
        QStringLiteral("Korp"), QStringLiteral("Flat"),
    };
    return keys;
}

bool createProgramIni(IniFile& ini, const QString& programPath)
{
    if (!startEmpty(ini))
        return false;
    // The same path and name go both into [Setup], as the current base, and into [Database1], as
    // the first entry of the list of bases.
    const QString base = defaultDatabasePath(programPath);
    const QString name = QStringLiteral("База №1");
    // The chain stops at the first failed write, and the loop below then writes nothing more.
    bool ok = ini.writeString(kSetup, QStringLiteral("PathDatabase"), base)
        && ini.writeString(kSetup, QStringLiteral("NameDatabase"), name)
        && ini.writeInteger(kSetup, QStringLiteral("CurentDatabase"), 1)
        && ini.writeInteger(kSetup, QStringLiteral("CountDatabase"), 1)
        && ini.writeString(QStringLiteral("Database1"), QStringLiteral("PathDatabase"), base)
        && ini.writeString(QStringLiteral("Database1"), QStringLiteral("NameDatabase"), name)
        && ini.writeString(kMemory, QStringLiteral("CheckXML"), QStringLiteral("C:\\Program Files\\CheckXML"));
    for (const char* key : {"Abbreviatura", "Rekviz_Abbreviatura", "Szv_dolgn", "Rasch_vznos", "Adv11_round",
                            "Is_Exit", "Is_DocExit"}) {
        ok = ok && ini.writeBool(kMemory, QString::fromLatin1(key), true);
    }
    return ok;
}

bool createDatabaseIni(IniFile& databaseIni, IniFile& programIni)
{
    if (!startEmpty(databaseIni))
        return false;
    // The section is "Database" plus the current number: CurentDatabase=1 gives "Database1".
    // Without a number it is "Database0".
    const QString section = QStringLiteral("Database")
        + programIni.readString(kSetup, QStringLiteral("CurentDatabase"), QStringLiteral("0"));
    bool ok = true;
    for (const QString& key : legacyEmployerKeys()) {
        QString fallback;
        // A key missing from the program INI is still written, with its default or empty, so that
        // the new section holds the whole list.
        if (key == u"Reg_num")
            fallback = QStringLiteral("000-000-000000");
        else if (key == u"Regress")
            fallback = QStringLiteral("Р");
        // With ok first, nothing more is written after a failure.
        ok = ok && databaseIni.writeString(kRekviz, key, programIni.readString(section, key, fallback));
    }
    // The keys are deleted from the program INI only once the database INI holds them all.
    if (!ok)
        return false;
    for (const QString& key : legacyEmployerKeys()) {
        // Here the call comes before ok, unlike in the copy above: one failed deletion is
        // remembered but does not keep the other keys from being deleted. Keys that are absent are
        // passed over.
        if (programIni.valueExists(section, key))
            ok = programIni.deleteKey(section, key) && ok;
    }
    for (const char* old : {"Szv4_vygr", "Szv3_vygr", "Szv1_vygr"}) {
        const QString name = QString::fromLatin1(old);
        // Sections that are absent are passed over; a failed erasure makes the result false, but
        // the remaining ones are still tried.
        if (programIni.sectionExists(name))
            ok = programIni.eraseSection(name) && ok;
    }
    return ok;
}

QString databasePathFrom(const IniFile& programIni, const QString& programPath)
{
    const QString path = programIni.readString(kSetup, QStringLiteral("PathDatabase"), QString());
    // A missing value reads as empty and takes the same fallback. An absolute path is only tidied;
    // whether the folder exists is not checked here.
    if (path.isEmpty() || QDir::isRelativePath(path))
        return defaultDatabasePath(programPath);
    return QDir::cleanPath(path);
}

} // namespace vorn
