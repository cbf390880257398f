// satmsg32: decodes the vehicle's legacy 32-byte satellite status message from
// hexadecimal text on standard input.

#include "decoder_support.h"
#include "satmsg32_decoder.h"

int main(int argc, char* argv[])
{
    run_decoder(argc, argv, satmsg32_decoder);
}
