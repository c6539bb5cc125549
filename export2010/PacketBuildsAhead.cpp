#include "export2010/PacketBuildsAhead.h"

#include <QThread>

#include <algorithm>
#include <memory>

namespace vorn {

PacketBuildsAhead::PacketBuildsAhead(PacketSource& source, const QList<PacketSource::Packet>& packets,
                                     CreateDocument createDocument)
    : m_source(source)
    , m_packets(packets)
    , m_createDocument(std::move(createDocument))
    , m_builds(static_cast<std::size_t>(packets.size()))
{
    // Two workers outrun the disk already; each more keeps memory of its own.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 2);
    m_pool.setMaxThreadCount(threads);
    // Enough to keep every worker busy while the writer takes one; few enough that the
    // documents waiting stay a handful of packets.
    m_ahead = 2 * threads;
    startUpTo(m_ahead);
}

PacketBuildsAhead::~PacketBuildsAhead()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void PacketBuildsAhead::startUpTo(int end)
{
    end = std::min(end, static_cast<int>(m_packets.size()));
    for (; m_started < end; ++m_started) {
        const int index = m_started;
        auto promise = std::make_shared<std::promise<Built>>();
        m_builds[static_cast<std::size_t>(index)] = promise->get_future();
        m_pool.start([this, index, promise] {
            try {
                Built built{m_createDocument(index), 0};
                m_source.build(index, m_packets[index], built.document, [&built] { ++built.documentsWritten; });
                promise->set_value(std::move(built));
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
    }
}

PacketBuildsAhead::Built PacketBuildsAhead::take(int index)
{
    startUpTo(index + 1 + m_ahead);
    return m_builds[static_cast<std::size_t>(index)].get();
}

} // namespace vorn
