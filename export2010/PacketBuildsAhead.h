#pragma once

#include "export2010/PacketDocument.h"
#include "export2010/PacketRun.h"

#include <QThreadPool>

#include <functional>
#include <future>
#include <vector>

namespace vorn {

// Builds the packets of a run on worker threads a few packets ahead of their writing, which
// stays on the caller's thread in packet order. The XML of a large run costs several times
// its disk writes, and the cores are idle meanwhile. Only for a source that
// buildsConcurrently().
class PacketBuildsAhead {
public:
    struct Built {
        PacketDocument document;
        int documentsWritten = 0;
    };
    using CreateDocument = std::function<PacketDocument(int index)>;

    // createDocument runs on the worker threads too.
    PacketBuildsAhead(PacketSource& source, const QList<PacketSource::Packet>& packets,
                      CreateDocument createDocument);
    // Waits for the builds under way; those not begun are dropped.
    ~PacketBuildsAhead();
    PacketBuildsAhead(const PacketBuildsAhead&) = delete;
    PacketBuildsAhead& operator=(const PacketBuildsAhead&) = delete;

    // The packet at index, each taken once and in order, waited for when not yet built.
    // What the build threw is thrown here.
    Built take(int index);

private:
    void startUpTo(int end);

    PacketSource& m_source;
    const QList<PacketSource::Packet>& m_packets;
    CreateDocument m_createDocument;
    std::vector<std::future<Built>> m_builds;
    int m_started = 0;
    int m_ahead = 0;
    QThreadPool m_pool;
};

} // namespace vorn
