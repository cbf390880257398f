// The three converters' work on an ASCII data file, with the pair kept in
// memory: mfile_basic's, with its first-line reader and its script,
// mfile_lookup's and txt_export's, each with its script or index, as the
// programs run them.  Where a conversion succeeds, the pair must share one
// base name with the converter's suffix and extension, the data file must
// be the end of the input and the same for every converter, mfile_basic's
// script must declare and number every column whose name is a MATLAB name
// once and no other, mfile_lookup's must end by loading the data file, and
// txt_export's index must open with the run's name and end with one
// "name = column ;" line per column.
// A difference is written to standard error and aborts.

#include "../tools/converter_files_in_memory.h"
#include "converter_scripts.h"
#include "converter_support.h"
#include "converter_work.h"
#include "fuzz_support.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

using namespace quendle_binary_data;

namespace {

// A converter's pair, and the header it was made from; no names and no
// header when the conversion failed.
struct conversion {
    converter_files_in_memory files;
    std::unique_ptr<qbd_asc_header> header;
};

// Runs a converter on text, keeping a copy of the header its script was
// written from.
conversion convert(const std::string& text, const converter_names& names,
                   const converter_script_writer& write_script,
                   const first_data_line_reader& take_first_data_line = nullptr)
{
    std::istringstream in(text);
    conversion result;
    const converter_script_writer write_and_keep_header =
        [&](const qbd_asc_header& header, std::ostream& script) {
            write_script(header, script);
            result.header = std::make_unique<qbd_asc_header>(header);
        };
    try {
        convert_ascii_data_file({in, "input"}, result.files.writer(), names.base_suffix,
                                names.script_extension, write_and_keep_header,
                                take_first_data_line);
    } catch (const qbd_error&) {
        result.header.reset();
    }
    if (result.files.dat_filename.empty())
        result.header.reset();
    return result;
}

conversion convert_basic(const std::string& text)
{
    double start_secs_since_eden = 0;
    return convert(
        text, mfile_basic_names,
        [&](const qbd_asc_header& hdr, std::ostream& mf) {
            write_mfile_basic_script(hdr, start_secs_since_eden, mf);
        },
        [&](const qbd_asc_header& hdr, std::istream& ins) {
            return take_mfile_basic_first_data_line(hdr, ins, start_secs_since_eden);
        });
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

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The base of the pair's names; checks them against the converter's.
std::string checked_base(const std::string& text, const conversion& c, const converter_names& names)
{
    const converter_files_in_memory& files = c.files;
    const std::string dat_extension = ".dat";
    const std::string base =
        files.dat_filename.substr(0, files.dat_filename.size() - dat_extension.size());
    if (!ends_with(files.dat_filename, dat_extension) ||
        files.script_filename != base + names.script_extension ||
        base != base_matlab_filename(*c.header, names.base_suffix) ||
        base.find('-') != std::string::npos)
        fail("the pair's names", files.script_filename + " and " + files.dat_filename);
    if (!ends_with(text, files.dat))
        fail("the data file is not the end of the input", files.dat);
    return base;
}

void check_basic_script(const conversion& c)
{
    const qbd_asc_header& hdr = *c.header;
    for (int i = 0; i < hdr.sensors_per_cycle; ++i) {
        const std::string& name = hdr.sensor_list[i].name;
        const std::string declaration =
            "\nglobal " + name + "\n" + name + " = " + std::to_string(i + 1) + " ;\n";
        const std::size_t expected = is_matlab_name(name) ? 1 : 0;
        if (occurrences(c.files.script, declaration) != expected)
            fail("mfile_basic's script does not declare a column whose name is a MATLAB name "
                 "once and no other",
                 declaration + "\n---\n" + c.files.script);
    }
}

void check_lookup_script(const conversion& c, const std::string& base)
{
    if (!ends_with(c.files.script, "data = load('" + matlab_quoted(base) + ".dat');\n"))
        fail("mfile_lookup's script does not end by loading the data file", c.files.script);
}

void check_txt_index(const conversion& c)
{
    const qbd_asc_header& hdr = *c.header;
    const std::string run_name_line = "run_name = '" + matlab_quoted(hdr.filename_label) + "';\n";
    std::string column_lines;
    for (int i = 0; i < hdr.sensors_per_cycle; ++i)
        column_lines += hdr.sensor_list[i].name.substr(0, max_written_name_length) + " = " +
                        std::to_string(i + 1) + " ;\n";
    if (c.files.script.compare(0, run_name_line.size(), run_name_line) != 0 ||
        !ends_with(c.files.script, column_lines))
        fail("txt_export's index does not open with the run's name and end with one line per "
             "column",
             c.files.script);
}

// The data files of two successful conversions must be the same.
void check_same_data(const conversion& a, const conversion& b)
{
    if (a.header && b.header && a.files.dat != b.files.dat)
        fail("the converters' data files differ", a.files.dat + "\n---\n" + b.files.dat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzz::text_of(data, size);
    const conversion basic = convert_basic(text);
    const conversion lookup = convert(text, mfile_lookup_names, write_mfile_lookup_script);
    const conversion index = convert(text, txt_export_names, write_txt_export_index);
    if (basic.header) {
        checked_base(text, basic, mfile_basic_names);
        check_basic_script(basic);
    }
    if (lookup.header)
        check_lookup_script(lookup, checked_base(text, lookup, mfile_lookup_names));
    if (index.header) {
        checked_base(text, index, txt_export_names);
        check_txt_index(index);
    }
    check_same_data(basic, lookup);
    check_same_data(lookup, index);
    return 0;
}
