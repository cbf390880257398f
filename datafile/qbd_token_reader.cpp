#include "qbd_token_reader.h"

#include "kel_string.h"
#include "qbd_text_scans.h"

namespace quendle_binary_data {

using traits = std::streambuf::traits_type;

// The C locale's white space lies at or below the blank: '\t' to '\r' and
// ' ' itself.
bool qbd_token_reader::is_classic(const std::ctype<char>& classes)
{
    static const std::ctype<char>& classic =
        std::use_facet<std::ctype<char>>(std::locale::classic());
    return &classes == &classic;
}

// With the C locale's classes, eight characters at a time are searched for
// one at or below the blank, each found one tested: a number token takes a
// step or two instead of a test per character.
const char* qbd_token_reader::scan_to_space(const char* first, const char* last,
                                            const std::ctype<char>& classes)
{
    const char* p = first;
    if (is_classic(classes)) {
        while (last - p >= 8) {
            const int above = text_scans::leading_above_blank(p);
            p += above;
            if (above == 8)
                continue;
            if (classes.is(std::ctype_base::space, *p))
                return p;
            ++p;
        }
    }
    return classes.scan_is(std::ctype_base::space, p, last);
}

// The characters a stream buffer has ready, after asking it for more when
// it had none; empty only at the end of its input.  A buffer without a get
// area (one synchronised with C stdio, say) hands out one character at a
// time.  The stream tied to the input is flushed right before more is asked
// for, unless the buffer tells that more is there to be had at once (as a
// file buffer does for a regular file, or a pipe holding data): what was
// written goes out before any wait for input, rather than once per token or
// row, and a run from one regular file to another writes whole blocks.
class qbd_token_reader::ready_characters {
public:
    ready_characters(std::streambuf& buffer, std::ostream* tie) : _buffer(buffer)
    {
        if (get_area::begin(buffer) == get_area::end(buffer)) {
            if (tie != nullptr && buffer.in_avail() <= 0)
                tie->flush();
            const traits::int_type next = buffer.sgetc();
            if (traits::eq_int_type(next, traits::eof())) {
                _begin = _end = nullptr;
                return;
            }
            _one_by_one = get_area::begin(buffer) == get_area::end(buffer);
            _single = traits::to_char_type(next);
        }
        _begin = _one_by_one ? &_single : get_area::begin(buffer);
        _end = _one_by_one ? &_single + 1 : get_area::end(buffer);
    }

    // The range may point into this object.
    ready_characters(const ready_characters&) = delete;
    ready_characters& operator=(const ready_characters&) = delete;

    bool empty() const { return _begin == _end; }
    const char* begin() const { return _begin; }
    const char* end() const { return _end; }

    // Removes the characters before up_to from the buffer.
    void consume(const char* up_to)
    {
        if (_one_by_one && up_to != _begin)
            _buffer.sbumpc();
        else if (!_one_by_one)
            get_area::consume(_buffer, up_to);
    }

private:
    std::streambuf& _buffer;
    bool _one_by_one = false;
    char _single = 0;
    const char* _begin;
    const char* _end;
};

std::string_view qbd_token_reader::read(std::istream& ins, const std::ctype<char>& classes)
{
    if (!ins.good()) {
        ins.setstate(std::ios_base::failbit);
        return {};
    }
    // Only here is the buffer asked for more characters, and a read that
    // fails may throw from it: as the stream's own extraction does, that
    // marks the stream bad (and fails it), never the end of its input.
    try {
        return read_from_buffer(ins, classes);
    } catch (...) {
        ins.setstate(std::ios_base::badbit | std::ios_base::failbit);
        return {};
    }
}

std::string_view qbd_token_reader::read_from_buffer(std::istream& ins,
                                                    const std::ctype<char>& classes)
{
    std::streambuf& buffer = *ins.rdbuf();
    if (!skip_space(buffer, classes, ins)) {
        ins.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        return {};
    }
    // Nearly every token ends before the characters ready do: it is read
    // where it stands.
    const char* const begin = get_area::begin(buffer);
    const char* const end = get_area::end(buffer);
    const char* const space = token_end(begin, end, classes);
    if (space != end) {
        const std::size_t length = static_cast<std::size_t>(space - begin);
        get_area::consume(buffer, space);
        return length <= kel_string::max_word_length ? std::string_view(begin, length)
                                                     : std::string_view();
    }
    _token.clear();
    _too_long = false;
    take_token(buffer, classes, ins);
    if (_too_long)
        return {};
    return _token;
}

// Skips white space; false when the input ends first.
bool qbd_token_reader::skip_space(std::streambuf& buffer, const std::ctype<char>& classes,
                                  std::istream& ins)
{
    for (;;) {
        ready_characters ready(buffer, ins.tie());
        if (ready.empty())
            return false;
        const char* const token =
            classes.scan_not(std::ctype_base::space, ready.begin(), ready.end());
        ready.consume(token);
        if (token != ready.end())
            return true;
    }
}

// Takes characters up to the next white space, which stays in the buffer, or
// to the end of the input, which sets the stream's end-of-file state.
void qbd_token_reader::take_token(std::streambuf& buffer, const std::ctype<char>& classes,
                                  std::istream& ins)
{
    for (;;) {
        ready_characters ready(buffer, ins.tie());
        if (ready.empty()) {
            ins.setstate(std::ios_base::eofbit);
            return;
        }
        const char* const space =
            classes.scan_is(std::ctype_base::space, ready.begin(), ready.end());
        const std::size_t length = static_cast<std::size_t>(space - ready.begin());
        _too_long = _too_long || _token.size() + length > kel_string::max_word_length;
        if (_too_long)
            _token.clear();
        else
            _token.append(ready.begin(), length);
        ready.consume(space);
        if (space != ready.end())
            return;
    }
}

}  // namespace quendle_binary_data
