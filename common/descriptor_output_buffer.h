#ifndef DESCRIPTOR_OUTPUT_BUFFER_H
#define DESCRIPTOR_OUTPUT_BUFFER_H

#include <streambuf>
#include <vector>

// A stream buffer that writes what is put into it to a descriptor, in
// blocks; a write at least a block long goes to the descriptor at once.  The
// descriptor is given once it exists and is never closed here.  A failed
// write loses what the buffer held and leaves it failed: every later write or
// flush fails too, which sets the stream's badbit.
class descriptor_output_buffer : public std::streambuf {
public:
    descriptor_output_buffer() = default;
    descriptor_output_buffer(const descriptor_output_buffer&) = delete;
    descriptor_output_buffer& operator=(const descriptor_output_buffer&) = delete;

    // Starts writing to descriptor.
    void attach(int descriptor);

    static constexpr std::size_t block_size = 64 * 1024;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int sync() override;

private:
    bool write_held();

    int _descriptor = -1;
    std::vector<char> _block;
};

#endif
