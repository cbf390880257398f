// The driver of a fuzz target in a build without libFuzzer: every file named
// on the command line, and every file in a directory named there, is given
// to the target once, in name order.  Each input's name goes to standard
// error before it runs, so that the last one named is the one that failed a
// check or crashed.  A name that cannot be read ends the run with status 1.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Called first, when the target has one, as libFuzzer calls it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The files named, those of a directory in name order; false when a name
// cannot be read.
bool add_inputs(const fs::path& name, std::vector<fs::path>& inputs)
{
    std::error_code error;
    if (!fs::is_directory(name, error)) {
        inputs.push_back(name);
        return true;
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(name, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return !error;
}

bool run(const fs::path& input)
{
    std::fprintf(stderr, "input %s\n", input.c_str());
    std::ifstream file(input, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.is_open() || file.bad())
        return false;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
        if (!add_inputs(argv[i], inputs)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
    for (const fs::path& input : inputs)
        if (!run(input)) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 1;
        }
    std::fprintf(stderr, "%zu inputs run\n", inputs.size());
    return 0;
}
