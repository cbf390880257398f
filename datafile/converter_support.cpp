#include "converter_support.h"

#include "qbd_asc_header.h"
#include "qbd_error.h"

#include <cctype>
#include <iostream>
#include <sstream>
#include <vector>

namespace quendle_binary_data {

void run_reporting_errors(const std::string& error_msg_leadin, const std::function<void()>& work)
{
    try {
        work();
    } catch (const qbd_error& err) {
        std::cerr << error_msg_leadin << err.get_err_msg() << std::endl;
    } catch (...) {
        std::cerr << error_msg_leadin << "Unknown Exception Caught" << std::endl;
    }
}

std::string matlab_quoted(const std::string& text)
{
    std::string quoted;
    quoted.reserve(text.size());
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted;
}

bool is_matlab_name(const std::string& text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

void open_output_file(std::ofstream& file, const std::string& filename)
{
    // The system sees a name only up to its first null byte, so a name that
    // holds one would replace some other file of the current directory.
    if (filename.find_first_of(std::string("/\0", 2)) == std::string::npos)
        file.open(filename, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file.is_open()) {
        std::ostringstream emsg;
        emsg << "Couldn't open filename: " << filename;
        throw qbd_error(emsg);
    }
}

void check_input_not_failed(const std::istream& ins)
{
    if (ins.fail() && !ins.eof())
        throw qbd_error("Input *.qba file header could not be read to its end: "
                        "a number in it is malformed");
}

void copy_remaining_input(std::istream& ins, std::ostream& outs)
{
    // Large blocks: the copy costs little more than the system's reads and
    // writes of them.
    std::vector<char> block(1 << 20);
    while (ins.read(block.data(), static_cast<std::streamsize>(block.size())) || ins.gcount() > 0)
        outs.write(block.data(), ins.gcount());
}

void write_script_opening(std::ostream& mf, const qbd_asc_header& hdr,
                          const std::string& base_filename, const char* global_name)
{
    mf << "% column indices for Glider data" << std::endl
       << "% binary vehicle file: " << hdr.filename_label << std::endl
       << "% tabular ascii file:  " << base_filename << ".dat" << std::endl
       << "global " << global_name << std::endl
       << "global data" << std::endl
       << "run_name = '" << matlab_quoted(hdr.filename_label) << "';" << std::endl
       << "% OS-9 process start time: " << hdr.fileopen_time << std::endl
       << "% structure creation time: " << hdr.fileopen_time << std::endl;
}

}  // namespace quendle_binary_data
