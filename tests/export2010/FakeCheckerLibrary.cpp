// A stand-in for the fund's checker library, built as a library of this system: it notes
// each call in calls.txt of the folder it is given, writes a log for the packet and reports
// two errors and all bits of warnings. Built without cpsnFreeLib, it lacks a function.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string g_folder;

void note(const std::string& line)
{
    std::ofstream(g_folder + "calls.txt", std::ios::app) << line << '\n';
}

} // namespace

extern "C" {

void cpsnInitLib(void*, const char* folder)
{
    g_folder = folder;
    note(std::string("init ") + folder);
}

void cpsnValidate(const char* packetFile, std::uint32_t* errors, std::uint32_t* warnings)
{
    note(std::string("validate ") + packetFile);
    const std::filesystem::path log =
        std::filesystem::path(g_folder) / "LOG" / (std::filesystem::path(packetFile).stem().string() + "-LOG.HTML");
    std::filesystem::create_directories(log.parent_path());
    std::ofstream(log) << "<html><body><p>Library log</p></body></html>";
    *errors = 2;
    *warnings = 4294967295u;
}

#ifndef FAKE_CHECKER_WITHOUT_FREE
void cpsnFreeLib()
{
    note("free");
}
#endif
}
