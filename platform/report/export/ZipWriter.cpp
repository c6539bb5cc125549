#include "platform/report/export/ZipWriter.h"

#include <zip.h>

namespace vorn {

ZipWriter::ZipWriter()
{
    zip_error_t error;
    zip_error_init(&error);
    m_buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (m_buffer) {
        // The buffer outlives the archive that writes into it.
        zip_source_keep(m_buffer);
        m_archive = zip_open_from_source(m_buffer, ZIP_TRUNCATE, &error);
    }
    zip_error_fini(&error);
    m_failed = m_archive == nullptr;
}

ZipWriter::~ZipWriter()
{
    if (m_archive)
        zip_discard(m_archive);
    if (m_buffer)
        zip_source_free(m_buffer);
}

bool ZipWriter::add(const QString& name, const QByteArray& data, Compression compression)
{
    if (m_failed)
        return false;
    const QByteArray& kept = m_data.emplace_back(data);
    zip_source_t* source = zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0);
    const zip_int64_t index = source ? zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        if (source)
            zip_source_free(source);
        m_failed = true;
        return false;
    }
    const zip_int32_t method = compression == Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), method, 0) != 0)
        m_failed = true;
    return !m_failed;
}

QByteArray ZipWriter::finish()
{
    if (m_failed || !m_archive)
        return {};
    const int closed = zip_close(m_archive);
    if (closed != 0)
        return {};
    m_archive = nullptr;
    m_failed = true;

    QByteArray bytes;
    if (zip_source_open(m_buffer) != 0)
        return {};
    if (zip_source_seek(m_buffer, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(m_buffer);
        if (size > 0 && zip_source_seek(m_buffer, 0, SEEK_SET) == 0) {
            bytes.resize(qsizetype(size));
            if (zip_source_read(m_buffer, bytes.data(), zip_uint64_t(size)) != size)
                bytes.clear();
        }
    }
    zip_source_close(m_buffer);
    return bytes;
}

} // namespace vorn
