#include "platform/process/Memory.h"

#include <QFile>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace vorn;

namespace memory_test {
namespace {

// The resident memory of the process in kilobytes, -1 when the system does not say.
long long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

long long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VORN_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORN_OWN_ALLOCATOR 1
#endif

// Many small blocks freed under one still held keep the heap as large as it was until the
// memory is given back, when more is free than is kept.
TEST(MemoryTest, GivesTheFreedHeapBack)
{
#if !defined(__GLIBC__) || defined(VORN_OWN_ALLOCATOR)
    GTEST_SKIP() << "only the GNU C library's heap keeps what is freed";
#else
    if (residentKilobytes() < 0)
        GTEST_SKIP() << "no /proc/self/status";
    constexpr int kBlocks = 64 * 1024;
    constexpr int kSize = 1024; // 64 MB in blocks under the size the heap maps apart
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(kBlocks);
    for (int i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kSize]);
        std::fill_n(blocks.back().get(), kSize, char(i));
    }
    const std::unique_ptr<char[]> held(new char[kSize]); // above them, so the heap cannot shrink
    std::fill_n(held.get(), kSize, 'x');
    blocks.clear();
    blocks.shrink_to_fit();
    const long long freed = residentKilobytes();

    giveFreedMemoryBack(128 * 1024 * 1024);
    EXPECT_GT(residentKilobytes(), freed - 32 * 1024) << "less freed than is kept: " << freed << " kB";
    giveFreedMemoryBack(16 * 1024 * 1024);
    EXPECT_LT(residentKilobytes(), freed - 32 * 1024) << "from " << freed << " kB";
#endif
}

// A large block freed within a step stays with the program, its pages ready for the next
// taking; the step's end gives it back.
TEST(MemoryTest, ALargeBlockFreedStaysUntilTheStepEnds)
{
#if !defined(__GLIBC__) || defined(VORN_OWN_ALLOCATOR)
    GTEST_SKIP() << "only the GNU C library's heap keeps what is freed";
#else
    if (residentKilobytes() < 0)
        GTEST_SKIP() << "no /proc/self/status";
    keepFreedMemoryWithinSteps();
    constexpr std::size_t kSize = 16 * 1024 * 1024;
    const long long before = residentKilobytes();
    {
        const std::unique_ptr<char[]> block(new char[kSize]);
        std::fill_n(block.get(), kSize, 'x');
    }
    EXPECT_GT(residentKilobytes(), before + 8 * 1024) << "from " << before << " kB";
    giveFreedMemoryBack(0);
    EXPECT_LT(residentKilobytes(), before + 8 * 1024) << "from " << before << " kB";
#endif
}

// The memory readied as the program starts is the first step's without a fault for each of its
// pages (a 4 MB block has 1,024 of them).
TEST(MemoryTest, TheFirstStepFindsItsMemoryReady)
{
#if !defined(__GLIBC__) || defined(VORN_OWN_ALLOCATOR)
    GTEST_SKIP() << "only the GNU C library's heap keeps what is freed";
#else
    keepFreedMemoryWithinSteps();
    readyFirstStepMemory(8 * 1024 * 1024);
    constexpr std::size_t kSize = 4 * 1024 * 1024;
    const long long before = minorFaults();
    {
        const std::unique_ptr<char[]> block(new char[kSize]);
        std::fill_n(block.get(), kSize, 'x');
    }
    EXPECT_LT(minorFaults() - before, 64);
#endif
}

} // namespace
} // namespace memory_test
