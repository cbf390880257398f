// satmsg31: decodes the vehicle's 31-byte satellite status message from
// hexadecimal text on standard input.

#include "decoder_support.h"
#include "satmsg31_decoder.h"

int main(int argc, char* argv[])
{
    run_decoder(argc, argv, satmsg31_decoder);
}
