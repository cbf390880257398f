// The converters' work on an ASCII data file, with the pair kept in memory:
// once copying all that follows the header, once taking the first data line
// before the copy, as mfile_basic does; the script is the converters' opening
// lines.  Where a conversion succeeds, the pair must share one base name and
// the data file must be the end of the input, the same for both; a
// difference is written to standard error and aborts.

#include "../tools/converter_files_in_memory.h"
#include "converter_support.h"
#include "converter_work.h"
#include "fuzz_support.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

using namespace quendle_binary_data;

namespace {

// The scripts go on with the header's emitters, which the header target
// fuzzes.
void write_script(const qbd_asc_header& header, std::ostream& script)
{
    write_script_opening(script, header, base_matlab_filename(header, "-gld"), "sensor_lookup");
}

// The first data line with its line feed; there is none without one.
std::string read_first_data_line(const qbd_asc_header&, std::istream& ins)
{
    std::string line;
    if (!std::getline(ins, line) || ins.eof())
        throw qbd_error("no data line");
    return line + '\n';
}

// The pair made from text; no names when the conversion failed.
converter_files_in_memory convert(const std::string& text,
                                  const first_data_line_reader& take_first_data_line)
{
    std::istringstream in(text);
    converter_files_in_memory files;
    try {
        convert_ascii_data_file({in, "input"}, files.writer(), "-gld", ".m", write_script,
                                take_first_data_line);
    } catch (const qbd_error&) {
    }
    return files;
}

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void check_pair(const std::string& text, const converter_files_in_memory& files)
{
    if (files.dat_filename.empty())
        return;
    const std::string dat_extension = ".dat";
    const std::string base =
        files.dat_filename.substr(0, files.dat_filename.size() - dat_extension.size());
    if (!ends_with(files.dat_filename, dat_extension) || files.script_filename != base + ".m" ||
        base.find('-') != std::string::npos)
        fail("the pair's names", files.script_filename + " and " + files.dat_filename);
    if (!ends_with(text, files.dat))
        fail("the data file is not the end of the input", files.dat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzz::text_of(data, size);
    const converter_files_in_memory rest = convert(text, nullptr);
    const converter_files_in_memory from_first_line = convert(text, read_first_data_line);
    check_pair(text, rest);
    check_pair(text, from_first_line);
    if (!rest.dat_filename.empty() && !from_first_line.dat_filename.empty() &&
        rest.dat != from_first_line.dat)
        fail("the data file differs when its first line is taken before", from_first_line.dat);
    return 0;
}
