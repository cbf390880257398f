#include "descriptor_output_buffer.h"

#include "write_whole.h"

#include <cstring>

void descriptor_output_buffer::attach(int descriptor)
{
    _descriptor = descriptor;
    _block.resize(block_size);
    setp(_block.data(), _block.data() + _block.size());
}

// Without room (not attached, or failed) nothing is taken.
descriptor_output_buffer::int_type descriptor_output_buffer::overflow(int_type c)
{
    if (pbase() == nullptr || !write_held())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize descriptor_output_buffer::xsputn(const char* text, std::streamsize size)
{
    if (pbase() == nullptr)
        return 0;
    const std::size_t length = static_cast<std::size_t>(size);
    if (length > static_cast<std::size_t>(epptr() - pptr())) {
        if (!write_held())
            return 0;
        if (length >= _block.size()) {
            if (write_whole(_descriptor, text, text + length))
                return size;
            setp(nullptr, nullptr);
            return 0;
        }
    }
    std::memcpy(pptr(), text, length);
    pbump(static_cast<int>(size));
    return size;
}

int descriptor_output_buffer::sync()
{
    return pbase() != nullptr && write_held() ? 0 : -1;
}

// Writes out and empties the block; on failure leaves no room, so that every
// later write comes to overflow, xsputn or sync, which fail.
bool descriptor_output_buffer::write_held()
{
    if (!write_whole(_descriptor, pbase(), pptr())) {
        setp(nullptr, nullptr);
        return false;
    }
    setp(pbase(), epptr());
    return true;
}

