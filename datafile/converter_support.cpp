#include "converter_support.h"

#include "output_file_replacement.h"
#include "program_error_handler.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace quendle_binary_data {

namespace {

std::string cannot_open_message(const std::string& filename)
{
    return "Couldn't open filename: " + filename;
}

// The converters write only into the current directory, so a name may hold
// no '/', nor a null byte (the system would see it cut short, naming
// another file).
void check_plain_filename(const std::string& filename)
{
    if (filename.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        std::ostringstream emsg;  // keeps the name whole, a null byte included
        emsg << cannot_open_message(filename);
        throw qbd_error(emsg);
    }
}

// Makes the temporary file that will replace filename.
void open_replacement(output_file_replacement& replacement, const std::string& filename)
{
    if (!replacement.is_writable() || !replacement.open())
        throw io_failure_error(cannot_open_message(filename));
}

std::string cannot_write_message(const std::string& filename)
{
    return "Couldn't write filename: " + filename;
}

// Writes the temporary file with write and finishes it.
void write_and_finish(const std::function<void(std::ostream&)>& write,
                      output_file_replacement& replacement)
{
    write(replacement.file());
    if (!replacement.finish())
        throw io_failure_error(cannot_write_message(replacement.name()));
}

// Where getcwd cannot tell it, the message says ".".
std::string current_directory()
{
    const std::unique_ptr<char, void (*)(void*)> path(::getcwd(nullptr, 0), std::free);
    return path ? path.get() : ".";
}

// Puts both files in place or neither, under the directory's lock.
void put_in_place(output_file_replacement& script, output_file_replacement& dat)
{
    // The lock is tried before the signals are held, so that a run waiting
    // for it can still be ended.
    const output_file_replacement::directory_locked locked;
    if (locked.timed_out())
        throw io_failure_error("Couldn't lock directory: " + current_directory());
    const output_file_replacement::commit_failure failure =
        output_file_replacement::commit({&script, &dat});
    if (failure.not_restored != nullptr)
        throw io_failure_error("Couldn't restore filename: " + failure.not_restored->name() +
                               ", the earlier file is kept as " +
                               failure.not_restored->temporary_name());
    if (failure.not_put_in_place != nullptr)
        throw io_failure_error(cannot_write_message(failure.not_put_in_place->name()));
}

void print_filename(const std::string& filename)
{
    std::cout << filename << '\n';
    flush_output(standard_output());
}

}  // namespace

void write_converter_files(const std::string& script_filename,
                           const std::function<void(std::ostream&)>& write_script,
                           const std::string& dat_filename,
                           const std::function<void(std::ostream&)>& write_data)
{
    check_plain_filename(script_filename);
    check_plain_filename(dat_filename);
    // Both files exist under their temporary names before either is put in
    // place, so that a run that fails leaves no script without its data.
    output_file_replacement script(script_filename);
    output_file_replacement dat(dat_filename);
    open_replacement(script, script_filename);
    open_replacement(dat, dat_filename);
    write_and_finish(write_script, script);
    write_and_finish(write_data, dat);
    put_in_place(script, dat);
    print_filename(script_filename);
}

std::string base_matlab_filename(const qbd_asc_header& hdr, const std::string& suffix)
{
    // With filename "a-b", extension "c" and suffix "_x", the joined "a-b-c_x" becomes "a_b_c_x".
    std::string m_filename = hdr.filename + "-" + hdr.filename_extension + suffix;
    std::replace(m_filename.begin(), m_filename.end(), '-', '_');
    return m_filename;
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
    // The cast is needed because isalpha and isalnum are undefined for negative values other than
    // EOF, which a plain char can hold.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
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
    // writes of them.  A failed write ends the copy.
    std::vector<char> block(1 << 20);
    // A short last read sets the fail state yet leaves its bytes counted in gcount, so they are
    // still written: 1500000 bytes go out as 1048576 and then 451424. The next read takes nothing
    // and ends the loop.
    while (outs &&
           (ins.read(block.data(), static_cast<std::streamsize>(block.size())) || ins.gcount() > 0))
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
