#pragma once

#include <QFont>
#include <QString>

namespace vorn {

// The program draws its windows and prints only in the fonts it ships, metric twins of the
// Windows families its layouts and report templates were drawn for, so that a text takes the
// same room on every machine whatever fonts the system offers.

// The shipped family that stands for a family a window or template names: Liberation Serif
// for Times New Roman and other serif faces, Liberation Mono for Courier New and other fixed
// faces, Liberation Sans for Arial, Tahoma, MS Sans Serif, Verdana and anything else.
QString shippedFamily(const QString& named);

// The interface font the windows' geometry was drawn for (Tahoma 8 there).
QFont interfaceFont();

// The folder of the shipped fonts under the program folder.
QString shippedFontsFolder(const QString& programPath);

// Called before the application object is made: the font configuration reads the program's
// own file there, which names no folder of the system, so fonts installed on the machine are
// never seen. Without that file the system's configuration stays.
void hideSystemFonts(const QString& fontsFolder);

// Called once the application object exists: registers every font file of the folder, maps
// the Windows families to the shipped ones and makes the interface font the application's.
// False when a font could not be registered or a shipped family is missing.
bool useShippedFonts(const QString& fontsFolder);

} // namespace vorn
