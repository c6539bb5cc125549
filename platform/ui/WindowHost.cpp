/*
 * Holds the one host pointer that other windows reach, without owning it, and measures the main
 * window's outer frame.
 */
#include "platform/ui/WindowHost.h"

#include <QWidget>

namespace vorn {
namespace {
WindowHost* g_host = nullptr;
} // namespace

QSize WindowHost::centringArea() const
{
    const QWidget* main = mainWindow();
    return main ? main->frameGeometry().size() : QSize();
}

WindowHost* windowHost()
{
    return g_host;
}

void setWindowHost(WindowHost* host)
{
    g_host = host;
}

} // namespace vorn
