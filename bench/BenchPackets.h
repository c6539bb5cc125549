#pragma once

// The packet writer's questions answered as a user writing every packet into one folder would.
#include "export2010/PacketRun.h"

namespace vorn::bench {

class AllPackets final : public PacketDialogs {
public:
    QString folder;
    void warn(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    PacketChoice choosePackets(const QString&) override { return PacketChoice::All; }
    QString chooseFolder(const QString&, const QString&) override { return folder; }
};

} // namespace vorn::bench
