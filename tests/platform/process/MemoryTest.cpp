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

// The GNU C library's heap, which keeps what is freed, measured by the pages it holds.
class HeapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if !defined(__GLIBC__) || defined(VORN_OWN_ALLOCATOR)
        GTEST_SKIP() << "only the GNU C library's heap keeps what is freed";
#endif
        if (residentKilobytes() < 0)
            GTEST_SKIP() << "no /proc/self/status";
    }
};

// Many small blocks freed under one still held keep the heap as large as it was until the
// memory is given back, when more is free than is kept.
TEST_F(HeapTest, GivesTheFreedHeapBack)
{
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
}

// A large block freed within a step stays with the program, its pages ready for the next
// taking; the step's end gives it back.
TEST_F(HeapTest, ALargeBlockFreedStaysUntilTheStepEnds)
{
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
}

// After a large step given back, the heap keeps free room whose pages the system has; a small
// step then taking and freeing some of it keeps those pages for the next step, which takes
// them without a fault for each (a 4 MB step has 1,024 pages).
TEST_F(HeapTest, ASmallStepAfterALargeOneKeepsItsPages)
{
    keepFreedMemoryWithinSteps();
    constexpr std::size_t kKept = 16 * 1024 * 1024;
    constexpr int kSize = 1024;
    const auto step = [](int blocks) {
        std::vector<std::unique_ptr<char[]>> taken;
        taken.reserve(std::size_t(blocks));
        for (int i = 0; i < blocks; ++i) {
            taken.emplace_back(new char[kSize]);
            std::fill_n(taken.back().get(), kSize, char(i));
        }
    };
    const std::unique_ptr<char[]> held = [&] {
        std::vector<std::unique_ptr<char[]>> large; // 64 MB, under a block the step keeps
        for (int i = 0; i < 64 * 1024; ++i) {
            large.emplace_back(new char[kSize]);
            std::fill_n(large.back().get(), kSize, 'x');
        }
        std::unique_ptr<char[]> above(new char[kSize]);
        std::fill_n(above.get(), kSize, 'y');
        return above;
    }();
    giveFreedMemoryBack(kKept);
    step(4 * 1024);
    giveFreedMemoryBack(kKept);
    const long long before = minorFaults();
    step(4 * 1024);
    EXPECT_LT(minorFaults() - before, 256);
}

// The memory readied as the program starts is the first step's without a fault for each of its
// pages (a 4 MB block has 1,024 of them).
TEST_F(HeapTest, TheFirstStepFindsItsMemoryReady)
{
    keepFreedMemoryWithinSteps();
    readyFirstStepMemory(8 * 1024 * 1024);
    constexpr std::size_t kSize = 4 * 1024 * 1024;
    const long long before = minorFaults();
    {
        const std::unique_ptr<char[]> block(new char[kSize]);
        std::fill_n(block.get(), kSize, 'x');
    }
    EXPECT_LT(minorFaults() - before, 64);
}

} // namespace
} // namespace memory_test
