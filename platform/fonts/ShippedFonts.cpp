/*
 * Leads every font request to one of three Liberation families. kMapped is the one table behind
 * both routes: shippedFamily answers code that asks for a name, and useShippedFonts hands the same
 * pairs to Qt as substitutions. At startup hideSystemFonts comes first, then the application
 * object, then useShippedFonts.
 */
#include "platform/fonts/ShippedFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <array>

namespace vorn {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

const QString kConfigFile = QStringLiteral("fonts.conf");

// The faces of the families the layouts and templates name; anything else is sans.
struct Mapped {
    const char* family;
    // Points at one of the three constants above, so the table holds only addresses and the name
    // is read at use.
    const QString* shipped;
};
const std::array kMapped{
    Mapped{"Times New Roman", &kSerif}, Mapped{"Times", &kSerif},       Mapped{"Georgia", &kSerif},
    Mapped{"Serif", &kSerif},           Mapped{"Courier New", &kMono},  Mapped{"Courier", &kMono},
    Mapped{"Lucida Console", &kMono},   Mapped{"Consolas", &kMono},     Mapped{"Monospace", &kMono},
    Mapped{"Arial", &kSans},            Mapped{"Tahoma", &kSans},       Mapped{"MS Sans Serif", &kSans},
    Mapped{"Microsoft Sans Serif", &kSans}, Mapped{"Verdana", &kSans},  Mapped{"Arial Narrow", &kSans},
};

} // namespace

QString shippedFamily(const QString& named)
{
    const QString family = named.trimmed();
    // The shipped serif and mono names are not in the table and would otherwise end as sans.
    // Liberation Sans needs no test, since the last return gives it; " courier new " is trimmed
    // and gives Liberation Mono.
    if (family.compare(kSerif, Qt::CaseInsensitive) == 0)
        return kSerif;
    if (family.compare(kMono, Qt::CaseInsensitive) == 0)
        return kMono;
    for (const Mapped& mapped : kMapped) {
        if (family.compare(QLatin1StringView(mapped.family), Qt::CaseInsensitive) == 0)
            return *mapped.shipped;
    }
    return kSans;
}

QFont interfaceFont()
{
    QFont font(kSans);
    font.setPointSize(8);
    return font;
}

QString shippedFontsFolder(const QString& programPath)
{
    return QDir(programPath).filePath(QStringLiteral("fonts"));
}

void hideSystemFonts(const QString& fontsFolder)
{
    const QFileInfo config(QDir(fontsFolder).filePath(kConfigFile));
    // The path is made absolute because fontconfig looks up a relative name in its own folders.
    if (config.isFile())
        qputenv("FONTCONFIG_FILE", QFile::encodeName(config.absoluteFilePath()));
}

bool useShippedFonts(const QString& fontsFolder)
{
    bool registered = true;
    const QDir folder(fontsFolder);
    // addApplicationFont returns -1 on failure; &= remembers that and still lets the remaining
    // files register.
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        registered &= QFontDatabase::addApplicationFont(folder.filePath(name)) >= 0;
    for (const Mapped& mapped : kMapped)
        QFont::insertSubstitution(QString::fromLatin1(mapped.family), *mapped.shipped);
    const QStringList families = QFontDatabase::families();
    // This also catches an empty or missing folder, where the loop over the files has nothing to
    // fail on.
    for (const QString* family : {&kSans, &kSerif, &kMono})
        registered &= families.contains(*family);
    QGuiApplication::setFont(interfaceFont());
    return registered;
}

} // namespace vorn
