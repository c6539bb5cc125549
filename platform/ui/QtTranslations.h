#pragma once

class QCoreApplication;
class QTranslator;

namespace vorn {

// Qt's own texts (the standard dialogs, the edit fields' context menus, the print dialog) in
// Russian, from the translations installed with Qt. The translator belongs to the application;
// null when the translations are not installed, and Qt then speaks English.
QTranslator* installRussianQtTranslations(QCoreApplication& app);

} // namespace vorn
