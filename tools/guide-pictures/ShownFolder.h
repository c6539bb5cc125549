#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace vorn {

// A window's texts written with one folder in place of another for as long as this lives, and
// given back as they were after: the pictures show where a user keeps the program, not the
// folder a run was given. The window's handlers hear nothing of either change.
class ShownFolder {
public:
    ShownFolder(QWidget& window, const QString& real, const QString& shown);
    ~ShownFolder();
    ShownFolder(const ShownFolder&) = delete;
    ShownFolder& operator=(const ShownFolder&) = delete;

private:
    void swapTexts(QWidget& widget);
    void swapItems(QWidget& view);
    // Writes the text with the shown folder if it names the real one, and notes how to give it back.
    void swap(QWidget& owner, const QString& text, const std::function<void(const QString&)>& setText);

    QString m_real;
    QString m_shown;
    std::vector<std::function<void()>> m_giveBack;
};

} // namespace vorn
