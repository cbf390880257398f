/*
 * Checks, character by character, the text that qbd_asc_header's MATLAB output methods write. Two
 * header texts are parsed once: one with optional keys and segment names, one with the twelve
 * required keys alone. A table pairs each call with the text expected for either header, and a
 * single test runs the entries on both, each time into a new stream that also records flushes. The
 * expected texts pin down how the struct, assignment and globals forms differ in quoting, in the
 * names they leave out and in how the last entry ends.
 */
#include "datafile_test_helpers.h"
#include "qbd_asc_header.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

using quendle_binary_data::qbd_asc_header;

namespace {

// Optional keys out of map order, segment names of several lengths, quotes
// in values, names and segment names, and counts that are written as
// constants whatever was read.
const char* const keyed_header_text = "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\n"
                                      "encoding_ver: 7\n"
                                      "num_ascii_tags: 19\n"
                                      "all_sensors: T\n"
                                      "filename: o'neil-2010-001\n"
                                      "the8x3_filename: 00410000\n"
                                      "filename_extension: qbh\n"
                                      "filename_label: o'neil-qbh\n"
                                      "mission_name: it's.mi\n"
                                      "fileopen_time: Fri_Jan__1_00:00:00_2010\n"
                                      "sensors_per_cycle: 2\n"
                                      "num_label_lines: 4\n"
                                      "segment_filename_2: ccc\n"
                                      "num_segments: 4\n"
                                      "segment_filename_0: abc\n"
                                      "segment_filename_10: d'e\n"
                                      "segment_filename_1: abcde\n"
                                      "x-y: 'q'\n"
                                      "note: a'b\n"
                                      "m_present_time m_depth \n"
                                      "s m \n"
                                      "8 4 \n";

// With num_ascii_tags at 12 there are no optional keys and no segment names. The methods for those
// must then write nothing at all, not an empty matrix or a lone terminator. all_sensors is 0 here
// and T in the keyed text, so both boolean results get written.
const char* const plain_header_text = "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\n"
                                      "encoding_ver: 2\n"
                                      "num_ascii_tags: 12\n"
                                      "all_sensors: 0\n"
                                      "filename: a-b\n"
                                      "the8x3_filename: 00000000\n"
                                      "filename_extension: qbd\n"
                                      "filename_label: ab\n"
                                      "mission_name: m.mi\n"
                                      "fileopen_time: t\n"
                                      "sensors_per_cycle: 1\n"
                                      "num_label_lines: 3\n"
                                      "x \n"
                                      "s \n"
                                      "8 \n";

using emitter = std::function<void(const qbd_asc_header&, std::ostream&)>;

// The expected texts for keyed_header_text and plain_header_text; an empty
// optional is not compared.
struct EmitterCase {
    const char* label;
    // A lambda fixes the flag where a method takes one, so methods with and without it share this
    // signature.
    emitter emit;
    std::optional<std::string> keyed;
    // An empty string is a real expectation, namely that nothing is written; only std::nullopt
    // skips the comparison.
    std::optional<std::string> plain;
};

// The continued and closed forms differ only in the num_label_lines entry, which the table
// therefore adds itself. Text is quoted with inner quotes doubled, so o'neil becomes 'o''neil',
// while numbers and the boolean stand bare. This string must stay above emitter_cases: both are
// initialised in order of definition, and the table concatenates it.
const std::string keyed_required_struct_lines =
    "'qbd_label', 'QBD_ASC(quendle_binary_data_ascii)file' ,...\n"
    "'encoding_ver',2 ,...\n"
    "'num_ascii_tags',19 ,...\n"
    "'all_sensors',1 ,...\n"
    "'filename', 'o''neil-2010-001' ,...\n"
    "'the8x3_filename', '00410000' ,...\n"
    "'filename_extension', 'qbh' ,...\n"
    "'filename_label', 'o''neil-qbh' ,...\n"
    "'mission_name', 'it''s.mi' ,...\n"
    "'fileopen_time', 'Fri_Jan__1_00:00:00_2010' ,...\n"
    "'sensors_per_cycle',2 ,...\n";

// The last entry has no terminator, so that either ending can be appended. Values are quoted even
// when numeric, as num_segments shows. Keys sort together with their colon: after the shared
// "segment_filename_1" comes '0' in one key and ':' in the other, and '0' is the smaller
// character, so 10 precedes 1.
const std::string keyed_optional_struct_lines = "'note', 'a''b' ,...\n"
                                                "'num_segments', '4' ,...\n"
                                                "'segment_filename_0', 'abc' ,...\n"
                                                "'segment_filename_10', 'd''e' ,...\n"
                                                "'segment_filename_1', 'abcde' ,...\n"
                                                "'segment_filename_2', 'ccc' ,...\n"
                                                "'x-y', '''q'''";

// The assignment form copies values raw, so o'neil keeps its single quote there. The globals form
// drops x-y, because a hyphen cannot be part of a MATLAB variable name, whereas the struct form
// keeps it as quoted text.
const EmitterCase emitter_cases[] = {
    {"segment names as a padded character matrix, continued",
     [](const qbd_asc_header& h, std::ostream& o) {
         // Rows follow the order of the header text (2, 0, 10, 1), not map order. They are padded
         // to the longest name because the rows of a MATLAB character matrix must have equal
         // length. Padding counts characters before quotes are doubled: d'e has three, gets two
         // spaces to match abcde, and only then becomes 'd''e  '.
         h.segment_filenames_to_matlab_struct(o, false);
     },
     "'segment_filenames', ['ccc  '; 'abc  '; 'd''e  '; 'abcde'] ,...\n", ""},
    {"segment names as a padded character matrix, closed",
     [](const qbd_asc_header& h, std::ostream& o) {
         // Without segment names the flag has no effect, so a caller cannot count on this call to
         // close the struct.
         h.segment_filenames_to_matlab_struct(o, true);
     },
     "'segment_filenames', ['ccc  '; 'abc  '; 'd''e  '; 'abcde']);\n", ""},
    {"required keys as struct entries, continued",
     [](const qbd_asc_header& h, std::ostream& o) { h.required_keys_to_matlab_struct(o, false); },
     keyed_required_struct_lines + "'num_label_lines',3 ,...\n", std::nullopt},
    {"required keys as struct entries, closed",
     [](const qbd_asc_header& h, std::ostream& o) { h.required_keys_to_matlab_struct(o, true); },
     keyed_required_struct_lines + "'num_label_lines',3);\n",
     "'qbd_label', 'QBD_ASC(quendle_binary_data_ascii)file' ,...\n"
     "'encoding_ver',2 ,...\n"
     "'num_ascii_tags',12 ,...\n"
     "'all_sensors',0 ,...\n"
     "'filename', 'a-b' ,...\n"
     "'the8x3_filename', '00000000' ,...\n"
     "'filename_extension', 'qbd' ,...\n"
     "'filename_label', 'ab' ,...\n"
     "'mission_name', 'm.mi' ,...\n"
     "'fileopen_time', 't' ,...\n"
     "'sensors_per_cycle',1 ,...\n"
     "'num_label_lines',3);\n"},
    {"optional keys as struct entries in map order, continued",
     [](const qbd_asc_header& h, std::ostream& o) { h.optional_keys_to_matlab_struct(o, false); },
     keyed_optional_struct_lines + " ,...\n", ""},
    {"optional keys as struct entries in map order, closed",
     [](const qbd_asc_header& h, std::ostream& o) { h.optional_keys_to_matlab_struct(o, true); },
     keyed_optional_struct_lines + ");\n", ""},
    {"segment names on one unquoted line",
     [](const qbd_asc_header& h, std::ostream& o) { h.segment_filenames_to_matlab_exe(o); },
     "segment_filenames = ccc, abc, d'e, abcde;\n", ""},
    {"required keys as unquoted assignments",
     [](const qbd_asc_header& h, std::ostream& o) { h.required_keys_to_matlab_exe(o); },
     "qbd_label = QBD_ASC(quendle_binary_data_ascii)file ;\n"
     "encoding_ver = 2 ;\n"
     "num_ascii_tags = 19 ;\n"
     "all_sensors = 1 ;\n"
     "filename = o'neil-2010-001 ;\n"
     "the8x3_filename = 00410000 ;\n"
     "filename_extension = qbh ;\n"
     "filename_label = o'neil-qbh ;\n"
     "mission_name = it's.mi ;\n"
     "fileopen_time = Fri_Jan__1_00:00:00_2010 ;\n"
     "sensors_per_cycle = 2 ;\n"
     "num_label_lines = 3 ;\n",
     std::nullopt},
    {"optional keys as unquoted assignments",
     [](const qbd_asc_header& h, std::ostream& o) { h.optional_keys_to_matlab_exe(o); },
     "note = a'b ;\n"
     "num_segments = 4 ;\n"
     "segment_filename_0 = abc ;\n"
     "segment_filename_10 = d'e ;\n"
     "segment_filename_1 = abcde ;\n"
     "segment_filename_2 = ccc ;\n"
     "x-y = 'q' ;\n",
     ""},
    {"required keys as globals after an empty line",
     [](const qbd_asc_header& h, std::ostream& o) { h.required_keys_to_matlab_globals(o); },
     "\n"
     "global qbd_label\nqbd_label = 'QBD_ASC(quendle_binary_data_ascii)file' ;\n"
     "global encoding_ver\nencoding_ver = 2 ;\n"
     "global num_ascii_tags\nnum_ascii_tags = 19 ;\n"
     "global all_sensors\nall_sensors = 1 ;\n"
     "global filename\nfilename = 'o''neil-2010-001' ;\n"
     "global the8x3_filename\nthe8x3_filename = '00410000' ;\n"
     "global filename_extension\nfilename_extension = 'qbh' ;\n"
     "global filename_label\nfilename_label = 'o''neil-qbh' ;\n"
     "global mission_name\nmission_name = 'it''s.mi' ;\n"
     "global fileopen_time\nfileopen_time = 'Fri_Jan__1_00:00:00_2010' ;\n"
     "global sensors_per_cycle\nsensors_per_cycle = 2 ;\n"
     "global num_label_lines\nnum_label_lines = 3 ;\n",
     std::nullopt},
    {"optional keys as globals, MATLAB names only",
     [](const qbd_asc_header& h, std::ostream& o) { h.optional_keys_to_matlab_globals(o); },
     "global note\nnote = 'a''b' ;\n"
     "global num_segments\nnum_segments = '4' ;\n"
     "global segment_filename_0\nsegment_filename_0 = 'abc' ;\n"
     "global segment_filename_10\nsegment_filename_10 = 'd''e' ;\n"
     "global segment_filename_1\nsegment_filename_1 = 'abcde' ;\n"
     "global segment_filename_2\nsegment_filename_2 = 'ccc' ;\n",
     ""},
};

// A header read from text; the header keeps a reference to its stream.
struct read_header {
    // The header parses the stream in its own constructor, so the stream must be filled first.
    // Members are initialised in order of declaration, hence ins has to stay above hdr.
    explicit read_header(const std::string& text) : ins(text), hdr(ins) {}
    std::istringstream ins;
    const qbd_asc_header hdr;
};

TEST(QbdAscHeaderEmitters, WriteTheHeaderInEveryForm)
{
    // This text gives 4 label lines instead of 3, so a warning appears on stderr while the test
    // runs.
    const read_header keyed(keyed_header_text);
    const read_header plain(plain_header_text);
    for (const EmitterCase& c : emitter_cases) {
        SCOPED_TRACE(c.label);
        // The headers go in by address so that they are not copied; the optionals are copied into
        // a list that lives until the loop ends.
        for (const auto& [hdr, expected] :
             {std::pair{&keyed.hdr, c.keyed}, std::pair{&plain.hdr, c.plain}}) {
            // Has to come before the dereference below, which is undefined for an empty optional.
            if (!expected)
                continue;
            flush_recording_stream out;
            c.emit(*hdr, out);
            EXPECT_EQ(out.text(), *expected);
            EXPECT_TRUE(out.flushed_at_every_line_end());
        }
    }
}

}  // namespace
