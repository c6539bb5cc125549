#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct zip;
struct zip_source;

namespace vorn {

// A zip archive built in memory, its entries in the order they are added.
class ZipWriter {
public:
    enum class Compression { Deflate, Store };

    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // False when the entry cannot be added; the archive is then not finished.
    bool add(const QString& name, const QByteArray& data, Compression compression = Compression::Deflate);
    // The archive; empty when it could not be made. The writer is spent afterwards.
    QByteArray finish();

private:
    zip_source* m_buffer = nullptr;
    zip* m_archive = nullptr;
    bool m_failed = false;
    // libzip reads the entries' data only when it writes the archive.
    std::vector<QByteArray> m_data;
};

} // namespace vorn
