#pragma once

#include "export2010/PacketRun.h"

class QWidget;

namespace vorn {

// The packet writer's questions and messages in the program's message boxes, and its folder
// dialog over the export window.
class PacketBoxes final : public PacketDialogs {
public:
    explicit PacketBoxes(QWidget* window) : m_window(window) {}

    void warn(const QString& message) override;
    bool confirm(const QString& message) override;
    PacketChoice choosePackets(const QString& message) override;
    QString chooseFolder(const QString& title, const QString& start) override;

private:
    QWidget* m_window;
};

} // namespace vorn
