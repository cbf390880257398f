// The converters' work on a stream it is given, with the pair kept in
// memory: what the three converters run, away from standard input and the
// current directory.

#include "converter_files_in_memory.h"
#include "converter_work.h"

#include "../common/failing_stream_buffers.h"
#include "../datafile/datafile_test_helpers.h"

#include "qbd_asc_header.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using quendle_binary_data::qbd_asc_header;

namespace {

const char* const vehicle_rows = "1262304000.5 NaN 4124.5 -7042.25 \n"
                                 "1262304004.25 10.5 4124.51 -7042.26 \n"
                                 "1262304008 11 NaN NaN \n";

std::string vehicle_file()
{
    std::ifstream file(std::string(TEST_FIXTURE_DIR) + "/convert/vehicle.qba");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A script that shows which header it was given.
void write_label(const qbd_asc_header& hdr, std::ostream& script)
{
    script << hdr.filename_label << '\n';
}

// The first data line with its line feed, as mfile_basic takes it.
std::string read_line(const qbd_asc_header&, std::istream& ins)
{
    std::string line;
    std::getline(ins, line);
    return line + '\n';
}

struct converter_case {
    const char* title;
    const char* base_suffix;
    const char* script_extension;
    first_data_line_reader take_first_data_line;
    // The base of the pair's names, its hyphens turned into underscores.
    const char* base;
};

const converter_case converter_cases[] = {
    {"the rest of the input alone", "-gld", ".m", nullptr, "unit_345_2010_001_0_0_qbh_gld"},
    {"a first data line taken before", "", ".m", read_line, "unit_345_2010_001_0_0_qbh"},
    {"an index", "-glv", ".txt", nullptr, "unit_345_2010_001_0_0_qbh_glv"},
};

void convert(const converter_case& c, std::istream& in, converter_files_in_memory& files)
{
    convert_ascii_data_file({in, "the input"}, files.writer(), c.base_suffix, c.script_extension,
                            write_label, c.take_first_data_line);
}

}  // namespace

TEST(ConverterWork, WritesTheScriptAndTheRowsUnderTheHeadersBaseName)
{
    for (const converter_case& c : converter_cases) {
        SCOPED_TRACE(c.title);
        std::istringstream in(vehicle_file());
        converter_files_in_memory files;
        EXPECT_EQ(error_of([&] { convert(c, in, files); }), "");
        EXPECT_EQ(files.script_filename, std::string(c.base) + c.script_extension);
        EXPECT_EQ(files.script, "unit_345-2010-001-0-0-qbh(00410000)\n");
        EXPECT_EQ(files.dat_filename, std::string(c.base) + ".dat");
        EXPECT_EQ(files.dat, vehicle_rows);
    }
}

// A read that fails after the whole text looks like the input's end: the
// data file would be cut short, so neither file may be kept.
TEST(ConverterWork, AFailedReadOfTheInputKeepsNeitherFile)
{
    const std::string text = vehicle_file();
    for (const converter_case& c : converter_cases) {
        for (std::string::size_type length : {text.size(), text.find("timestamp")}) {
            SCOPED_TRACE(std::string(c.title) + ", failing after " + std::to_string(length));
            read_error_buf failing(text.substr(0, length));
            std::istream in(&failing);
            converter_files_in_memory files;
            EXPECT_EQ(error_of([&] { convert(c, in, files); }), "Error reading the input");
            EXPECT_EQ(files.script_filename, "");
            EXPECT_EQ(files.dat_filename, "");
        }
    }
}

// The copy of a stream that the header left failed would give an empty
// data file.
TEST(ConverterWork, AHeaderNotReadToItsEndIsRefused)
{
    std::string text = vehicle_file();
    text.replace(text.find("8 4 8 8"), 7, "8 four 8 8");
    std::istringstream in(text);
    converter_files_in_memory files;
    EXPECT_EQ(error_of([&] { convert(converter_cases[0], in, files); }),
              "Input *.qba file header could not be read to its end: a number in it is malformed");
    EXPECT_EQ(files.dat_filename, "");
}
