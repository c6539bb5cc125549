#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// process_helper exit CODE | args FILE ARG... | cwd FILE | sleep MS | crash
// "args" writes every ARG followed by a zero byte into FILE; "cwd" writes the working folder.
int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "exit" && argc == 3)
        return std::atoi(argv[2]);
    if (mode == "args" && argc >= 3) {
        std::ofstream out(argv[2], std::ios::binary);
        for (int i = 3; i < argc; ++i)
            out << argv[i] << '\0';
        return out ? 0 : 1;
    }
    if (mode == "cwd" && argc == 3) {
        std::ofstream out(argv[2], std::ios::binary);
        out << std::filesystem::current_path().string();
        return out ? 0 : 1;
    }
    if (mode == "sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (mode == "crash")
        std::abort();
    return 100;
}
