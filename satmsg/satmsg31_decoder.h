#ifndef SATMSG31_DECODER_H
#define SATMSG31_DECODER_H

// How satmsg31 decodes the vehicle's 31-byte satellite status message.

#include "decoder_support.h"

extern const decoder_steps satmsg31_decoder;

#endif
