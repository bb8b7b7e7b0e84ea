// Writes its arguments, each ended by a zero byte, to the file named by
// LUMERAMA_ARGS_FILE. When LUMERAMA_REPLACEMENT names a file, its bytes first replace the
// file of the first argument, as an editor saving the picture would. The record appears
// whole, and only once the work is done.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    const char* record = std::getenv("LUMERAMA_ARGS_FILE");
    if (!record)
        return 2;
    if (const char* replacement = std::getenv("LUMERAMA_REPLACEMENT"); replacement && argc > 1) {
        std::ifstream in(replacement, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(argv[1], std::ios::binary | std::ios::trunc) << bytes;
    }
    const std::string partial = std::string(record) + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\0';
    }
    return std::rename(partial.c_str(), record) == 0 ? 0 : 1;
}
